/*
 * Checks FolderOf on Windows paths. The last separator and the name after it are dropped. A drive
 * root or a leading backslash keeps its separator, a bare name gives an empty folder, and forward
 * slashes count too.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace halvard {
namespace {

TEST(Text, FolderOfAProgramIsItsWorkingFolder) {
  struct Case {
    std::u16string_view path, folder;
  } cases[] = {
      {u"C:\\Games\\Big\\game.exe", u"C:\\Games\\Big"}, {u"C:\\game.exe", u"C:\\"}, {u"game.exe", u""},
      {u"\\game.exe", u"\\"},  {u"D:/Games/x.exe", u"D:/Games"}, {u"\\\\server\\share\\x.exe", u"\\\\server\\share"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << std::string(c.path.begin(), c.path.end());
  EXPECT_EQ(FolderOf(std::string_view("C:\\Games\\x.exe")), "C:\\Games");
}

}  // namespace
}  // namespace halvard

// Programs the suite starts run in their own folder, whatever the starter's current folder is.
#include "platform/shell_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace halvard {
namespace {

// Makes a folder under the user's temp folder and returns its path. The result of CreateDirectoryW
// is ignored, so a folder left by an earlier run is simply reused.
std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

TEST(Win32Shell, AStartedProgramWorksInItsOwnFolder) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring probe(self);
  // cwd_probe.exe must sit next to this test program. It is copied into its own folder so that
  // folder differs from the current one set below.
  probe = probe.substr(0, probe.rfind(L'\\') + 1) + L"cwd_probe.exe";
  const std::wstring game = TempFolder(L"halvard-shell-game");
  const std::wstring target = game + L"\\cwd_probe.exe", report = target + L".cwd";
  ASSERT_TRUE(CopyFileW(probe.c_str(), target.c_str(), FALSE));
  DeleteFileW(report.c_str());
  // With the test's current folder moved elsewhere, the probe can only report the game folder if
  // StartProcess gives it that working folder.
  ASSERT_TRUE(SetCurrentDirectoryW(TempFolder(L"halvard-shell-elsewhere").c_str()));

  ASSERT_TRUE(Win32Shell().StartProcess(std::u16string(target.begin(), target.end())));
  std::wstring seen;
  // Polls every 50 ms for at most 200 tries, about ten seconds, until the probe's report file
  // exists and holds text.
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    Sleep(50);
    HANDLE f = CreateFileW(report.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) continue;
    wchar_t text[MAX_PATH] = {};
    DWORD got = 0;
    // Reads one wchar_t less than the buffer, so the zeroed last element always stays a
    // terminator.
    ReadFile(f, text, sizeof text - sizeof(wchar_t), &got, nullptr);
    CloseHandle(f);
    seen.assign(text, got / sizeof(wchar_t));
  }
  // The folders are compared ordinally and without regard to case.
  EXPECT_EQ(CompareStringOrdinal(seen.c_str(), -1, game.c_str(), -1, TRUE), CSTR_EQUAL)
      << std::string(seen.begin(), seen.end());
}

}  // namespace
}  // namespace halvard

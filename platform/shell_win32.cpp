/*
 * Carries out the shell seam with Win32 calls. Programs start through CreateProcessW in their own
 * folder, and documents or addresses open through ShellExecuteW's open verb. Both file dialogs
 * share one helper that fills an OPENFILENAMEW from the request and calls an entry point loaded
 * from comdlg32 at run time.
 */
#include "platform/shell_win32.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/text.h"

namespace halvard {

namespace {
// Copies unit by unit; wchar_t is 16 bits on Windows, so UTF-16 text passes through unchanged.
std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

using FileDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);

// GetOpenFileNameW or GetSaveFileNameW from comdlg32, looked up once.
FileDialogFn DialogEntry(bool save) {
  // Function-local statics are set on the first call only, and the library stays loaded. A missing
  // library or entry leaves a null pointer, which RunFileDialog answers as a cancel.
  static HMODULE library = LoadLibraryW(L"comdlg32.dll");
  static auto open = reinterpret_cast<FileDialogFn>(
      reinterpret_cast<void*>(library != nullptr ? GetProcAddress(library, "GetOpenFileNameW") : nullptr));
  static auto saveFn = reinterpret_cast<FileDialogFn>(
      reinterpret_cast<void*>(library != nullptr ? GetProcAddress(library, "GetSaveFileNameW") : nullptr));
  return save ? saveFn : open;
}

std::optional<std::u16string> RunFileDialog(const FileDialogRequest& r, bool save) {
  FileDialogFn run = DialogEntry(save);
  if (run == nullptr) return std::nullopt;
  // Example: "Text|*.txt||" becomes "Text\0*.txt\0\0"; the pushed zero and the string's own
  // terminator end the list with two zeros.
  std::wstring filter = W(r.filter);  // the dialogs want the pairs separated by zeros
  for (auto& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');
  // The buffer has room for a long path, and the starting name is cut at 1023 characters, so the
  // rest of the buffer stays zero.
  std::wstring name(32768, L'\0');
  r.fileName.copy(reinterpret_cast<char16_t*>(name.data()), std::min<std::size_t>(r.fileName.size(), 1023));
  const std::wstring ext = W(r.defaultExtension), folder = W(r.folder);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = static_cast<HWND>(r.owner);
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // OFN_NOCHANGEDIR keeps the process's current folder as the seam promises.
  ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_EXPLORER |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (!run(&ofn)) return std::nullopt;
  return std::u16string(name.c_str(), name.c_str() + wcslen(name.c_str()));
}
}  // namespace

// The command line is null, so the program gets no arguments. A bare name yields an empty folder
// and thus a null directory, which gives the new process the caller's current folder.
bool Win32Shell::StartProcess(std::u16string_view program) {
  std::wstring path = W(program);
  // In its own folder, as its shortcut would start it: games look for their files there.
  const std::wstring folder = W(FolderOf(program));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi))
    return false;
  // Both handles are closed at once; the process runs on and is never waited for.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

bool Win32Shell::OpenDocument(std::u16string_view target) {
  std::wstring t = W(target);
  HINSTANCE r = ShellExecuteW(nullptr, L"open", t.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

std::optional<std::u16string> Win32Shell::ChooseFileToOpen(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<std::u16string> Win32Shell::ChooseFileToSave(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

}  // namespace halvard

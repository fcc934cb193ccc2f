// Started without a command line: writes the folder it was started in to "<its own path>.cwd".
#include <windows.h>

int main() {
  wchar_t self[MAX_PATH] = {}, folder[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
  wcscat(self, L".cwd");
  HANDLE f = CreateFileW(self, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(f, folder, n * sizeof(wchar_t), &written, nullptr);
  CloseHandle(f);
  return 0;
}

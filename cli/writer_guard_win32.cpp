/*
 * Refuses a write while a configuration window runs and keeps halvardctl writers to one at a time.
 * Acquire first checks both handle values in the registry against live Halvard.exe windows and
 * only then takes the named mutex. Release gives the mutex back.
 */
#include "cli/writer_guard_win32.h"

#include <windows.h>

#include <string>

#include "ipc/messages.h"
#include "platform/window_services.h"

namespace halvard::ctl {

bool NamesLiveConfigurationWindow(std::int32_t value) {
  if (!HandleUsable(value)) return false;
  HWND window = static_cast<HWND>(HandleFromValue(value));
  if (!IsWindow(window)) return false;
  DWORD pid = 0;
  // A stored handle can be stale or belong to another program by now, so the owning process's
  // image file is checked rather than the handle alone.
  if (GetWindowThreadProcessId(window, &pid) == 0 || pid == 0) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return false;
  wchar_t image[MAX_PATH * 2] = {};
  DWORD size = MAX_PATH * 2;
  // size goes in as the buffer's capacity and comes back as the characters written, which is why
  // the wstring is built from it.
  const bool named = QueryFullProcessImageNameW(process, 0, image, &size) != 0;
  CloseHandle(process);
  if (!named) return false;
  std::wstring file(image, size);
  const auto slash = file.find_last_of(L"\\/");
  if (slash != std::wstring::npos) file.erase(0, slash + 1);
  // With TRUE the comparison ignores case, so "halvard.exe" matches too.
  return CompareStringOrdinal(file.c_str(), -1, L"Halvard.exe", -1, TRUE) == CSTR_EQUAL;
}

std::optional<std::string> WindowGuard::Acquire() {
  // Without the key no configuration window ever ran here; reading a value would make the key.
  const bool keyThere = store_.Open() == 1;
  store_.Close();
  for (std::u16string_view name : {kProcessHandle, kConfigureHandle})
    if (keyThere && NamesLiveConfigurationWindow(store_.GetDword(name)))
      return "the configuration window (Halvard.exe) has the mouse; close it first (reading is allowed)";
  // The window check runs on every call, even while this guard already holds the mutex.
  if (mutex_ != nullptr) return std::nullopt;
  HANDLE m = CreateMutexW(nullptr, FALSE, L"Local\\halvardctl writer");
  if (m == nullptr) return "the writer's lock cannot be made";
  // A zero timeout tries once. WAIT_ABANDONED means the last holder ended without releasing, and
  // this thread owns the mutex all the same.
  const DWORD wait = WaitForSingleObject(m, 0);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
    CloseHandle(m);
    return "another halvardctl is writing to the mouse; try again when it has finished";
  }
  mutex_ = m;
  return std::nullopt;
}

void WindowGuard::Release() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(static_cast<HANDLE>(mutex_));
  CloseHandle(static_cast<HANDLE>(mutex_));
  mutex_ = nullptr;
}

}  // namespace halvard::ctl

// halvardctl.exe: the console program on Windows, with the suite's registry key, the hid.dll
// backend, and no write while the configuration window has the mouse.
#include <windows.h>

#include <io.h>

#include <atomic>
#include <cstdio>
#include <iostream>

#include "cli/ctl.h"
#include "cli/writer_guard_win32.h"
#include "device/hid_seam_win32.h"
#include "platform/clock_win32.h"
#include "platform/registry_seam_win32.h"
#include "platform/utf8.h"

namespace {

// Raised by the console handler and read through stopRequested; it is atomic because the handler
// runs on its own thread.
std::atomic<bool> interrupted{false};

// Claims only Ctrl+C and Ctrl+Break, so they end the command through stopRequested. Returning
// FALSE passes every other console event on to the next handler.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace halvard;
  using namespace halvard::ctl;
  // Sets the console output code page to UTF-8, to match the UTF-8 text the tool writes.
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.push_back(Utf16ToUtf8Lenient(std::u16string(reinterpret_cast<const char16_t*>(argv[i]))));

  Win32Clock clock;
  Win32Registry registry;
  Win32Hid hid;
  WindowGuard guard(registry);
  CtlSystem system(std::cout, std::cerr, clock, registry, guard);
  system.settingsPlace = "the registry key HKEY_CURRENT_USER\\Software\\Halvard";
  system.version = HALVARD_VERSION;
  // A progress bar is drawn only when stderr is a console or terminal.
  system.progress = _isatty(_fileno(stderr)) != 0;
  system.realHid = &hid;
  // Access denied gets the permission exit code. Any other nonzero error shows its number, and 0
  // leaves the text empty.
  system.describeOpenFailure = [&hid](std::u16string_view path) {
    OpenFailure f;
    if (hid.LastError() == ERROR_ACCESS_DENIED) {
      f.permission = true;
      f.text = "access to " + Utf16ToUtf8Lenient(path) + " is denied (another program holds the mouse?)";
    } else if (hid.LastError() != 0) {
      f.text = "system error " + std::to_string(hid.LastError());
    }
    return f;
  };
  system.stopRequested = [] { return interrupted.load(); };
  return RunHalvardCtl(args, system);
}

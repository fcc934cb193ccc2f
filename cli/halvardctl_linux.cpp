// halvardctl on Linux: the real mouse over hidraw, the settings file for the values beside the
// mouse, a lock file for the one writer, and simulated mice.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "cli/ctl.h"
#include "cli/hidraw_linux.h"
#include "cli/steady_clock.h"
#include "cli/writer_guard_linux.h"
#include "platform/registry_file.h"
#include "platform/registry_memory.h"

namespace {

// Set by the signal handler and read through stopRequested; it is atomic so both sides see the
// change.
std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

}  // namespace

int main(int argc, char** argv) {
  using namespace halvard;
  using namespace halvard::ctl;
  const std::vector<std::string> args(argv + 1, argv + argc);
  SteadyClock clock;
  // An empty folder means no settings place was found. settingsPlace then says HOME is not set.
  const std::filesystem::path folder = DefaultSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  SettingsFileRegistry settings(folder / std::string(kSettingsFileName));
  MemoryRegistry noFolder;
  // Without a folder, the values beside the mouse live in a memory registry and last only for this
  // run.
  RegistrySeam& registry = folder.empty() ? static_cast<RegistrySeam&>(noFolder) : settings;
  // The lock file falls back to the settings folder, or to the temp directory when there is none.
  LockFileGuard guard(DefaultLockFile(std::getenv("XDG_RUNTIME_DIR"),
                                      folder.empty() ? std::filesystem::temp_directory_path() : folder));
  // SIGINT and SIGTERM only raise the flag, so watch and transfers end through stopRequested.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);

  CtlSystem system(std::cout, std::cerr, clock, registry, guard);
  system.settingsPlace =
      folder.empty() ? std::string("(no settings folder: HOME is not set)") : settings.File().string();
  // Without a folder, the settings check returns 0.
  system.checkSettings = [&] { return folder.empty() ? 0L : settings.Check(); };
  system.version = HALVARD_VERSION;
  // A progress bar is drawn only when stderr is a terminal.
  system.progress = ::isatty(STDERR_FILENO) == 1;
  system.stopRequested = [] { return interrupted.load(); };
  HidapiHid hid;
  UseHidraw(system, hid);
  return RunHalvardCtl(args, system);
}

// One writer at a time on Windows: no write while "Process Handle" or "Configure Handle" names a
// live window of a running Halvard.exe (the configuration window has the mouse and its shadow),
// and one halvardctl at a time (a named mutex, let go when the process ends).
#pragma once

#include "cli/ctl.h"
#include "store/registry_store.h"

namespace halvard::ctl {

class WindowGuard : public WriterGuard {
 public:
  explicit WindowGuard(RegistrySeam& registry) : store_(registry) {}
  ~WindowGuard() override { Release(); }
  std::optional<std::string> Acquire() override;
  void Release() override;

 private:
  RegistryStore store_;
  void* mutex_ = nullptr;
};

// Whether the window of this registry value exists and belongs to a process whose program file is
// Halvard.exe.
bool NamesLiveConfigurationWindow(std::int32_t handleValue);

}  // namespace halvard::ctl

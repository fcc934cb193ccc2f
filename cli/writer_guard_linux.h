// One writer at a time outside Windows: a lock file that the writing halvardctl holds (flock); the
// kernel lets it go when the process ends, however it ends.
#pragma once

#include <filesystem>

#include "cli/ctl.h"

namespace halvard::ctl {

class LockFileGuard : public WriterGuard {
 public:
  explicit LockFileGuard(std::filesystem::path file) : file_(std::move(file)) {}
  ~LockFileGuard() override { Release(); }
  std::optional<std::string> Acquire() override;
  void Release() override;

 private:
  std::filesystem::path file_;
  int fd_ = -1;
};

// $XDG_RUNTIME_DIR/halvardctl.lock where that is set, else beside the settings file.
std::filesystem::path DefaultLockFile(const char* runtimeDir, const std::filesystem::path& settingsFolder);

}  // namespace halvard::ctl

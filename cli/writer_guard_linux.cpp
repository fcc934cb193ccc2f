/*
 * Keeps halvardctl writers to one at a time with an exclusive, non-blocking flock on a lock file.
 * Acquire does nothing while a descriptor is already held, and Release and the destructor give it
 * back.
 */
#include "cli/writer_guard_linux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace halvard::ctl {

std::optional<std::string> LockFileGuard::Acquire() {
  if (fd_ >= 0) return std::nullopt;
  std::error_code ec;
  // Errors are ignored here; a folder that could not be made shows up as the open failure below.
  std::filesystem::create_directories(file_.parent_path(), ec);
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return "the lock file " + file_.string() + " cannot be opened: " + std::strerror(errno);
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return "another halvardctl is writing to the mouse; try again when it has finished";
    return "the lock file " + file_.string() + " cannot be locked: " + std::strerror(error);
  }
  fd_ = fd;
  return std::nullopt;
}

void LockFileGuard::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

std::filesystem::path DefaultLockFile(const char* runtimeDir, const std::filesystem::path& settingsFolder) {
  // Only an absolute path is taken; a null, empty or relative value falls back to the settings
  // folder.
  if (runtimeDir != nullptr && runtimeDir[0] == '/') return std::filesystem::path(runtimeDir) / "halvardctl.lock";
  return settingsFolder / "halvardctl.lock";
}

}  // namespace halvard::ctl

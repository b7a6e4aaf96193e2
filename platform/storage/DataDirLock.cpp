#include "platform/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
}

DataDirLock::Result DataDirLock::Acquire(const std::string& dir, std::string& why) {
  const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + kFileName;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A folder we may not write still has to keep out a second game reading it.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return Result::Unlocked;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
      why = "another nitrolane is using the data directory " + dir;
      return Result::Taken;
    }
    why = path + ": " + std::strerror(err);
    return Result::Unlocked;
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace platform

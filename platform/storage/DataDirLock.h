#pragma once
// One game at a time per data directory: an exclusive lock on "<dir>/nitrolane.lock", held
// for as long as this object lives (and released by the kernel when the process dies, so a
// killed game never leaves it stuck). Two games writing one profile would each write back
// only what they held, and one of them would lose its run.
#include <string>

namespace platform {

class DataDirLock {
 public:
  enum class Result {
    Held,      // this process holds the directory
    Taken,     // another process holds it
    Unlocked,  // no lock file could be made (a read-only or full folder): nothing here can be
               // written anyway, so the run goes on without one
  };
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock of `dir` without waiting; `why` says what stood in the way.
  Result Acquire(const std::string& dir, std::string& why);
  static constexpr const char* kFileName = "nitrolane.lock";

 private:
  int fd_ = -1;
};

}  // namespace platform

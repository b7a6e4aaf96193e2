/*
 * Keeps secrets in a map that is read from a private JSON file on first use and written back whole
 * when it changes. Set, Get, Has and Delete lock mutex_, call LoadIfNeeded and then use values_;
 * the private methods expect that lock to be held, and the mutex is not recursive. Save goes
 * through a temporary copy and a rename. SecureStore holds one CredentialStore for the process,
 * under a mutex of its own, and makes the default one when none was opened.
 */
#include "platform/storage/CredentialStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/AppPaths.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// nlohmann::json cannot write invalid UTF-8 without altering it, and a secret must come back as given.
bool IsValidUtf8(const std::string& s) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    uint32_t cp = c;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      // Lead bytes 0xc0 and 0xc1 are left out: they could only start an overlong form of a
      // character below 0x80.
      len = 2, cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      len = 3, cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Refuses overlong forms, values past 0x10ffff and surrogates: 0xe0 0x80 0xaf gives 0x2f,
    // under 0x800, and 0xed 0xa0 0x80 gives 0xd800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += len;
  }
  return true;
}

// write may take only part of the data or be interrupted by a signal; done marks where to go on. A
// return of 0 counts as failure, so the loop cannot spin on it.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string MovedName(const std::string& file) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  const std::string base = file + ".damaged-" + buf;
  std::string name = base;
  std::error_code ec;
  // rename would replace an existing file without a word, so a free name is sought: base, then
  // base-2, base-3. Looking at the link itself makes a dangling symlink count as taken.
  for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// A save killed between creating its temporary copy and renaming it leaves
// "<file>.<pid>.XXXXXX" behind: a full copy of the secrets that nothing would ever remove.
// A copy whose process still runs is that process's save in flight and is left to it; a copy
// in the older form without a pid is taken for a leftover once it is a minute old.
bool AllAlnum(const std::string& s) {
  bool ok = !s.empty();
  for (char ch : s) ok = ok && std::isalnum(static_cast<unsigned char>(ch));
  return ok;
}

// With the prefix "credentials.json.", the name "credentials.json.4242.a1B2c3" splits into pid
// 4242 and suffix a1B2c3. A file set aside by MovedName has the prefix too, but what follows is
// longer than six characters and has no dot, so it is kept.
bool IsLeftoverCopy(const std::string& name, const std::string& prefix, const fs::path& path) {
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  const size_t dot = rest.find('.');
  if (dot == std::string::npos) {
    if (rest.size() != 6 || !AllAlnum(rest)) return false;
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime >= 60;
  }
  const std::string pid = rest.substr(0, dot), suffix = rest.substr(dot + 1);
  if (suffix.size() != 6 || !AllAlnum(suffix) || pid.empty() || pid.size() > 9) return false;
  for (char ch : pid)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  // Nine digits at most, so the number fits a 32-bit pid_t.
  const pid_t owner = static_cast<pid_t>(std::stol(pid));
  // Signal 0 sends nothing and only tests for the process. ESRCH means it is gone; EPERM means it
  // runs under another user, so the copy stays.
  return owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH;
}

void RemoveLeftoverCopies(const std::string& file) {
  const fs::path path(file);
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = path.filename().string() + ".";
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!IsLeftoverCopy(name, prefix, entry.path())) continue;
    // is_regular_file follows links, hence the second test, which leaves a link alone.
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    if (unlink(entry.path().c_str()) == 0)
      ++removed;
    else
      LogLine(LogLevel::Error, "credentials: cannot remove the leftover temporary copy ",
              entry.path().string(), " (", std::strerror(errno), ")");
  }
  if (removed > 0)
    LogLine(LogLevel::Warning, "credentials: removed ", removed, " temporary copies of ", file,
            " left by an interrupted save");
}

}  // namespace

void CredentialStore::LoadIfNeeded() {
  if (loaded_) return;
  // Set before the work, so a failed load is not repeated.
  loaded_ = true;
  values_.clear();
  RemoveLeftoverCopies(path_);
  // O_NOFOLLOW makes a symlink here fail to open; it is then moved aside like other unusable
  // files, as rename acts on the link itself.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 && errno == ENOENT) return;
  std::string problem;
  std::string text;
  if (fd < 0) {
    problem = std::strerror(errno);
  } else {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      problem = "not a regular file";
    } else {
      if ((st.st_mode & 077) != 0) {
        if (fchmod(fd, 0600) == 0)
          LogLine(LogLevel::Warning, "credentials: ", path_, " was readable by others; made it private");
        else
          LogLine(LogLevel::Error, "credentials: ", path_,
                  " is readable by others and cannot be made private");
      }
      char buf[4096];
      ssize_t n;
      while ((n = read(fd, buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          problem = std::strerror(errno);
          break;
        }
        text.append(buf, static_cast<size_t>(n));
      }
    }
    close(fd);
  }
  // An empty file counts as an empty store. A read error sets problem, so half a text is never
  // parsed.
  if (problem.empty() && !text.empty()) {
    // Parse without exceptions: a parser message could quote the file's contents.
    // The depth check comes first: a parsed document nested too deep overflows the stack.
    nlohmann::json doc;
    if (JsonNestingDepth(text, false) <= kMaxJsonDepth) doc = nlohmann::json::parse(text, nullptr, false);
    // Text nested too deep skips the parse and leaves doc null, which is caught here too.
    if (doc.is_discarded() || !doc.is_object()) {
      problem = "not a JSON object";
    } else {
      for (auto& [key, value] : doc.items()) {
        if (value.is_string())
          values_[key] = value.get<std::string>();
        else
          LogLine(LogLevel::Warning, "credentials: ignoring key \"", key, "\", which holds no text");
      }
    }
  }
  if (problem.empty()) return;
  values_.clear();
  const std::string moved = MovedName(path_);
  if (std::rename(path_.c_str(), moved.c_str()) == 0)
    LogLine(LogLevel::Error, "credentials: ", path_, " is unusable (", problem, "); moved it to ", moved,
            " and started empty");
  else
    LogLine(LogLevel::Error, "credentials: ", path_, " is unusable (", problem,
            ") and cannot be moved aside; starting empty");
}

bool CredentialStore::Save(const std::string& key) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc[k] = v;
  const std::string data = doc.dump(2) + "\n";

  const fs::path file(path_);
  // A missing folder is made private like the data directory; a failure shows at mkostemp.
  std::string folderError;
  if (file.has_parent_path()) AppPaths::CreatePrivateDirectories(file.parent_path().string(), folderError);
  // In the target's own folder, because rename cannot cross file systems. The pid tells
  // IsLeftoverCopy whose save it is.
  std::string tmp = path_ + "." + std::to_string(getpid()) + ".XXXXXX";
  const int fd = mkostemp(tmp.data(), O_CLOEXEC);  // created 0600, whatever the umask
  // Each later step runs only while ok holds, so failedAt names the first that failed.
  bool ok = fd >= 0;
  const char* failedAt = "create a temporary file";
  if (ok && !(ok = fchmod(fd, 0600) == 0)) failedAt = "set the file mode";
  if (ok && !(ok = WriteAll(fd, data))) failedAt = "write";
  // Without this the rename could reach the disk before the data, and a power cut could leave a
  // partial file under the real name.
  if (ok && !(ok = fsync(fd) == 0)) failedAt = "sync";
  // Kept now because close and unlink may overwrite errno.
  const int savedErrno = errno;
  if (fd >= 0 && close(fd) != 0 && ok) {
    ok = false;
    failedAt = "close";
  }
  if (ok && !(ok = std::rename(tmp.c_str(), path_.c_str()) == 0)) failedAt = "replace the file";
  if (!ok) {
    // The temporary file may hold the secrets, so it must not stay behind; path_ still has its
    // previous content.
    if (fd >= 0) unlink(tmp.c_str());
    LogLine(LogLevel::Error, "credentials: cannot ", failedAt, " for ", path_, " while saving key \"", key,
            "\" (", std::strerror(savedErrno ? savedErrno : errno), ")");
    return false;
  }
  // The rename is durable only once the directory entry is.
  const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
  // The new file is already in place, so a folder that cannot be opened does not turn the save
  // into a failure.
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool CredentialStore::Set(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
    Log::Error("credentials: refused a key or value that is not valid UTF-8");
    return false;
  }
  // Must come before the assignment: loading clears values_, and Save writes the whole map, so the
  // other keys on disk would be lost without it.
  LoadIfNeeded();
  values_[key] = value;
  return Save(key);
}

std::optional<std::string> CredentialStore::Get(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool CredentialStore::Has(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadIfNeeded();
  return values_.count(key) != 0;
}

bool CredentialStore::Delete(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadIfNeeded();
  // A key that is not there counts as deleted, and nothing is written.
  if (values_.erase(key) == 0) return true;
  return Save(key);
}

namespace {

struct SecureStoreState {
  std::mutex mutex;
  std::unique_ptr<CredentialStore> store;
};

SecureStoreState& secureState() {
  static SecureStoreState s;
  return s;
}

}  // namespace

// "/tmp/x/", or "/tmp/x" when that folder exists, becomes "/tmp/x/credentials.json"; a path that
// is no folder is taken as the file itself. The new store reads nothing until its first access.
void SecureStore::Open(const std::string& dirOrFile) {
  std::error_code ec;
  std::string file = dirOrFile;
  if (file.empty())
    file = AppPaths::DataFile("credentials.json");
  else if (file.back() == '/' || fs::is_directory(file, ec))
    file = (file.back() == '/' ? file : file + "/") + "credentials.json";
  auto& st = secureState();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.store = std::make_unique<CredentialStore>(file);
}

void SecureStore::Close() {
  auto& st = secureState();
  std::lock_guard<std::mutex> lock(st.mutex);
  st.store.reset();
}

// The mutex covers finding or making the store, not later use of it. The reference ends with the
// next Open or Close, so those must not run while another thread still uses it.
CredentialStore& SecureStore::store() {
  auto& st = secureState();
  std::lock_guard<std::mutex> lock(st.mutex);
  if (!st.store) st.store = std::make_unique<CredentialStore>(AppPaths::DataFile("credentials.json"));
  return *st.store;
}

}  // namespace platform

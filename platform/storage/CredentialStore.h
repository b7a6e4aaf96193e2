#pragma once
// Secrets (the backend's tokens) in their own file, readable only by the user: created 0600 and
// replaced atomically (temporary 0600 file, fsync, rename, fsync of the directory). Values never
// reach the log; errors name the key or the file only.
//
// The first access removes temporary copies an interrupted save left beside the file.
// A file that is not a JSON object of strings is moved aside to
// "<file>.damaged-<yyyyMMdd-HHmmss>" (still 0600) and the store starts empty.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class CredentialStore {
 public:
  explicit CredentialStore(std::string filePath) : path_(std::move(filePath)) {}

  // False (error logged, key named) when the file could not be written; the value is still
  // kept in memory for this run.
  bool Set(const std::string& key, const std::string& value);
  std::optional<std::string> Get(const std::string& key);
  bool Has(const std::string& key);
  bool Delete(const std::string& key);
  const std::string& path() const { return path_; }

 private:
  void LoadIfNeeded();
  bool Save(const std::string& key);

  std::mutex mutex_;
  std::string path_;
  bool loaded_ = false;
  std::map<std::string, std::string> values_;
};

// The process-wide credential store: AppPaths::DataDir()/credentials.json unless opened elsewhere.
class SecureStore {
 public:
  // A directory (existing, or with a trailing '/') gets credentials.json inside it.
  static void Open(const std::string& dirOrFile);
  static void Close();  // the next call uses the default file again
  static bool Set(const std::string& key, const std::string& value) { return store().Set(key, value); }
  static std::optional<std::string> Get(const std::string& key) { return store().Get(key); }
  static bool Has(const std::string& key) { return store().Has(key); }
  static bool Delete(const std::string& key) { return store().Delete(key); }
  static CredentialStore& store();
};

}  // namespace platform

#pragma once
// Key-value preferences in one SQLite file (WAL, synchronous=FULL): every Set/Delete is one
// statement in its own transaction and is on disk when the call returns.
//
// Each key keeps the type it was last written with. Reading a key as another type (GetInt on a
// float key, GetString on an int key, ...) returns the given default, as a missing key does;
// HasKey is true whatever the type. Floats are kept so that the same 32-bit value reads back.
//
// A file that SQLite cannot use (not a database, corrupt, unreadable, read-only) is moved aside
// to "<file>.damaged-<yyyyMMdd-HHmmss>" with its -wal/-shm files, an error naming both paths is
// logged, and a fresh store starts in its place. If no file can be used at all, the store keeps
// working in memory for this run and Open returns false.
#include <cstdint>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PreferenceStore {
 public:
  PreferenceStore() = default;
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Creates missing directories. True when a store backed by `filePath` is open.
  bool Open(const std::string& filePath);
  void Close();
  bool isOpen() const;
  bool persistent() const;  // false when running in memory after a failed Open
  std::string path() const;

  int GetInt(const std::string& key, int defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  bool HasKey(const std::string& key);

  // False (and an error logged) when the write did not reach the file.
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();

 private:
  enum class Attempt { Ok, Damaged, Failed };
  Attempt TryOpen(const std::string& target, std::string& why);
  bool OpenInMemory();
  bool Prepare();
  void Finalize();
  bool MoveAside(const std::string& file, std::string& movedTo);
  sqlite3_stmt* Lookup(const std::string& key, const char* wantType);
  bool RunWrite(sqlite3_stmt* stmt, const std::string& key, const char* what);

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  std::string path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace platform

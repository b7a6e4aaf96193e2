#pragma once
// Key-value preferences in one SQLite file (write-ahead log, synchronous=NORMAL): every
// Set/Delete is one statement in its own transaction, and once the call returns it survives
// the process being killed; only a power cut or an OS crash can lose the last writes.
//
// Each key keeps the type it was last written with. Reading a key as another type (GetInt on a
// float key, GetString on an int key, ...) returns the given default, as a missing key does;
// HasKey is true whatever the type. Floats are kept so that the same 32-bit value reads back.
//
// Opening never loses the player's file:
// - a file SQLite reports as corrupt or as no database is moved aside to
//   "<file>.damaged-<yyyyMMdd-HHmmss>" with its -wal/-shm files, an error naming both paths is
//   logged, and a fresh store starts in its place;
// - a healthy file that cannot be written (read-only file or folder, a full disk) is opened
//   read-only: the stored values read as usual, writes return false, and one warning says
//   progress will not be saved;
// - an empty file becomes a fresh store (logged);
// - anything else (not a regular file, a database of another shape, a folder that cannot be
//   created) is left alone and the store keeps working in memory for this run; Open returns
//   false.
// Missing folders are created private to the user (0700).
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

  // True when a store backed by `filePath` is open (read-only included); see above.
  bool Open(const std::string& filePath);
  // Keeps preferences in memory for this run, for a caller that knows `filePath` cannot be used.
  void OpenMemoryOnly(const std::string& filePath);
  void Close();
  bool isOpen() const;
  bool persistent() const;  // false when running in memory after a failed Open
  bool readOnly() const;    // backed by a file that cannot be written: writes return false
  // True while everything written since Open reached the file: false in memory, read-only,
  // or once a write has failed (a disk that filled up during the run).
  bool saving() const;
  std::string path() const;

  int GetInt(const std::string& key, int defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0.0f);
  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  bool HasKey(const std::string& key);

  // False when the write did not reach the file: an error is logged when writes start failing
  // (not for every one), and nothing more for a store opened read-only.
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();

 private:
  // NotWritable: try again read-only. Immutable: read-only in a folder that cannot take the
  // log's index file.
  enum class Attempt { Ok, Damaged, NotWritable, Immutable, Failed };
  Attempt TryOpen(const std::string& target, bool readOnly, std::string& why);
  bool OpenImmutable(const std::string& target, std::string& why);
  bool OpenInMemory();
  bool Prepare();
  void Finalize();
  bool MoveAside(const std::string& file, std::string& movedTo);
  sqlite3_stmt* Lookup(const std::string& key, const char* wantType);
  bool RunWrite(sqlite3_stmt* stmt, const std::string& key, const char* what);

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  bool readOnly_ = false;
  bool writeFailing_ = false;  // the last write failed and was logged
  int failedWrites_ = 0;
  std::string path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace platform

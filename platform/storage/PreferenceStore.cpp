/*
 * Keeps typed key-value pairs in an SQLite file and falls back step by step when that file cannot
 * be used. Open checks the path, lets TryOpen try it for writing, then read-only, then through
 * OpenImmutable, and ends with an in-memory table of the same shape, so the getters and setters
 * work alike on each. Reads go through Lookup and writes through RunWrite, sharing four prepared
 * statements and one connection. The public calls take mutex_, which is not recursive, and the
 * private helpers expect it to be held already, so a helper must not call a public method.
 */
#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// These tags are stored in the type column and compared on reading, so changing one makes the keys
// already saved under it read as their defaults.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

// Only SQLite's own word that the file is corrupt or no database lets us move the player's
// file aside; anything else (no permission, a busy lock, a full disk) leaves it where it is.
bool MeansDamaged(int rc) {
  // The connections return extended codes, whose low byte is the primary one: SQLITE_CORRUPT_VTAB
  // is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT. Without the mask such variants would not
  // match.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Codes of a file that exists but cannot be opened for writing.
bool MeansNotWritable(int rc) {
  // A full disk is not among these; TryOpen reports it as Failed, and Open has its own read-only
  // retry for that.
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

bool CanWrite(const std::string& path) {
  return access(path.c_str(), W_OK) == 0;
}

// "file:" URI of a path, for the immutable open of a database in a folder we cannot write.
std::string FileUri(const std::string& path) {
  // Bytes outside the plain set become %XX, since a raw '?', '#' or '%' would change how SQLite
  // splits the URI: "/a b" becomes "file:/a%20b?immutable=1". The loop takes unsigned char because
  // a negative value would be invalid for isalnum and would index kHex out of bounds.
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}

// Local time to the second, so two calls can give the same text; MoveAside adds a counter for
// that.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Looks at the link itself rather than its target, so a dangling symlink counts as existing and
// its name is not taken for free. A path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Shared refusal of the setters on a closed store. The delete calls return false without this log
// line.
bool NotOpen(const std::string& key) {
  LogLine(LogLevel::Error, "preferences: store is closed; key \"", key, "\" not written");
  return false;
}

// The key is parameter 1 in each statement that takes one. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the string may go away before the step. The statement must have been reset, as SQLite
// refuses to bind to one in mid-step.
void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

PreferenceStore::~PreferenceStore() {
  Close();
}

bool PreferenceStore::isOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return db_ != nullptr;
}

bool PreferenceStore::persistent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return db_ != nullptr && persistent_;
}

bool PreferenceStore::readOnly() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return db_ != nullptr && readOnly_;
}

// Counts failures since the store was opened: a later successful write clears writeFailing_ but
// not failedWrites_, so this stays false until the store is opened again.
bool PreferenceStore::saving() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return db_ != nullptr && persistent_ && !readOnly_ && failedWrites_ == 0;
}

std::string PreferenceStore::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

// Returns to the closed state from any point, including a half-finished open: finalizing a null
// statement does nothing, and the pointers are cleared so a second call is harmless. path_ is
// kept, so path() still answers after Close.
void PreferenceStore::Finalize() {
  for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
  readOnly_ = false;
  writeFailing_ = false;
  failedWrites_ = 0;
}

void PreferenceStore::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  Finalize();
}

// Also serves as the check of the table's shape: preparing fails if prefs or one of its columns is
// missing, or if key has no unique constraint for ON CONFLICT. On failure some statements may
// already be set, so callers run Finalize.
bool PreferenceStore::Prepare() {
  const char* sqls[] = {
      "SELECT type, value FROM prefs WHERE key = ?1",
      ("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"),
      "DELETE FROM prefs WHERE key = ?1",
      "DELETE FROM prefs",
  };
  // Matched to sqls by index; the two lists and the loop bound must change together.
  sqlite3_stmt** targets[] = {&select_, &upsert_, &delete_, &deleteAll_};
  for (int i = 0; i < 4; ++i)
    if (sqlite3_prepare_v3(db_, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr) != SQLITE_OK)
      return false;
  return true;
}

// Makes one attempt at the file and sorts a failure by what Open may do next. On Ok the connection
// and statements are ready; on any other result Finalize has already closed them, so Open can
// retry or rename the file.
PreferenceStore::Attempt PreferenceStore::TryOpen(const std::string& target, bool readOnly,
                                                  std::string& why) {
  // Taken before opening, because SQLITE_OPEN_CREATE can make the file. A file that was not there
  // before is never reported as Damaged or NotWritable.
  const bool existed = Exists(target);
  int rc = readOnly
               ? sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr)
               : sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  int step = 0;  // 0: open, 1: journal mode, 2: reading
  auto fail = [&](int code) {
    // Copied before Finalize, since the message belongs to the connection.
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    Finalize();
    if (existed && MeansDamaged(code)) return Attempt::Damaged;
    if (existed && !readOnly && MeansNotWritable(code)) return Attempt::NotWritable;
    // A write-ahead log needs its index file beside the database; in a folder we cannot
    // write, and with no log left from a crash, the file alone is the whole store.
    if (readOnly && step == 2 && MeansNotWritable(code) && !Exists(target + "-wal"))
      return Attempt::Immutable;
    return Attempt::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Waits up to 2000 ms for another connection's lock. A lock held longer gives SQLITE_BUSY, which
  // ends as Failed and not as Damaged, so the file is not moved.
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_stmt* stmt = nullptr;
  if (!readOnly) {
    step = 1;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const bool wal = rc == SQLITE_ROW &&
                     sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal") == 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    if (!wal) {
      why = "cannot switch to write-ahead logging";
      Finalize();
      return Attempt::Failed;
    }
    // With a write-ahead log, NORMAL keeps every commit that returned across a killed
    // process (the log is written before the call returns); only a power cut or an OS crash
    // can lose the last ones. FULL would wait for the disk on every write.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
      return fail(rc);
  }
  // quick_check walks every page, so damage shows now rather than in the middle of a run.
  step = 2;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  // A sound database gives the single row "ok"; otherwise the rows describe problems, so the first
  // row is enough to decide.
  const bool healthy =
      rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!healthy) {
    why = "integrity check failed";
    Finalize();
    return existed ? Attempt::Damaged : Attempt::Failed;
  }
  if (!readOnly) {
    // The value column has no declared type, so SQLite keeps integers, reals and text as they were
    // bound; the getters rely on that when they test the column type. A read-only open skips this
    // step, and a file without the table then fails in Prepare.
    rc = sqlite3_exec(
        db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite may open a file read-only although writing was asked for, and CREATE TABLE IF NOT
    // EXISTS succeeds without a write when the table exists, so the mode is asked for explicitly.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      why = "opened read-only";
      Finalize();
      return existed ? Attempt::NotWritable : Attempt::Failed;
    }
  }
  if (!Prepare()) {
    // A database of some other shape (or a newer one of ours): not ours to move or change.
    why = std::string("unexpected contents: ") + sqlite3_errmsg(db_);
    Finalize();
    return Attempt::Failed;
  }
  persistent_ = true;
  readOnly_ = readOnly;
  return Attempt::Ok;
}

// Last way to read the file itself. With immutable=1 SQLite takes no locks and ignores any
// write-ahead log, so Open comes here only when the log is absent or empty; commits still in a log
// would be missed.
bool PreferenceStore::OpenImmutable(const std::string& target, std::string& why) {
  int rc = sqlite3_open_v2(FileUri(target).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const bool healthy =
        rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    if (healthy && Prepare()) {
      persistent_ = true;
      readOnly_ = true;
      return true;
    }
    // rc is also SQLITE_ROW when the check passed and Prepare failed, so healthy separates the
    // two. A bad check result is an ordinary row, for which sqlite3_errmsg has no useful text; a
    // Prepare failure goes on to the message below.
    if (rc == SQLITE_ROW && !healthy) {
      why = "integrity check failed";
      Finalize();
      return false;
    }
  }
  why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  Finalize();
  return false;
}

// Uses the same columns as the file, so the other methods need no special case. The contents
// vanish with the connection. If even this fails, db_ is null and the getters return their
// defaults.
bool PreferenceStore::OpenInMemory() {
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
      sqlite3_exec(db_, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      !Prepare()) {
    Finalize();
    Log::Error("preferences: cannot even start an in-memory store");
    return false;
  }
  persistent_ = false;
  return true;
}

// Records the path for path() but does not touch the file.
void PreferenceStore::OpenMemoryOnly(const std::string& filePath) {
  std::lock_guard<std::mutex> lock(mutex_);
  Finalize();
  path_ = filePath;
  OpenInMemory();
}

// Needs the database closed, which TryOpen has done before reporting Damaged. The counter starts
// at 2: if "<base>" is taken, "<base>-2" is tried next. When the main file cannot be renamed
// nothing has moved; a side file that stays behind only gives a warning.
bool PreferenceStore::MoveAside(const std::string& file, std::string& movedTo) {
  const std::string base = file + ".damaged-" + Timestamp();
  movedTo = base;
  // Never replace an earlier damaged copy.
  for (int n = 2; Exists(movedTo) || Exists(movedTo + "-wal"); ++n) movedTo = base + "-" + std::to_string(n);
  if (std::rename(file.c_str(), movedTo.c_str()) != 0) return false;
  // SQLite finds a log by the database's name plus the suffix, so the side files take the new name
  // with the same endings. That keeps them with the damaged copy and away from the fresh store.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    const std::string from = file + side;
    if (Exists(from) && std::rename(from.c_str(), (movedTo + side).c_str()) != 0)
      LogLine(LogLevel::Warning, "preferences: cannot move ", from, " aside");
  }
  return true;
}

// A second Open drops the previous connection first, even if the new path turns out unusable.
// Where a branch returns false it has first tried the in-memory store, so isOpen() can be true
// after a false result; persistent() tells the two apart.
bool PreferenceStore::Open(const std::string& filePath) {
  std::lock_guard<std::mutex> lock(mutex_);
  Finalize();
  path_ = filePath;
  const std::string parent = fs::path(filePath).parent_path().string();
  std::string why;
  if (!parent.empty() && !AppPaths::CreatePrivateDirectories(parent, why)) {
    LogLine(LogLevel::Error, "preferences: ", why, "; keeping preferences in memory for this run");
    OpenInMemory();
    return false;
  }
  std::error_code ec;
  const bool existed = Exists(filePath);
  // Follows symlinks, so a link to a regular file is accepted, while a folder, a dangling link or
  // a failed query is left alone.
  if (existed && !fs::is_regular_file(filePath, ec)) {
    LogLine(LogLevel::Error, "preferences: ", filePath,
            " is not a regular file; leaving it alone and keeping preferences in memory for this run");
    OpenInMemory();
    return false;
  }
  if (existed && fs::file_size(filePath, ec) == 0 && !ec)
    LogLine(LogLevel::Info, "preferences: ", filePath, " is empty; starting a fresh store in it");

  // Writing needs the file, its log files and the folder they are created in.
  const std::string folder = parent.empty() ? std::string(".") : parent;
  // Creating the log files takes both write and search permission on the folder. One unwritable
  // part among the folder, the file, its log and its index is enough to start read-only.
  bool writable = access(folder.c_str(), W_OK | X_OK) == 0;
  for (const char* side : {"", "-wal", "-shm"})
    if (writable && Exists(filePath + side) && !CanWrite(filePath + side)) writable = false;
  if (!existed && !writable) {
    LogLine(LogLevel::Error, "preferences: cannot create ", filePath, " (", folder,
            " cannot be written); keeping preferences in memory for this run");
    OpenInMemory();
    return false;
  }

  Attempt attempt = TryOpen(filePath, !writable, why);
  std::string writeWhy;
  // A full disk (or any other failure to open for writing) must not hide a healthy profile:
  // it is read as it stands and the run is not saved.
  if (attempt == Attempt::NotWritable || (attempt == Attempt::Failed && existed && writable)) {
    // Kept apart because the retry overwrites why. A non-empty writeWhy also marks that writing
    // was tried first, which the two fallbacks to Immutable below require.
    writeWhy = why;
    attempt = TryOpen(filePath, true, why);
  }
  // Read-only still needs the log's index file; on a full disk it cannot be made. With no
  // committed log beside it, the file alone is the whole store.
  if (attempt == Attempt::Failed && !writeWhy.empty() && !Exists(filePath + "-wal"))
    attempt = Attempt::Immutable;
  // An empty log holds no commits, so it counts like a missing one. If its size cannot be read, ec
  // is set and the attempt stays Failed.
  if (attempt == Attempt::Failed && !writeWhy.empty() && fs::file_size(filePath + "-wal", ec) == 0 && !ec)
    attempt = Attempt::Immutable;
  if (attempt == Attempt::Immutable) attempt = OpenImmutable(filePath, why) ? Attempt::Ok : Attempt::Failed;
  if (attempt == Attempt::Ok) {
    if (readOnly_)
      LogLine(LogLevel::Warning, "preferences: ", filePath, " cannot be written",
              writeWhy.empty() ? std::string() : " (" + writeWhy + ")",
              "; the profile is kept, but progress will not be saved this run");
    return true;
  }
  if (attempt == Attempt::Damaged) {
    std::string movedTo;
    if (!MoveAside(filePath, movedTo)) {
      LogLine(LogLevel::Error, "preferences: ", filePath, " is damaged (", why,
              ") and cannot be moved aside; keeping preferences in memory for this run");
      OpenInMemory();
      return false;
    }
    LogLine(LogLevel::Error, "preferences: ", filePath, " is damaged (", why, "); moved it to ", movedTo,
            " and started a fresh store");
    // The rename has freed the name, so TryOpen creates a new file. With no earlier file it can
    // answer only Ok or Failed, and no second move follows.
    attempt = TryOpen(filePath, false, why);
    if (attempt == Attempt::Ok) return true;
  }
  LogLine(LogLevel::Error, "preferences: cannot open ", filePath, " (", why,
          "); keeping preferences in memory for this run");
  OpenInMemory();
  return false;
}

// Returns select_ standing on the row, with the value in column 1, and the caller must reset it
// when done; an unreset SELECT keeps its read transaction open. For a missing key, another type or
// a read error it is already reset and the result is null. A null wantType accepts any type.
sqlite3_stmt* PreferenceStore::Lookup(const std::string& key, const char* wantType) {
  if (!db_) return nullptr;
  sqlite3_reset(select_);
  BindKey(select_, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    if (!wantType || (type && std::string(type) == wantType)) return select_;
  } else if (rc != SQLITE_DONE) {
    LogLine(LogLevel::Error, "preferences: cannot read key \"", key, "\": ", sqlite3_errmsg(db_));
  }
  sqlite3_reset(select_);
  return nullptr;
}

// Checks the stored value as well as the tag: an "int" row holding 3000000000 exceeds 2147483647
// and gives the default with a warning instead of a truncated number.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* row = Lookup(key, kInt);
  if (!row) return defaultValue;
  int result = defaultValue;
  const sqlite3_int64 v = sqlite3_column_int64(row, 1);
  if (sqlite3_column_type(row, 1) == SQLITE_INTEGER && v >= std::numeric_limits<int32_t>::min() &&
      v <= std::numeric_limits<int32_t>::max())
    result = static_cast<int>(v);
  else
    LogLine(LogLevel::Warning, "preferences: key \"", key, "\" holds no 32-bit integer; using the default");
  sqlite3_reset(row);
  return result;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* row = Lookup(key, kFloat);
  if (!row) return defaultValue;
  float result = defaultValue;
  switch (sqlite3_column_type(row, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      // The double was widened from a float, so narrowing it back is exact.
      result = static_cast<float>(sqlite3_column_double(row, 1));
      break;
    case SQLITE_NULL:  // SQLite keeps NaN as NULL
      result = std::numeric_limits<float>::quiet_NaN();
      break;
    default:
      LogLine(LogLevel::Warning, "preferences: key \"", key, "\" holds no number; using the default");
  }
  sqlite3_reset(row);
  return result;
}

// Builds the string from pointer and length, so embedded zero bytes survive. A zero-length blob
// comes back as a null pointer and becomes an empty string. The copy must be made before the
// reset, which invalidates the pointer.
std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* row = Lookup(key, kString);
  if (!row) return defaultValue;
  std::string result = defaultValue;
  const int type = sqlite3_column_type(row, 1);
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, 1))
                                           : sqlite3_column_blob(row, 1);
    const int size = sqlite3_column_bytes(row, 1);
    result = data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
  } else {
    LogLine(LogLevel::Warning, "preferences: key \"", key, "\" holds no text; using the default");
  }
  sqlite3_reset(row);
  return result;
}

// A read error also gives false, after Lookup has logged it.
bool PreferenceStore::HasKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* row = Lookup(key, nullptr);
  if (!row) return false;
  sqlite3_reset(row);
  return true;
}

// Runs a bound statement and leaves it reset for the next bind. Three failures in a row log one
// line and bring failedWrites_ to 3; a success then re-arms the logging. Deleting a key that does
// not exist still ends in SQLITE_DONE and returns true.
bool PreferenceStore::RunWrite(sqlite3_stmt* stmt, const std::string& key, const char* what) {
  const int rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_DONE;
  // The run saves every few frames: one line when writes start failing, not one per write.
  if (!ok && !writeFailing_)
    LogLine(LogLevel::Error, "preferences: cannot ", what, " key \"", key, "\": ", sqlite3_errmsg(db_),
            " (further failures are not logged until a write succeeds)");
  writeFailing_ = !ok;
  if (!ok) ++failedWrites_;
  // Comes after the log line so that the message read there is still the step's own. Clearing the
  // bindings releases the copied key and value.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return ok;
}

// Tag and value go in with one upsert, so a key that changes type never pairs a new value with an
// old tag. SQLITE_STATIC is fine for the tag because the constant outlives the statement.
bool PreferenceStore::SetInt(const std::string& key, int32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return NotOpen(key);
  if (readOnly_) return false;  // said once at open
  BindKey(upsert_, key);
  sqlite3_bind_text(upsert_, 2, kInt, -1, SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 3, value);
  return RunWrite(upsert_, key, "write");
}

// NaN is stored as NULL under the "float" tag, and GetFloat turns that NULL back into NaN. Other
// values widen to double without loss.
bool PreferenceStore::SetFloat(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return NotOpen(key);
  if (readOnly_) return false;  // said once at open
  BindKey(upsert_, key);
  sqlite3_bind_text(upsert_, 2, kFloat, -1, SQLITE_STATIC);
  if (std::isnan(value))
    sqlite3_bind_null(upsert_, 3);
  else
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  return RunWrite(upsert_, key, "write");
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return NotOpen(key);
  if (readOnly_) return false;  // said once at open
  BindKey(upsert_, key);
  sqlite3_bind_text(upsert_, 2, kString, -1, SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return RunWrite(upsert_, key, "write");
}

// Returns false without logging when the store is closed or read-only.
bool PreferenceStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_ || readOnly_) return false;
  BindKey(delete_, key);
  return RunWrite(delete_, key, "delete");
}

// The statement has no parameters; "*" is only the key name shown in a failure message.
bool PreferenceStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_ || readOnly_) return false;
  return RunWrite(deleteAll_, "*", "delete");
}

}  // namespace platform

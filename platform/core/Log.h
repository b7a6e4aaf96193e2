#pragma once
// The engine's log: info, warning and error lines to stderr and, when set, a file.
// Game code writes through Debug (the engine log); tests can capture lines.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Also append every line to this file (empty path: stop).
  static bool SetFile(const std::string& path);
  // Lines below this level are not printed to stderr (they still reach listeners).
  static void SetStderrLevel(LogLevel level);
  // A listener sees every line; returns an id for RemoveListener. Tests use it to
  // check that bad content logs a clear error.
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static int ErrorCount();  // errors logged since start (or ResetCounts)
  static int WarningCount();
  static void ResetCounts();
};

// Builds one line from streamable parts: LogLine(LogLevel::Error, "file ", name, ": bad").
template <class... Args>
void LogLine(LogLevel level, const Args&... parts) {
  std::ostringstream s;
  (s << ... << parts);
  Log::Write(level, s.str());
}

// RAII listener that collects lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Info) const;
  int Count(LogLevel level) const;

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace platform

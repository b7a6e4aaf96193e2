/*
 * Sends log lines to stderr, an optional file and the registered listeners, and counts warnings
 * and errors. One shared state holds the settings, so a level or file set anywhere applies to
 * later lines from everywhere. LogCapture is a listener tied to an object's lifetime.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace platform {
namespace {

struct LogState {
  LogLevel stderrLevel = LogLevel::Info;
  std::unique_ptr<std::ofstream> file;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  int errors = 0;
  int warnings = 0;
};

LogState& State() {
  // Built on first use, so logging from another file's static initialiser finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warn] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& st = State();
  // Counted before the stderr level is applied, so hidden lines count too.
  if (level == LogLevel::Error) ++st.errors;
  if (level == LogLevel::Warning) ++st.warnings;
  if (level >= st.stderrLevel) {
    // A string_view need not end in a zero byte, so the length is passed.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
  if (st.file && st.file->good()) {
    *st.file << Prefix(level) << message << '\n';
    st.file->flush();
  }
  if (!st.listeners.empty()) {
    // Copy: a listener may remove itself.
    auto listeners = st.listeners;
    for (auto& [id, fn] : listeners) fn(level, message);
  }
}

bool Log::SetFile(const std::string& path) {
  LogState& st = State();
  // The old file closes first; if the new one fails to open, file logging stays off.
  st.file.reset();
  if (path.empty()) return true;
  st.file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!st.file->good()) {
    st.file.reset();
    Write(LogLevel::Error, "log: cannot open log file " + path);
    return false;
  }
  return true;
}

void Log::SetStderrLevel(LogLevel level) {
  State().stderrLevel = level;
}

int Log::AddListener(Listener listener) {
  LogState& st = State();
  int id = st.nextId++;
  st.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) {
  State().listeners.erase(id);
}
int Log::ErrorCount() {
  return State().errors;
}
int Log::WarningCount() {
  return State().warnings;
}
void Log::ResetCounts() {
  State().errors = 0;
  State().warnings = 0;
}

LogCapture::LogCapture() {
  // Captures this, so the destructor must remove the listener; the text is copied because the view
  // is the writer's.
  id_ = Log::AddListener([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveListener(id_);
}

bool LogCapture::Contains(std::string_view fragment, LogLevel atLeast) const {
  for (const auto& l : lines_)
    if (l.level >= atLeast && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Matches the exact level, unlike Contains: with one warning and two errors, Count(Warning) is 1.
int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level ? 1 : 0;
  return n;
}

}  // namespace platform

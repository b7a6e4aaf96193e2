/*
 * Logs level starts and ends and keeps a text of each in call order; LevelEnd(true, 500, "L3")
 * logs a win and appends "end:1:500:L3" to recorded_.
 */
#include "platform/sdk/PublisherSdk.h"

#include "platform/core/Log.h"

namespace platform::sdk {

void PublisherSdk::LevelStart(const std::string& level) {
  Log::Info("Publisher SDK: level start " + level);
  recorded_.push_back("start:" + level);
}

void PublisherSdk::LevelEnd(bool win, int score, const std::string& level) {
  LogLine(LogLevel::Info, "Publisher SDK: level end ", level, win ? " won" : " lost", ", score ", score);
  recorded_.push_back(std::string("end:") + (win ? "1" : "0") + ":" + std::to_string(score) + ":" + level);
}

}  // namespace platform::sdk

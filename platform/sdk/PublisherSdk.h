#pragma once
// The publisher's prototype-test SDK stand-in: told when a campaign level starts and ends.
// It logs each call and keeps it for tests.
#include <string>
#include <vector>

namespace platform::sdk {

class PublisherSdk {
 public:
  static void LevelStart(const std::string& level);
  static void LevelEnd(bool win, int score, const std::string& level);

  // "start:<level>" and "end:<win 0/1>:<score>:<level>", in order.
  static const std::vector<std::string>& Recorded() { return recorded_; }
  static void Reset() { recorded_.clear(); }

 private:
  static inline std::vector<std::string> recorded_;
};

}  // namespace platform::sdk

#pragma once
// The analytics SDK stand-in: design, progression and resource events and two custom
// dimensions. Every event is kept in an in-memory recorder (what tests read) and, once the
// SDK is initialised, appended as one JSON line to analytics.jsonl in the data directory.
// Its game key and secret key are its own settings (SdkKeys); they are never written out.
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

enum class ProgressionStatus { Start, Complete, Fail, Undefined };
enum class ResourceFlow { Source, Sink };

struct AnalyticsEvent {
  // "design", "progression" or "resource".
  std::string kind;
  // design: the event id; progression: status:chapter:level ("Complete:Race_City:3");
  // resource: flow:currency:itemType:itemId ("Source:Coin:Profile:Starter").
  std::string id;
  // The design value, the progression score or the resource amount, when there is one.
  std::optional<double> value;
  std::string dimension01;
  std::string dimension02;
};

class AnalyticsSdk {
 public:
  static inline const char* const kFileName = "analytics.jsonl";

  // Takes the keys from the SDK settings and opens the event file. Without a game key the
  // events stay on this device (logged once).
  static void Initialize();
  static bool initialized() { return initialized_; }

  static void SetCustomDimension01(const std::string& value);
  static void SetCustomDimension02(const std::string& value);
  static const std::string& customDimension01() { return dimension01_; }
  static const std::string& customDimension02() { return dimension02_; }

  static void AddDesignEvent(const std::string& id);
  static void AddDesignEvent(const std::string& id, double value);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                  int score);
  static void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId);

  // Remote configuration: the stand-in has none to fetch, so it is ready as soon as the
  // SDK is initialised.
  static bool IsRemoteConfigsReady() { return initialized_; }
  static void OnRemoteConfigsUpdated();

  // The recorder.
  static const std::vector<AnalyticsEvent>& Recorded() { return recorded_; }
  static void ClearRecorded() { recorded_.clear(); }
  // The design ids recorded, in order (a shorthand for tests).
  static std::vector<std::string> RecordedIds();

  // Back to the start: not initialised, no dimensions, an empty recorder (tests).
  static void Reset();

 private:
  static void Record(AnalyticsEvent e);

  static inline bool initialized_ = false;
  static inline std::string file_;
  static inline std::string dimension01_;
  static inline std::string dimension02_;
  static inline std::vector<AnalyticsEvent> recorded_;
};

}  // namespace platform::sdk

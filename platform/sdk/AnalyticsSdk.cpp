/*
 * Funnels analytics events through Record, which keeps them in memory and, once initialised, also
 * appends them to a local file. The Add methods flatten their arguments into one colon-joined id
 * and copy the custom dimensions of that moment, so a later change of dimension leaves earlier
 * events as they were. Events added before Initialize stay in the recorder and are not written to
 * the file later.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/SdkKeys.h"

namespace platform::sdk {

namespace {

const char* StatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
    case ProgressionStatus::Undefined:
      return "Undefined";
  }
  // The switch has no default, so a compiler can warn about a status left out; this line covers
  // values outside the enum.
  return "Undefined";
}

}  // namespace

void AnalyticsSdk::Initialize() {
  // Further calls change nothing until Reset.
  if (initialized_) return;
  const SdkKeys& keys = SdkKeys::Get();
  if (keys.analyticsGameKey.empty() || keys.analyticsSecretKey.empty())
    Log::Warning("Analytics: no game key or secret key set for this build; events stay on this device");
  std::string error;
  AppPaths::CreateDataDir(error);
  file_ = AppPaths::DataFile(kFileName);
  initialized_ = true;
  Log::Info("Analytics: initialised, events go to " + file_);
}

void AnalyticsSdk::SetCustomDimension01(const std::string& value) {
  dimension01_ = value;
}

void AnalyticsSdk::SetCustomDimension02(const std::string& value) {
  dimension02_ = value;
}

void AnalyticsSdk::AddDesignEvent(const std::string& id) {
  Record({"design", id, std::nullopt, dimension01_, dimension02_});
}

void AnalyticsSdk::AddDesignEvent(const std::string& id, double value) {
  Record({"design", id, value, dimension01_, dimension02_});
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& p1,
                                       const std::string& p2) {
  Record({"progression", std::string(StatusName(status)) + ":" + p1 + ":" + p2, std::nullopt, dimension01_,
          dimension02_});
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                       int score) {
  Record({"progression", std::string(StatusName(status)) + ":" + p1 + ":" + p2, static_cast<double>(score),
          dimension01_, dimension02_});
}

void AnalyticsSdk::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) {
  const char* f = flow == ResourceFlow::Source ? "Source" : "Sink";
  // Widening the float keeps its rounding: an amount of 0.1f is recorded as about 0.10000000149.
  Record({"resource", std::string(f) + ":" + currency + ":" + itemType + ":" + itemId,
          static_cast<double>(amount), dimension01_, dimension02_});
}

void AnalyticsSdk::OnRemoteConfigsUpdated() {
  if (initialized_) Log::Info("Analytics: remote configuration updated");
}

std::vector<std::string> AnalyticsSdk::RecordedIds() {
  std::vector<std::string> ids;
  for (const AnalyticsEvent& e : recorded_)
    if (e.kind == "design") ids.push_back(e.id);
  return ids;
}

// Clears memory only: the event file stays on disk, and a later Initialize appends to it.
void AnalyticsSdk::Reset() {
  initialized_ = false;
  file_.clear();
  dimension01_.clear();
  dimension02_.clear();
  recorded_.clear();
}

void AnalyticsSdk::Record(AnalyticsEvent e) {
  if (initialized_) {
    nlohmann::ordered_json line;
    line["time"] = DeviceClock::ToIso(DeviceClock::Now());
    line["kind"] = e.kind;
    line["id"] = e.id;
    // The key is left out when there is no value, so a score of 0 remains distinct from no score.
    if (e.value) line["value"] = *e.value;
    line["dimension01"] = e.dimension01;
    line["dimension02"] = e.dimension02;
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // Flushing pushes buffered text out before the check below, which would otherwise miss a
    // failed write.
    out.flush();
    // One complaint per failure is enough; the recorder keeps the event.
    if (!out.good()) Log::Error("Analytics: cannot append to " + file_);
  }
  // Comes last because the move empties the strings read above, and runs whether or not the file
  // took the line.
  recorded_.push_back(std::move(e));
}

}  // namespace platform::sdk

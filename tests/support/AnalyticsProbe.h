#pragma once
// Reads what the game reported to the analytics SDK: puts an analytics manager into the
// running scene when there is none, keeps the SDK's event file in the test's data folder,
// and gives the recorded events back in short forms.
#include <string>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "services/analytics/AnalyticsManager.h"

namespace testsupport {

class AnalyticsProbe {
 public:
  explicit AnalyticsProbe(const std::string& dataDir) {
    platform::AppPaths::SetDataDirOverride(dataDir);
    platform::sdk::AnalyticsSdk::Reset();
  }
  ~AnalyticsProbe() {
    platform::sdk::AnalyticsSdk::Reset();
    platform::AppPaths::SetDataDirOverride("");
  }
  AnalyticsProbe(const AnalyticsProbe&) = delete;
  AnalyticsProbe& operator=(const AnalyticsProbe&) = delete;

  // The scene's analytics manager, added on an object of its own when missing.
  static game::AnalyticsManager* Ensure() {
    if (game::AnalyticsManager* a = game::AnalyticsManager::Instance()) return a;
    return platform::GameObject::Create("AnalyticsManager")->AddComponent<game::AnalyticsManager>();
  }
  static void Clear() { platform::sdk::AnalyticsSdk::ClearRecorded(); }

  // Design ids that start with `prefix`, the prefix cut off ("" for all of them, whole).
  static std::vector<std::string> Design(const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const auto& e : platform::sdk::AnalyticsSdk::Recorded())
      if (e.kind == "design" && e.id.rfind(prefix, 0) == 0) out.push_back(e.id.substr(prefix.size()));
    return out;
  }
  // Resource events as "<amount> <flow>:<currency>:<item type>:<item id>".
  static std::vector<std::string> Resources() {
    std::vector<std::string> out;
    for (const auto& e : platform::sdk::AnalyticsSdk::Recorded())
      if (e.kind == "resource")
        out.push_back(std::to_string(static_cast<long long>(e.value.value_or(0))) + " " + e.id);
    return out;
  }
  // Progression events as "<status>:<chapter>:<level>", with ":<score>" when there is one.
  static std::vector<std::string> Progression() {
    std::vector<std::string> out;
    for (const auto& e : platform::sdk::AnalyticsSdk::Recorded())
      if (e.kind == "progression")
        out.push_back(e.id + (e.value ? ":" + std::to_string(static_cast<long long>(*e.value)) : ""));
    return out;
  }
};

}  // namespace testsupport

#pragma once
// A results page for gameplay tests that have no UI scene: it stands in the scene as the
// results page and keeps every record the run manager hands it, without playing the page's
// sequence.
#include <vector>

#include "platform/core/GameObject.h"
#include "ui/menus/StatisticsPage.h"

namespace testsupport {

class ResultsRecorder : public game::StatisticsPage {
 public:
  std::vector<game::StatisticsPage::StatisticsClass>* sink = nullptr;

  void Show() override {
    if (sink) sink->push_back(data);
  }

  // Places a recorder in the active scene, writing into `sink`.
  static ResultsRecorder* Install(std::vector<game::StatisticsPage::StatisticsClass>& sink) {
    platform::GameObject* go = platform::GameObject::Create("ResultsRecorder");
    auto* recorder = go->AddComponent<ResultsRecorder>();
    recorder->sink = &sink;
    return recorder;
  }
};

}  // namespace testsupport

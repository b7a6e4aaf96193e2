#pragma once
// The campaign map: one button per level of every chapter at its authored anchor, with the
// next level to play selected and scrolled into view, and a play button for the selection.
#include <string>
#include <vector>

#include "foundation/data/LevelManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/UIPage.h"

namespace game {

class UILevelItem;

class ProgressMap : public UIPage<ProgressMap> {
 public:
  static inline const std::string PageAddress = "SelectMap";
  static constexpr float kArriveDistance = 100.f;

  platform::Ref<platform::Button> buttonPlay;
  platform::Prefab UIItemTemplate;
  std::vector<platform::Ref<platform::Transform>> MapItemsRoot;  // one anchor per level
  std::vector<platform::Ref<UILevelItem>> UIItems;
  std::vector<Level> levelsInfos;
  bool initiated = false;
  platform::Ref<platform::RectTransform> content;

  PagesEnum Page() const override { return PagesEnum::Map; }

  void Awake() override;
  void Start() override;
  void Show() override;

  void init();
  void OnclickLevelItems();
  void PlayButtonAction();
  // Scrolls the map so that the anchor at local position `p` comes to the centre. Runs in
  // real time and stops on arrival, when a frame brings it no nearer, or at once when the
  // target lies outside the content.
  platform::Routine AdjustShowCenter(platform::Vector3 p);
  // The running scroll (done when none).
  platform::RoutineHandle scrollRoutine;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("buttonPlay", buttonPlay);
    v("UIItemTemplate", UIItemTemplate);
    v("MapItemsRoot", MapItemsRoot);
    v("content", content);
  }

 private:
  void Prepare();
  bool prepared_ = false;
};

}  // namespace game

#pragma once
// One level button of the campaign map: its image, title, number, star badge, lock and
// selection. Selecting an unlocked level makes it the level the next campaign run plays.
#include <functional>

#include "foundation/data/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class UILevelItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> Icon;
  platform::Ref<platform::Text> lvlTxt, lvlNumber;
  platform::Ref<platform::Image> BadgeIcon;
  platform::Ref<platform::GameObject> selectedRoot, lockRoot;
  platform::Color stateSelectColor{1.f, 0.92156863f, 0.015686275f, 1.f};
  platform::Color stateActiveColor{1.f, 1.f, 1.f, 1.f};
  platform::Color stateLockeColor{0.5f, 0.5f, 0.5f, 1.f};
  bool itemLock = false;
  int itemChapterIndex = 0;
  int itemLevelIndex = 0;
  bool activated = false;
  std::function<void()> itemsRefreshAction;

  // A fresh copy of this button's level record.
  Level itemGameLevel() const;

  void Init(const Level& level, std::function<void()> refreshAction);
  void UpdateIcon();
  void Select();
  void UnSelect();

  // The badge rating of an unlocked level from its stars: 3 stars 0 (best) ... 0 stars 3
  // for the next level to play, else 2.
  static int BadgeRating(int stars, bool nextToPlay);

  template <class V>
  void Fields(V& v) {
    v("button", button);
    v("Icon", Icon);
    v("lvlTxt", lvlTxt);
    v("lvlNumber", lvlNumber);
    v("BadgeIcon", BadgeIcon);
    v("selectedRoot", selectedRoot);
    v("lockRoot", lockRoot);
    v("stateSelectColor", stateSelectColor);
    v("stateActiveColor", stateActiveColor);
    v("stateLockeColor", stateLockeColor);
  }
};

}  // namespace game

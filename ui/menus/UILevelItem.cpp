/*
 * Fills one level button from a level record, keeps its lock, tint and badge in step with the
 * level manager, and handles selection. Init stores the chapter and level indices that every later
 * lookup goes through, so it has to run before UpdateIcon or Select mean anything. Progress is
 * read again on each UpdateIcon instead of being kept here. Without a database the item counts as
 * locked and cannot be selected.
 */
#include "ui/menus/UILevelItem.h"

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/framework/UIHelper.h"
#include "ui/menus/MenuCommon.h"

NL_REGISTER_COMPONENT(game::UILevelItem, "UILevelItem");

namespace game {

namespace {

LevelManager* Levels() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db ? &db->levelManager : nullptr;
}

}  // namespace

int UILevelItem::BadgeRating(int stars, bool nextToPlay) {
  switch (stars) {
    case 3:
      return 0;
    case 2:
      return 1;
    case 1:
      return 2;
    default:
      return nextToPlay ? 3 : 2;
  }
}

Level UILevelItem::itemGameLevel() const {
  LevelManager* levels = Levels();
  return levels ? levels->GetLevel(itemChapterIndex, itemLevelIndex) : Level{};
}

void UILevelItem::Init(const Level& level, std::function<void()> refreshAction) {
  itemChapterIndex = level.chapterIndex;
  itemLevelIndex = level.levelIndex;
  LevelManager* levels = Levels();
  if (Icon && levels)
    Icon->set_sprite(menus::IconSprite(levels->GetLevelIcon(itemChapterIndex, itemLevelIndex)));
  if (lvlTxt) {
    const bool english = menus::EnglishEdition();
    const std::string& title =
        level.GetLevelTitle(english ? Settings::Language::English : Settings::Language::Farsi);
    lvlTxt->set_text(english ? title : PersianTextFixHelper::ToPersian(title, 50));
    menus::SetFont(lvlTxt.get(), false);
  }
  // Indices count from 0 and the label from 1: index 0 shows "1".
  if (lvlNumber) lvlNumber->set_text(std::to_string(itemLevelIndex + 1));
  itemLock = !(levels && levels->CheckUnLock(itemChapterIndex, itemLevelIndex));
  menus::SetActive(selectedRoot.get(), false);
  itemsRefreshAction = std::move(refreshAction);
  if (!button) button.Reset(gameObject()->GetComponent<platform::Button>());
  if (button) {
    // Init may run again on the same item; leftover listeners would make one click select several
    // times.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Select(); });
  }
  UpdateIcon();
}

void UILevelItem::UpdateIcon() {
  LevelManager* levels = Levels();
  itemLock = !(levels && levels->CheckUnLock(itemChapterIndex, itemLevelIndex));
  UIHelper* helper = UIHelper::Instance();
  if (!itemLock) {
    menus::SetActive(lockRoot.get(), false);
    if (Icon) Icon->set_color(stateActiveColor);
    // The rank comes from the level manager, not from the record given to Init, so stars won since
    // then show up here.
    const Level level = itemGameLevel();
    const bool next = levels && levels->recordChapterIndex == itemChapterIndex &&
                      levels->recordLevelIndex == itemLevelIndex;
    if (BadgeIcon) {
      menus::SetActive(BadgeIcon->gameObject(), true);
      if (helper) BadgeIcon->set_sprite(helper->GetDegreeSpr(BadgeRating(level.rank, next)));
    }
  } else {
    menus::SetActive(lockRoot.get(), true);
    if (Icon) Icon->set_color(stateLockeColor);
    if (BadgeIcon) {
      menus::SetActive(BadgeIcon->gameObject(), false);
      if (helper) BadgeIcon->set_sprite(helper->GetDegreeSpr(0));
    }
  }
}

void UILevelItem::Select() {
  if (itemLock) return;
  // Runs before this item is marked, so a callback that unselects the items cannot undo the new
  // selection.
  if (itemsRefreshAction) itemsRefreshAction();
  if (LevelManager* levels = Levels()) {
    levels->chapterIndex = itemChapterIndex;
    levels->levelIndex = itemLevelIndex;
  }
  activated = true;
  menus::SetActive(selectedRoot.get(), true);
  if (Icon) Icon->set_color(stateSelectColor);
  menus::PlayClickNext();
}

void UILevelItem::UnSelect() {
  // Only a selected item gets its tint reset; a locked one that was never selected stays grey.
  if (!activated) return;
  activated = false;
  menus::SetActive(selectedRoot.get(), false);
  if (Icon) Icon->set_color(stateActiveColor);
}

}  // namespace game

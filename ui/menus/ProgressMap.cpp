/*
 * Builds the campaign map's level buttons on first show and scrolls to the level on record.
 * Prepare loads the levels and sizes UIItems, init fills it with buttons, and each Show refreshes
 * the icons and starts the scroll. levelsInfos, MapItemsRoot and UIItems share one index, so their
 * order must stay the same. Prepare has to run before init, which writes into UIItems by that
 * index.
 */
#include "ui/menus/ProgressMap.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/DatabaseManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollRect.h"
#include "ui/menus/MenuCommon.h"
#include "ui/menus/UILevelItem.h"

NL_REGISTER_COMPONENT(game::ProgressMap, "ProgressMap");
NL_REGISTER_PAGE(game::ProgressMap, game::PagesEnum::Map);

namespace game {

void ProgressMap::Awake() {
  UIPage<ProgressMap>::Awake();
}

void ProgressMap::Start() {
  Prepare();
  if (buttonPlay) {
    if (auto* caption = buttonPlay->gameObject()->GetComponentInChildren<platform::Text>(true))
      menus::SetText(caption, "Play", true);
  }
}

// What the first frame sets up; a show that comes before it needs it too.
void ProgressMap::Prepare() {
  // Start and Show both call this; the guard keeps the play button from getting its listener
  // twice.
  if (prepared_) return;
  prepared_ = true;
  if (buttonPlay) buttonPlay->onClick.AddListener([this] { PlayButtonAction(); });
  DatabaseManager* db = DatabaseManager::Instance();
  levelsInfos = db ? db->levelManager.GetAllLevels() : std::vector<Level>{};
  // One empty slot per level. With 10 levels and 8 anchors the last two slots stay empty, and the
  // loops over UIItems skip them.
  UIItems.assign(levelsInfos.size(), {});
}

void ProgressMap::init() {
  for (size_t i = 0; i < levelsInfos.size(); ++i) {
    if (i >= MapItemsRoot.size() || !MapItemsRoot[i]) continue;
    platform::GameObject* go = platform::Resources::Instantiate(UIItemTemplate, MapItemsRoot[i].get());
    UILevelItem* item = go ? go->GetComponent<UILevelItem>() : nullptr;
    if (!item) {
      platform::Log::Error("ProgressMap: the level button template \"" + UIItemTemplate.path +
                           "\" has no UILevelItem; the map shows no buttons");
      if (go) platform::Destroy(go);
      // Every button comes from the same template, so the rest would fail too. initiated is still
      // set below, which keeps later shows from repeating the error.
      break;
    }
    item->Init(levelsInfos[i], [this] { OnclickLevelItems(); });
    UIItems[i].Reset(item);
  }
  initiated = true;
}

void ProgressMap::Show() {
  UIPage<ProgressMap>::Show();
  Prepare();
  if (!initiated) init();
  DatabaseManager* db = DatabaseManager::Instance();
  const int chapter = db ? db->levelManager.recordChapterIndex : -1;
  const int level = db ? db->levelManager.recordLevelIndex : -1;
  bool selected = false;
  for (size_t i = 0; i < UIItems.size(); ++i) {
    UILevelItem* item = UIItems[i].get();
    if (!item) continue;
    item->UpdateIcon();
    if (!selected && item->itemChapterIndex == chapter && item->itemLevelIndex == level) {
      selected = true;
      item->Select();
      // Ends the scroll of an earlier show, or two routines would pull the content towards
      // different targets.
      StopCoroutine(scrollRoutine);
      // Not null here: init fills a slot only where its anchor exists.
      platform::Transform* anchor = MapItemsRoot[i].get();
      if (auto* r = anchor->gameObject()->GetComponent<platform::RectTransform>()) r->SyncChain();
      scrollRoutine = StartCoroutine(AdjustShowCenter(anchor->localPosition()));
    }
  }
}

void ProgressMap::OnclickLevelItems() {
  for (auto& item : UIItems)
    if (item) item->UnSelect();
}

void ProgressMap::PlayButtonAction() {
  menus::PlayClickNext();
  Manager* manager = Manager::Instance();
  // Set before OpenGame, so the run opens with the race mode in place.
  if (manager) manager->gameMode = Manager::GameType::Race;
  Hide();
  menus::LeaveMenuForRun();
  if (manager)
    manager->OpenGame();
  else
    platform::Log::Error("ProgressMap: no run manager; the level does not open");
}

platform::Routine ProgressMap::AdjustShowCenter(platform::Vector3 p) {
  if (!content)
    if (auto* scroll = gameObject()->GetComponentInChildren<platform::ScrollRect>(true))
      content.Reset(scroll->content());
  if (!content) co_return;
  const float w = content->sizeDelta().x;
  // Written as a negation so that a NaN width is turned away as well.
  if (!(w > 0.f)) co_return;
  // Maps x from -w/2..w/2 to 0..1. With w = 2000, x = 500 gives 0.75 and a target x of -1500.
  const float percent = (p.x + 0.5f * w) / w;
  if (!std::isfinite(percent) || percent < 0.f || percent > 1.f) co_return;  // the anchor is off the map
  content->SyncChain();
  platform::Transform* t = content->transform();
  const platform::Vector3 start = t->localPosition();
  const platform::Vector3 target(-w * percent, start.y, start.z);
  float last = platform::math::Distance(start, target);
  while (content && last > kArriveDistance) {
    // A share of the remaining way, so the scroll slows as it nears. At percent 0.5 and 1/60 s a
    // frame covers 7.5 %; the clamp keeps a long frame from overshooting.
    const float k = std::clamp(platform::Time::unscaledDeltaTime() * 3.f * (percent + 1.f), 0.f, 1.f);
    t->set_localPosition(platform::math::Lerp(t->localPosition(), target, k));
    co_await platform::NextFrame();
    // The content may have gone during the wait, and t belongs to it.
    if (!content) break;
    const float now = platform::math::Distance(t->localPosition(), target);
    // The scroll view holds the content at its edges: no nearer means it never arrives.
    if (now >= last) break;
    last = now;
  }
}

}  // namespace game

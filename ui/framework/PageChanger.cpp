/*
 * Keeps the stack of open pop-ups and the full page under it, and derives the public `CurrentPage`
 * and `PreviusPage` from them. ChangePage and ChangePagePopUp first let Prune drop pop-ups whose
 * panels closed on their own, then change the base page or the stack, and finish the bookkeeping
 * with Sync. Panels are reached through PageRegistry, and OpenPopUp joins marking, showing and the
 * back action in one call.
 */
#include "ui/framework/PageChanger.h"

#include <algorithm>
#include <string>

#include "foundation/audio/AudioManager.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPage.h"

namespace game {

namespace {

// The full pages the changer hides and shows by number.
bool IsChangerPage(PagesEnum p) {
  return (p >= PagesEnum::MainMenu && p <= PagesEnum::Statistics) || p == PagesEnum::Map;
}

void OpeningPage(const char* name) {
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->EventOpeningPage(name);
}

const char* StoreAnalyticsName(PagesEnum p) {
  switch (p) {
    case PagesEnum::Garage:
      return "MotorStore";
    case PagesEnum::CharacterStore:
      return "CharacterStore";
    case PagesEnum::WeaponStore:
      return "WeaponStore";
    default:
      return nullptr;
  }
}

const char* PopUpAnalyticsName(PagesEnum p) {
  switch (p) {
    case PagesEnum::Profile:
      return "Profile";
    case PagesEnum::Register:
      return "Register";
    case PagesEnum::Settings:
      return "Settings";
    case PagesEnum::Shop:
      return "ShopIAP";
    case PagesEnum::Leaderboard:
      return "Leaderboard";
    default:
      return nullptr;
  }
}

}  // namespace

void PageChanger::Prune() {
  const size_t removed = std::erase_if(popUps_, [](PagesEnum p) {
    // A page without a cached panel stays in the stack, since nothing here can tell that it
    // closed.
    UIPageCore* panel = PageRegistry::GetCached(p);
    return panel && !panel->show;
  });
  if (removed) Sync();
}

void PageChanger::Sync() {
  if (popUps_.empty()) {
    CurrentPage = basePage_;
    return;
  }
  CurrentPage = popUps_.back();
  // With Garage as the full page and the stack Profile, Settings, the current page is Settings and
  // the previous one Profile. Once Settings closes they become Profile and Garage. An empty stack
  // leaves `PreviusPage` as it was.
  PreviusPage = popUps_.size() > 1 ? popUps_[popUps_.size() - 2] : basePage_;
}

void PageChanger::ChangePage(PagesEnum value) {
  Prune();
  // The registration form goes with the page it was opened over.
  const bool formOpen = std::find(popUps_.begin(), popUps_.end(), PagesEnum::Register) != popUps_.end();
  if (formOpen || (popUps_.empty() && CurrentPage == PagesEnum::Register))
    if (UIPageCore* form = PageRegistry::Get(PagesEnum::Register)) form->Hide();
  // The full page: under the open pop-ups, else the current one.
  const PagesEnum current = popUps_.empty() ? CurrentPage : basePage_;
  if (!popUps_.empty() && value == current) {
    Sync();
    return;
  }

  // Hide the full page. The level map is hidden by whoever leaves it.
  if (current >= PagesEnum::MainMenu && current <= PagesEnum::Statistics) {
    UIManager* ui = UIManager::Instance();
    const bool keepHud = current == PagesEnum::HUD && ui && ui->isShowingRewardStage;
    if (!keepHud)
      if (UIPageCore* page = PageRegistry::Get(current)) page->Hide();
  }

  if (IsChangerPage(value)) {
    if (const char* name = StoreAnalyticsName(value)) OpeningPage(name);
    if (UIPageCore* page = PageRegistry::Get(value)) page->Show();
  }
  // A value outside the changer's pages, such as None, shows no panel but still becomes the full
  // page.
  basePage_ = value;
  Sync();
}

void PageChanger::ChangePagePopUp(PagesEnum value) {
  Prune();
  if (popUps_.empty()) basePage_ = CurrentPage;
  // A page that is already open moves to the top instead of standing in the stack twice: Profile,
  // Settings plus Profile gives Settings, Profile.
  std::erase(popUps_, value);
  popUps_.push_back(value);
  Sync();
  if (const char* name = PopUpAnalyticsName(value)) OpeningPage(name);
  if (AudioManager* audio = AudioManager::Instance())
    audio->SFX.PlayClick(AudioManager::SFXDataClass::DefaultSFXEnum::Click);
}

PagesEnum PageChanger::ClosePupup(const UIPageCore* panel) {
  if (!panel) return CurrentPage;
  for (auto it = popUps_.rbegin(); it != popUps_.rend(); ++it) {
    if (PageRegistry::GetCached(*it) != panel) continue;
    // A reverse iterator's base() points one element further on, so stepping first yields the
    // forward iterator of this very entry. The erase invalidates `it`, which is why the loop must
    // end here.
    popUps_.erase(std::next(it).base());
    Prune();
    Sync();
    break;
  }
  return CurrentPage;
}

bool PageChanger::OpenPopUp(PagesEnum page) {
  UIPageCore* panel = PageRegistry::Get(page);
  if (!panel) {
    platform::Log::Error("PageChanger: no panel for page " + std::to_string(static_cast<int>(page)));
    return false;
  }
  ChangePagePopUp(page);
  panel->Show();
  if (BackManager* back = BackManager::Instance())
    back->AddAction([ref = platform::Ref<UIPageCore>(panel)] {
      if (ref) ref->Hide();
    });
  return true;
}

}  // namespace game

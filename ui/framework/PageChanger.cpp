#include "ui/framework/PageChanger.h"

#include "foundation/audio/AudioManager.h"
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

void PageChanger::ChangePage(PagesEnum value) {
  // Hide what is current. The level map is hidden by whoever leaves it.
  const PagesEnum current = CurrentPage;
  if (current >= PagesEnum::MainMenu && current <= PagesEnum::Statistics) {
    UIManager* ui = UIManager::Instance();
    const bool keepHud = current == PagesEnum::HUD && ui && ui->isShowingRewardStage;
    if (!keepHud)
      if (UIPageCore* page = PageRegistry::Get(current)) page->Hide();
  } else if (current == PagesEnum::Register) {
    if (UIPageCore* page = PageRegistry::Get(current)) page->Hide();
  }

  if (IsChangerPage(value)) {
    if (const char* name = StoreAnalyticsName(value)) OpeningPage(name);
    if (UIPageCore* page = PageRegistry::Get(value)) page->Show();
  }
  CurrentPage = value;
}

void PageChanger::ChangePagePopUp(PagesEnum value) {
  PreviusPage = CurrentPage;
  CurrentPage = value;
  if (const char* name = PopUpAnalyticsName(value)) OpeningPage(name);
  if (AudioManager* audio = AudioManager::Instance())
    audio->SFX.PlayClick(AudioManager::SFXDataClass::DefaultSFXEnum::Click);
}

PagesEnum PageChanger::ClosePupup() {
  if (IsPopUpPage(CurrentPage)) CurrentPage = PreviusPage;
  return CurrentPage;
}

}  // namespace game

/*
 * Switches the screen between the menu and a running game, and copies player data into the header
 * bar. Awake connects the back key's hooks and the header buttons, then fills the header once;
 * after that Base does the switching. The header does not follow the database by itself, so code
 * that changes coins, score, experience or the name has to call UpdateHeader. The effect methods
 * play an animation and a sound on top of that and leave the stored values alone. The menu room is
 * built when the menu opens outside quick play and destroyed when the menu closes.
 */
#include "ui/framework/UIManager.h"

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/AndroidNativeHelper.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/StringHelper.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/WorldBendController.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIPage.h"
#include "ui/framework/Widgets.h"
#include "ui/menus/MainMenuPage.h"

NL_REGISTER_COMPONENT(game::UIManager, "UIManager");

namespace game {

namespace {

// The Myket store's comment page of an app, by the app's identifier.
constexpr const char* kMyketCommentPrefix = "https://myket.ir/app/";

using widgets::Play;
using widgets::QuickPlay;
using widgets::SetActive;

}  // namespace

// The three hooks are static and capture nothing, so they do not depend on this object staying
// alive. The store button's listener does capture `this`.
void UIManager::Awake() {
  SceneSingleton<UIManager>::Awake();
  platform::Application::set_targetFrameRate(60);

  // The foundation's back key reaches the pages through these.
  GameHooks::currentPage = [] { return static_cast<int>(PageChanger::CurrentPage); };
  // Pages cross this hook as plain integers, so the number given must be a value of PagesEnum.
  GameHooks::changePage = [](int page) { PageChanger::ChangePage(static_cast<PagesEnum>(page)); };
  GameHooks::showExitDialog = [] {
    if (UIHelper* helper = UIHelper::Instance()) helper->ShowPopExitGame(nullptr);
  };

  if (settingsBtn) settingsBtn->onClick.AddListener([] { PageChanger::OpenPopUp(PagesEnum::Settings); });
  if (storeBtn) {
    // Opening and reporting are separate listeners. Code that calls GoToShop directly therefore
    // opens the shop without logging a "Menu" visit.
    storeBtn->onClick.AddListener([this] { GoToShop(); });
    storeBtn->onClick.AddListener([] {
      if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->EventOpenShop("Menu");
    });
  }
  if (profileBtn) {
    // The profile is read at each press, not at start. An unregistered player gets the connection
    // dialog, a registered one without a completed profile gets Register, and one with it gets
    // Profile.
    profileBtn->onClick.AddListener([] {
      DatabaseManager* db = DatabaseManager::Instance();
      if (!db) return;
      if (!db->Profile.registered()) {
        if (UIHelper* helper = UIHelper::Instance()) helper->ShowInternetConncetion(nullptr);
        return;
      }
      PageChanger::OpenPopUp(db->Profile.completedProfile() ? PagesEnum::Profile : PagesEnum::Register);
    });
  }
  // The edition is read once here, so a later change of language does not switch these buttons on
  // or off by itself.
  if (UIHelper::English()) {
    for (auto* b : {settingsBtn.get(), storeBtn.get(), profileBtn.get()})
      if (b) b->set_interactable(false);
  }
  UpdateHeader();
}

// The chase camera is the opposite of the menu: it is off while the garage is shown and on during
// a run. Only the opening side changes the page; after Base(false) the caller picks the next one,
// as UIHelper::Race does with the HUD.
void UIManager::Base(bool show) {
  Play(baseAnimator, show ? UIHelper::ShowStateAnimation : UIHelper::HideStateAnimation);
  if (CameraController* chase = CameraController::Instance()) chase->gameObject()->SetActive(!show);
  // In quick play the header stays hidden even when the menu opens.
  Play(headerAnimator, show && !QuickPlay() ? UIHelper::ShowStateAnimation : UIHelper::HideStateAnimation);
  SetActive(garageRoot, show);
  SetActive(glowFX, show);

  if (show) {
    Manager* manager = Manager::Instance();
    if (manager) {
      // The garage weather is set and the old run cleared before time resumes below, so no
      // leftover run moves on behind the menu.
      manager->SetWeather(WeatherEnum::Garage, static_cast<bool>(garageCamera));
      manager->ClearGame();
    }
    // A run left while paused (the pause panel's exit, the continue offer) must not leave
    // the menu frozen, nor a race left while it waited for its start.
    TimeManager::HoldStart(false);
    TimeManager::Resume();
    PageChanger::ChangePage(PagesEnum::MainMenu);
    // Emptied after the page change, so the menu starts without back actions left from the run or
    // from the pages before it.
    if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
    if (MainMenuPage* menu = MainMenuPage::Instance()) menu->Init();
    isShowingMenu = true;
    const bool quick = QuickPlay();
    // Quick play gets no room; the same flag is passed to StageActivate on the preview vehicle
    // below, so the two choices must stay together.
    if (!quick) LoadGameMenuRoom();
    if (MainMenuPage* menu = MainMenuPage::Instance())
      if (VehicleVisualSettingController* visual = menu->Preview()) visual->StageActivate(quick);
    return;
  }
  isShowingMenu = false;
  // The reference is emptied at once, whenever the destruction itself takes effect. The next
  // LoadGameMenuRoom then sees no room and builds a new one.
  if (mainMenuRoom_) platform::Destroy(mainMenuRoom_.get());
  mainMenuRoom_ = {};
}

// A room that is already up is reused, but the bend and the position are set again on each call.
// Without a location manager the bend has already changed when the method returns.
void UIManager::LoadGameMenuRoom() {
  if (Manager::curve) Manager::curve->set_bendVector({0, 0.5f, 0});
  if (!mainMenuRoom_) {
    RoadLocationManager* locations = RoadLocationManager::Instance();
    if (!locations) {
      platform::Log::Warning("UIManager: no road location selector; the menu has no room");
      return;
    }
    mainMenuRoom_.Reset(locations->SetMainMenuRoadPack());
  }
  if (mainMenuRoom_) mainMenuRoom_->transform()->set_localPosition({0, 1.67f, 0});
}

// Without a database the header keeps its last values.
void UIManager::UpdateHeader() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  const CurrencyProfileClass& currency = db->CurrencyProfile;
  if (coinTxt) coinTxt->set_text(StringHelper::MoneyFormat(currency.Coin.Value()));
  if (scoreTxt) scoreTxt->set_text(std::to_string(currency.Score.Value()));
  if (ProfileName) {
    if (db->Profile.completedProfile()) {
      ProfileName->set_text(PersianTextFixHelper::ToPersian(db->Profile.name, 50));
    } else {
      // The Persian guest label is stored already shaped, so unlike the player's name it does not
      // go through ToPersian.
      ProfileName->set_text(db->settings.English() ? std::string("Guest") : PersianGuestLabel);
    }
  }
  // This overwrites any fill set through SetLevelSlider, so an animated bar ends at the stored
  // progress once the header is refreshed.
  if (LevelSlider) LevelSlider->set_fillAmount(currency.currentXPLevelComplete());
  if (LevelText) LevelText->set_text(std::to_string(currency.CurrentXPLevel()));
}

// Shows the header without asking about quick play, unlike Base.
void UIManager::HeaderEnable() {
  Play(headerAnimator, UIHelper::ShowStateAnimation);
}

// Switches only the garage root; the glow stays as Base left it.
void UIManager::ShowGarage(bool value) {
  SetActive(garageRoot, value);
}

// Without a slider this reads 0, the same as an empty bar.
float UIManager::GetLevelSlider() const {
  return LevelSlider ? LevelSlider->fillAmount() : 0.f;
}

void UIManager::SetLevelSlider(float value) {
  if (LevelSlider) LevelSlider->set_fillAmount(value);
}

// Refreshes the level number but not the bar, which stays free for SetLevelSlider. The sound list
// is tested first because front() on an empty list is undefined.
void UIManager::UpgradeLevelFX() {
  if (DatabaseManager* db = DatabaseManager::Instance())
    if (LevelText) LevelText->set_text(std::to_string(db->CurrencyProfile.CurrentXPLevel()));
  Play(LevelUpgradeFX, UIHelper::ShowStateAnimation);
  if (AudioManager* audio = AudioManager::Instance())
    if (!audio->SFX.notif.empty()) audio->SFX.notif.front().PlayOneShot();
}

// Only the effect and its sound: the coin text changes with UpdateHeader.
void UIManager::UpgradeCoinFX() {
  Play(UpdateCoinFX, UIHelper::ShowStateAnimation);
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.earnMoney.PlayOneShot();
}

void UIManager::GoToShop() {
  PageChanger::OpenPopUp(PagesEnum::Shop);
}

void UIManager::OpenRateUsCafeBazaar() {
  AndroidNativeHelper::OpenVotePageCafeBazaar();
}

void UIManager::OpenRateUsMyket() {
  // The identifier is appended directly, so the prefix must keep its closing slash.
  platform::Application::OpenURL(std::string(kMyketCommentPrefix) + platform::Application::identifier());
}

}  // namespace game

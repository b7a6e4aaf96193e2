/*
 * Wires the menu's buttons to the stores, the race pickers and the online match, and starts runs
 * itself for quick play and multiplayer. Awake binds the buttons, Start writes the labels and
 * checks the version, and Show changes the music and may launch quick play. The store and picker
 * buttons push a back action before they change page, and ShowEndAnimation empties that stack once
 * the menu stands again. Both run starters set gameMode before OpenGame. The garage preview is
 * built separately, through Init.
 */
#include "ui/menus/MainMenuPage.h"

#include "foundation/audio/AudioManager.h"
#include "foundation/boot/StoreBuildSettings.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/backend/ServerManager.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/menus/MenuCommon.h"
#include "ui/menus/ProgressMap.h"
#include "ui/menus/SettingsPopUp.h"

NL_REGISTER_COMPONENT(game::MainMenuPage, "MainMenuPage");
NL_REGISTER_PAGE(game::MainMenuPage, game::PagesEnum::MainMenu);

namespace game {

using platform::Button;

namespace {

void AddBack(BackManager::Action action) {
  if (BackManager* back = BackManager::Instance()) back->AddAction(std::move(action));
}

void Bind(const platform::Ref<Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

void SetButtonActive(const platform::Ref<Button>& button, bool active) {
  if (button) menus::SetActive(button->gameObject(), active);
}

}  // namespace

std::string MainMenuPage::EditionText::Get() const {
  return menus::EnglishEdition() ? english : UIHelper::ContentText(persian);
}

void MainMenuPage::Awake() {
  UIPage<MainMenuPage>::Awake();
  // The hook looks the page up on each call instead of capturing this, so it answers false when
  // there is no menu page.
  GameHooks::mainMenuShown = [] {
    MainMenuPage* menu = MainMenuPage::Cached();
    return menu && menu->show;
  };
  // The stored mute switches and steering scheme hold from the start, not only once the
  // settings panel has been opened.
  SettingsPopUp::ApplyStoredSettings();
  if (audiodata::SFXDataClass* sfx = menus::Sfx()) menus::PlayRandom(sfx->clickBack);

  // The back action is stored now but runs later, so it captures nothing and looks its pages up at
  // that time. Backing out of the garage also rebuilds the menu's preview through Init and clears
  // the store's item.
  Bind(garageBtn, [this] {
    AddBack([] {
      PageChanger::ChangePage(PagesEnum::MainMenu);
      if (MainMenuPage* menu = MainMenuPage::Cached()) menu->Init();
      if (VehicleStorePage* store = VehicleStorePage::Cached()) store->ClearItem();
    });
    PageChanger::ChangePage(PagesEnum::Garage);
    ClickSFX();
  });
  Bind(characterBtn, [this] {
    AddBack([] { PageChanger::ChangePage(PagesEnum::MainMenu); });
    PageChanger::ChangePage(PagesEnum::CharacterStore);
    ClickSFX();
  });
  Bind(weaponBtn, [this] {
    AddBack([] { PageChanger::ChangePage(PagesEnum::MainMenu); });
    PageChanger::ChangePage(PagesEnum::WeaponStore);
    ClickSFX();
  });
  Bind(shopBtn, [this] {
    if (UIManager* ui = UIManager::Instance()) ui->GoToShop();
    ClickSFX();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->EventOpenShop("Menu");
  });
  Bind(leaderBoardBtn, [this] {
    PageChanger::OpenPopUp(PagesEnum::Leaderboard);
    ClickSFX();
  });
  // Shared by the mission and time-trial buttons. Their listeners hold copies of it, because this
  // local ends with Awake while the listeners live on.
  auto toEnvironment = [this](Manager::GameType type) {
    AddBack([] {
      PageChanger::ChangePage(PagesEnum::MainMenu);
      if (MainMenuPage* menu = MainMenuPage::Cached()) menu->SetNextGarageAction();
    });
    PageChanger::ChangePage(PagesEnum::SelectEnv);
    if (Manager* manager = Manager::Instance()) manager->gameMode = type;
    menus::PlayClickNext();
    Hide();
  };
  Bind(playMissionBtn, [toEnvironment] { toEnvironment(Manager::GameType::Race); });
  Bind(playTimetrialBtn, [toEnvironment] { toEnvironment(Manager::GameType::TimeTrial); });
  Bind(playLevelBtn, [this] {
    AddBack([] {
      PageChanger::ChangePage(PagesEnum::MainMenu);
      if (ProgressMap* map = ProgressMap::Cached()) map->Hide();
    });
    PageChanger::ChangePage(PagesEnum::Map);
    if (Manager* manager = Manager::Instance()) manager->gameMode = Manager::GameType::Race;
    menus::PlayClickNext();
    Hide();
  });
  Bind(playMultiplayerBtn, [this] { PlayMultiplayer(); });
  // An unregistered player gets the connection message, a registered one with an incomplete
  // profile gets the Register pop-up, and with a complete profile the prompt just closes.
  Bind(popupRegisterYes, [this] {
    HideRegisterPrompt();
    DatabaseManager* db = DatabaseManager::Instance();
    if (!db || !db->Profile.registered()) {
      if (UIHelper* helper = UIHelper::Instance()) helper->ShowInternetConncetion(nullptr);
    } else if (!db->Profile.completedProfile()) {
      PageChanger::OpenPopUp(PagesEnum::Register);
    }
  });
  Bind(popupRegisterNo, [this] { HideRegisterPrompt(); });

  DatabaseManager* db = DatabaseManager::Instance();
  if (menus::EnglishEdition()) SetButtonActive(leaderBoardBtn, false);
  // The mission and level buttons are alternatives: one is switched on and the other off. Without
  // a database the mission button is the one shown.
  const bool levelMode = db && db->settings.LevelMode;
  SetButtonActive(playMissionBtn, !levelMode);
  SetButtonActive(playLevelBtn, levelMode);
}

void MainMenuPage::Start() {
  // The version is checked at once, and again by CheckDelayVer when the server's check has
  // finished or its wait has run out.
  CheckVer();
  StartCoroutine(CheckDelayVer());
  HideRegisterPrompt();
  menus::SetText(garageTxt.get(), "Garage", false);
  menus::SetText(characteTxt.get(), "Character", false);
  menus::SetText(weaponTxt.get(), "Weapon", false);
  menus::SetText(leaderboardTxt.get(), "Leaderboard", false);
  menus::SetText(playMissionTxt.get(), "Mission", true);
  menus::SetText(playlevelTxt.get(), "Mission", true);
  menus::SetText(playTimetrialTxt.get(), "FreeRide", true);
  menus::SetText(playMultiplayerTxt.get(), "Multiplayer", true);
}

void MainMenuPage::Show() {
  UIPage<MainMenuPage>::Show();
  if (AudioManager* audio = AudioManager::Instance()) audio->ChangeMusic(audio->Music.MainMenu());
  DatabaseManager* db = DatabaseManager::Instance();
  if (menus::QuickPlay()) {
    menus::SetActive(AnimatorObject(), false);
    Hide();
    if (!QuickStartRunning()) {
      // Raised before the routine starts and lowered at its end, so another Show in the meantime
      // does not launch a second race.
      quickRunning_ = true;
      quickRoutine = StartCoroutine(QuickFirstPlay());
    }
  }
  if (db && db->levelManager.AllLevelDone()) db->settings.LevelMode = false;
  CoinsHint();
}

void MainMenuPage::Hide() {
  UIPage<MainMenuPage>::Hide();
  HideRegisterPrompt();
}

void MainMenuPage::ShowEndAnimation() {
  UIPage<MainMenuPage>::ShowEndAnimation();
  // Whatever led here, the back key starts from an empty stack once the menu stands.
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
}

bool MainMenuPage::QuickStartRunning() const {
  return quickRunning_;
}

void MainMenuPage::CoinsHint() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Both limits are strict: at 250 seconds with 499 coins the hint appears, but not with 500
  // coins, nor at exactly 200 seconds.
  if (!db || platform::Time::time() <= kCoinsHintPlayTime ||
      db->CurrencyProfile.Coin.Value() >= kCoinsHintBelow)
    return;
  PopUp* dialog = PopUp::Instance();
  if (!dialog) return;
  PopUp::MessageOptionClass options;
  options.title = menus::Text("tutorialGeneralHintTitle");
  // Only time comes back: the menu has no bike whose engine should start.
  dialog->Show(options, menus::Text("tutorialNeedCoinMessage"), [] { TimeManager::Resume(); });
}

platform::Routine MainMenuPage::QuickFirstPlay() {
  co_await platform::WaitForEndOfFrame();
  Manager* manager = Manager::Instance();
  DatabaseManager* db = DatabaseManager::Instance();
  if (manager) {
    // The mode and the location are set first, so that they are in place when OpenGame starts the
    // run.
    manager->gameMode = Manager::GameType::Race;
    if (RoadLocationManager* locations = RoadLocationManager::Instance())
      locations->currentLocationIndex = TempLocationIndex;
    if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
    if (UIManager* ui = UIManager::Instance()) ui->Base(false);
    // Quick play opens the run before the HUD comes up.
    manager->OpenGame();
    PageChanger::ChangePage(PagesEnum::HUD);
  } else {
    platform::Log::Error("MainMenuPage: no run manager; the quick-play race does not start");
  }
  // Successive quick plays step through the locations. With three race groups the index goes 0, 1,
  // 2 and back to 0; with no database the count is 0 and the index returns to 0 each time.
  TempLocationIndex += 1;
  const int locations = db ? static_cast<int>(db->gameRaceGroupData.size()) : 0;
  if (TempLocationIndex >= locations) TempLocationIndex = 0;
  // The start still counts as running for 3 more game seconds, during which Show will not start
  // another one. This wait stands still while scaled time is stopped.
  co_await platform::WaitForSeconds(kQuickPlayGuard);
  quickRoutine = {};
  quickRunning_ = false;
}

void MainMenuPage::PlayMultiplayer() {
  // Being offline stops the player here only if LoginToServer is also false; with it set, the
  // match goes ahead whatever the reachability says.
  if (!UDPServerController::LoginToServer && platform::Application::internetReachability() ==
                                                 platform::Application::NetworkReachability::NotReachable) {
    if (UIHelper* helper = UIHelper::Instance()) helper->ShowInternetConncetion(nullptr);
    return;
  }
  // The data and ready flags of an earlier match are cleared before JoinGame, so that nothing the
  // join sets afterwards is wiped out.
  if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get()) registry->ResetData();
  Manager::MultiPlayerGameReady = false;
  Manager::MultiPlayerMode = true;
  UDPServerController::PlayersReady = false;
  if (UDPServerController* match = UDPServerController::instance.get()) match->JoinGame();
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) ui->Base(false);
  // Unlike quick play, the HUD page comes up before the run is opened.
  PageChanger::ChangePage(PagesEnum::HUD);
  if (Manager* manager = Manager::Instance()) {
    manager->gameMode = Manager::GameType::MultiplayerMatchMaking;
    manager->OpenGame();
  }
}

VehicleVisualSettingController* MainMenuPage::Preview() {
  // The search runs only while motorVisual is unset, and its result is kept there for later calls.
  // The answer can still be null, when there is no garage stage or no controller on it.
  if (!motorVisual)
    if (UIManager* ui = UIManager::Instance(); ui && ui->garageRoot)
      motorVisual.Reset(ui->garageRoot->GetComponentInChildren<VehicleVisualSettingController>(true));
  return motorVisual.get();
}

// The first build runs without waiting; once firstShowDebug is set, later ones wait for the end of
// the frame. Quick play skips the preview altogether.
void MainMenuPage::Init() {
  if (menus::QuickPlay()) return;
  StartCoroutine(BuildPreview(!firstShowDebug));
}

platform::Routine MainMenuPage::BuildPreview(bool waitFrame) {
  if (waitFrame) co_await platform::WaitForEndOfFrame();
  // A run that started within that frame put the stage away; the next menu builds it.
  VehicleVisualSettingController* visual = Preview();
  if (visual && visual->gameObject()->activeInHierarchy()) {
    visual->Init(false);
    if (visual->anim) {
      visual->anim->set_enabled(true);
      StartCoroutine(GarageIdle());
    }
  }
  // These two steps run even when no preview could be built, so time resumes on the menu in either
  // case.
  firstShowDebug = true;
  TimeManager::Resume();
}

platform::Routine MainMenuPage::GarageIdle() {
  co_await platform::WaitForSecondsRealtime(0.5f);
  // The reference is read again after the wait, since the preview may have gone in that half
  // second. The wait is in real time, so a stopped game clock does not hold it up.
  if (VehicleVisualSettingController* visual = motorVisual.get())
    if (visual->anim) visual->anim->SetTrigger("GarageIdle");
  menus::SetActive(shadowRoot.get(), true);
}

void MainMenuPage::DestroyPreviewItem() {
  menus::SetActive(shadowRoot.get(), false);
  if (VehicleVisualSettingController* visual = Preview()) visual->DestroyAll();
}

void MainMenuPage::set_ClientsCount(int count) {
  if (!textClientsCount) return;
  std::string format = menus::Text("OnlinePlayerCount");
  // The count replaces the first "{0}", which is three characters long: "Online: {0}" with 12
  // gives "Online: 12". A text without the mark gets the number appended, so "Online" gives
  // "Online 12".
  const size_t at = format.find("{0}");
  if (at == std::string::npos)
    format += " " + std::to_string(count);
  else
    format.replace(at, 3, std::to_string(count));
  textClientsCount->set_text(format);
}

void MainMenuPage::CheckVer() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  // Both version checks answer true when no update is needed. The forced one is tested first, so a
  // build that fails both shows just the forced message.
  if (!db->version.CheckForceUpdate()) {
    // No run can start until the app is updated.
    for (const auto* b : {&playMissionBtn, &playTimetrialBtn, &playLevelBtn, &playMultiplayerBtn}) {
      // Clearing the listeners drops the race handlers bound in Awake, so this has to run after
      // Awake. It also means that a second CheckVer leaves one UpdateGame listener on a button,
      // not two.
      if (!*b) continue;
      (*b)->onClick.RemoveAllListeners();
      (*b)->onClick.AddListener([this] { UpdateGame(); });
    }
    ShowNormalUpdateMessage(true);
  } else if (!db->version.CheckNormalUpdate()) {
    ShowNormalUpdateMessage(false);
  }
}

platform::Routine MainMenuPage::CheckDelayVer() {
  const float start = platform::Time::time();
  if (!ServerManager::instance()) co_return;
  // The wait ends when the server reports its version check or after 4 game seconds, whichever
  // comes first. The server is looked up on each test, so its disappearance leaves the time limit
  // to end the wait.
  co_await platform::WaitUntil([start] {
    ServerManager* server = ServerManager::instance();
    return (server && server->versionChecked) || platform::Time::time() - start >= kVersionCheckWait;
  });
  CheckVer();
}

void MainMenuPage::ShowNormalUpdateMessage(bool force) {
  if (PopUp* dialog = PopUp::Instance())
    dialog->Show((force ? updateForceNeeded : updateNormalNeeded).Get(), [this] { UpdateGame(); });
}

std::string MainMenuPage::UpdateAddress() {
  const StoreBuildSettings* settings = StoreBuildSettings::Instance();
  // Without build settings the first store below is assumed, the same one the final return falls
  // back to for a value outside the cases.
  const Store store = settings ? settings->store : Store::CafeBazaar;
  switch (store) {
    case Store::CafeBazaar:
      return StoreBuildSettings::StoreAddressCafebazaar;
    case Store::Myket:
      return StoreBuildSettings::StoreAddressMyket;
    case Store::GooglePlay:
      return StoreAddressGooglePlay;
  }
  return StoreBuildSettings::StoreAddressCafebazaar;
}

void MainMenuPage::UpdateGame() {
  const std::string address = UpdateAddress();
  // A failed open is logged and nothing more; the player stays on the menu.
  if (!platform::Application::OpenURL(address))
    platform::Log::Warning("MainMenuPage: the store page " + address + " could not be opened");
}

void MainMenuPage::ClickSFX() {
  if (audiodata::SFXDataClass* sfx = menus::Sfx()) menus::PlayRandom(sfx->click);
}

// Runs when the player backs out of the environment picker, and makes the garage's next step lead
// to that picker.
void MainMenuPage::SetNextGarageAction() {
  if (VehicleStorePage* store = VehicleStorePage::Instance())
    store->SetNextAction([] { PageChanger::ChangePage(PagesEnum::SelectEnv); });
}

void MainMenuPage::HideRegisterPrompt() {
  menus::SetActive(popupRegisterRoot.get(), false);
}

}  // namespace game

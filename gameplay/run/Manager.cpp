// Start-up, the run openers and Init.
#include "gameplay/run/Manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "foundation/audio/AudioManager.h"
#include "foundation/boot/SceneMarger.h"
#include "foundation/boot/StoreBuildSettings.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldBendController.h"
#include "services/ads/AdwellManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/UIManager.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/hud/HUDPage.h"

NL_REGISTER_COMPONENT(game::Manager, "Manager");

namespace game {

using platform::GameObject;
using platform::Log;
using platform::LogLevel;
using platform::LogLine;

namespace {

// The analytics report of a run that opens (the mode numbers are the analytics' own).
void ReportPlayingGame(Manager::GameType t, const std::string& location) {
  if (AnalyticsManager* a = AnalyticsManager::Instance())
    a->EventPlayingGame(static_cast<AnalyticsManager::GameModes>(t), location);
}

// A video asked for in advance, so one is ready when a store wants it.
void PrefetchVideo(const std::string& zone) {
  if (AdwellManager* ads = AdwellManager::Instance())
    ads->RequestVideo(zone, nullptr, nullptr, nullptr, nullptr);
}

// The selected location (0 without a location selector).
int SelectedLocation() {
  RoadLocationManager* locations = RoadLocationManager::Instance();
  return locations ? locations->currentLocationIndex : 0;
}

void SetSelectedLocation(int location) {
  if (RoadLocationManager* locations = RoadLocationManager::Instance())
    locations->currentLocationIndex = location;
}

template <class Record>
Record* LocationRecord(std::vector<Record>& records, int location, const char* what) {
  if (location < 0 || location >= static_cast<int>(records.size())) {
    LogLine(LogLevel::Error, "Manager: no ", what, " record for location ", location, " (", records.size(),
            " records)");
    return nullptr;
  }
  return &records[static_cast<size_t>(location)];
}

// Builds the mode object of the location's record and returns its controller; null
// (logged, nothing left behind) when the record, the object or its controller is missing.
template <class Controller, class Record>
Controller* BuildModeController(std::vector<Record>& records, int location, const char* what) {
  Record* record = LocationRecord(records, location, what);
  if (!record) return nullptr;
  GameObject* go = record->InitObject();
  Controller* controller = go ? go->GetComponent<Controller>() : nullptr;
  if (!controller) {
    LogLine(LogLevel::Error, "Manager: the ", what, " of location ", location, " has no controller");
    if (go) platform::Destroy(go);
  }
  return controller;
}

}  // namespace

bool Manager::MissionsLevelMode() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db && db->settings.LevelMode;
}

// ---------------------------------------------------------------- start-up

void Manager::Awake() {
  SceneSingleton<Manager>::Awake();
  curve.Reset(platform::FindObjectOfType<platform::WorldBendController>());
  // The desktop build has no screen sleep time-out to switch off.
  if (!player) player.Reset(PlayerManager::Instance());
  if (!motorVisual && player)
    motorVisual.Reset(player->gameObject()->GetComponent<VehicleVisualSettingController>());
  GameHooks::gameMode = [] {
    Manager* m = Manager::instance.get();
    return m ? static_cast<int>(m->gameMode) : 0;
  };
  GameHooks::multiPlayerMode = [] { return Manager::MultiPlayerMode; };
}

namespace {

// The boot loader is still bringing the UI scene in.
bool UISceneLoading() {
  SceneMarger* boot = platform::FindObjectOfType<SceneMarger>();
  platform::Engine* engine = platform::Engine::Current();
  if (!boot || !engine || boot->uiBuildIndex < 0) return false;
  auto& scenes = engine->scenes();
  if (boot->uiBuildIndex >= scenes.sceneCountInBuildSettings()) return false;
  platform::Scene* ui = scenes.GetSceneByBuildIndex(boot->uiBuildIndex);
  return !ui || !ui->isLoaded();
}

// The main camera's bloom on or off (while there is a main camera).
void SwitchMainBloom(bool on) {
  if (platform::Camera* cam = platform::Camera::main())
    if (auto* bloom = cam->gameObject()->GetComponent<platform::BloomEffect>()) bloom->set_enabled(on);
}

}  // namespace

void Manager::Start() {
  StartCoroutine(StartUp());
}

platform::Routine Manager::StartUp() {
  // The menu shell comes with the UI scene. A game scene that runs without one (tools,
  // tests) starts without a menu instead of waiting for ever.
  while (!UIManager::Instance() && UISceneLoading()) co_await platform::NextFrame();
  if (UIManager* ui = UIManager::Instance()) ui->Base(true);
  CreateGlintTemp();
  if (HUDPage* hud = HUDPage::Instance()) {
    hud->multiplayer.Reset();
    hud->collectItem.Hide();
    hud->bossFight.Hide();
  }
  // The HUD's continue offer pauses the game when it is built: the menu runs at full speed.
  PauseGame(false);
  DailyQuest.CheckLastSessionDoone();
  // Seven million MB, as the game has always tested: bloom stays off on every real device.
  highQualityDevice = platform::Application::systemMemorySize() > 7000000;
  SwitchMainBloom(highQualityDevice);
}

std::string Manager::videoZoneId() const {
  const StoreBuildSettings* settings = StoreBuildSettings::Instance();
  if (!settings) settings = StoreBuildSettings::InstanceEditor();
  const bool cafeBazaar = !settings || settings->store == Store::CafeBazaar;
  return cafeBazaar ? videoZoneIdCafeBazaar : videoZoneIdMyket;
}

void Manager::AnalyticRaceMatchType() {
  const int v = (selectEnvType >= 0 && selectEnvType <= 3) ? selectEnvType + 1 : 10;
  RaceProgression = v;
  RaceResourceItem = v;
}

void Manager::AnalyticRaceID(int location) {
  if (location >= 0 && location <= 3) RaceResourceID = location + 1;
}

// ---------------------------------------------------------------- openers

void Manager::OpenGame() {
  const GameType type = gameMode;
  roadRunOpened_ = false;
  switch (type) {
    case GameType::TimeTrial:
      isBot = false;
      OpenGameTimeTrial();
      break;
    case GameType::Race:
      isBot = false;
      if (MissionsLevelMode()) {
        OpenGameRaceSenario();
      } else {
        OpenGameRaceGroup();
      }
      break;
    case GameType::Multiplayer:
      if (isBot) {
        if (RoadLocationManager* locations = RoadLocationManager::Instance()) locations->SetRandomLocation();
        OpenGameRaceGroup();
      } else {
        OpenGameMultiplayer();
      }
      break;
    case GameType::MultiplayerMatchMaking:
      OpenMultiplayerMatchMaking();
      break;
    default:
      LogLine(LogLevel::Error, "Manager: OpenGame with unknown game type ", static_cast<int>(type));
      break;
  }
  // The free round of a rewarded video pays for a run on the road, not for the waiting room.
  if (roadRunOpened_) {
    if (DatabaseManager* db = DatabaseManager::Instance()) {
      db->VehiclesProfile.UseFreeRound();
      db->CharactersProfile.UseFreeRound();
      db->weaponProfile.UseFreeRound();
    }
  }
}

void Manager::OpenGameTimeTrial() {
  FpsMode = false;
  const int location = SelectedLocation();
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Manager: no player database; the time trial cannot open");
    return;
  }
  GameTimeTrial* controller =
      BuildModeController<GameTimeTrial>(db->gameTimeTrialData, location, "time trial");
  if (!controller) return;
  TimeTrialGame.Reset(controller);
  gameMode = GameType::TimeTrial;
  weatherProperty = controller->weather;
  hasWeatherProperty = true;
  timetrialRoundPlayed += 1;
  Init();
  PrefetchVideo(videoZoneId());
  ReportPlayingGame(GameType::TimeTrial, std::to_string(location));
  // The controller exists, so the location indexes a record.
  if (HUDPage* hud = HUDPage::Instance()) {
    hud->SetOldRecord(db->gameTimeTrialData[static_cast<size_t>(location)].RecordDistance);
    hud->miniMap.Hide();
  }
}

void Manager::OpenGameRaceSenario() {
  FpsMode = false;
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Manager: no player database; the campaign race cannot open");
    return;
  }
  CurrentRaceSenario = db->levelManager.CurrentLevel();
  const int location = CurrentRaceSenario.LocationIndex;
  SetSelectedLocation(location);
  selectEnvType = location;
  GameRaceGroup* controller = BuildModeController<GameRaceGroup>(db->gameRaceGroupData, location, "race");
  if (!controller) return;
  racHasContinue = true;
  RaceGame.Reset(controller);
  PrefetchVideo(videoZoneId());
  weatherProperty = controller->weather;
  hasWeatherProperty = true;
  gameMode = GameType::Race;
  AnalyticRaceMatchType();
  AnalyticRaceID(location);
  const int chapterLength = db->levelManager.ChapterLength();
  raceIndex = std::clamp(db->levelManager.levelIndex, 0, std::max(0, chapterLength - 1));
  if (!StartRace(controller)) return;
  // A race has no record to show.
  if (HUDPage* hud = HUDPage::Instance()) hud->HideOldRecord();
  ReportPlayingGame(GameType::Race, std::to_string(location));
  raceRoundPlayed += 1;
}

void Manager::OpenGameRaceGroup() {
  FpsMode = false;
  const int location = SelectedLocation();
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Manager: no player database; the race cannot open");
    return;
  }
  GameRaceGroup* controller = BuildModeController<GameRaceGroup>(db->gameRaceGroupData, location, "race");
  if (!controller) return;
  racHasContinue = true;
  RaceGame.Reset(controller);
  PrefetchVideo(videoZoneId());
  weatherProperty = controller->weather;
  hasWeatherProperty = true;
  MultiPlayerMode = false;
  gameMode = GameType::Race;
  AnalyticRaceMatchType();
  AnalyticRaceID(location);
  if (isBot) {
    controller->InitRaceMultiplayerBot();
    ReportPlayingGame(GameType::Multiplayer, std::to_string(location));
    return;
  }
  // The results page's next-race button raises the index: keep it inside the match table.
  const int matches = static_cast<int>(controller->matchBase.size());
  if (matches == 0) {
    LogLine(LogLevel::Error, "Manager: the race of location ", location, " has no matches; playing index 0");
    raceIndex = 0;
  } else if (raceIndex < 0 || raceIndex >= matches) {
    LogLine(LogLevel::Warning, "Manager: race index ", raceIndex, " outside the ", matches,
            " matches of location ", location, "; clamped");
    raceIndex = std::clamp(raceIndex, 0, matches - 1);
  }
  if (!StartRace(controller)) return;
  if (HUDPage* hud = HUDPage::Instance()) hud->HideOldRecord();
  ReportPlayingGame(GameType::Race, std::to_string(location));
  raceRoundPlayed += 1;
}

bool Manager::StartRace(GameRaceGroup* controller) {
  // The race controller sets up its match and then calls Init. A match it cannot play
  // (logged) opens nothing: its object goes and no run starts.
  if (controller->InitRace(raceIndex)) return true;
  controller->ClearEnemy();
  platform::Destroy(controller->gameObject());
  RaceGame.Reset();
  return false;
}

void Manager::OpenGameMultiplayer() {
  FpsMode = false;
  const int location = UDPServerController::MapData.LocationIndex;
  SetSelectedLocation(location);
  selectEnvType = location;
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Manager: no player database; the online race cannot open");
    return;
  }
  GameMultiplayerGroup* controller =
      BuildModeController<GameMultiplayerGroup>(db->gameMultiplayerGroupData, location, "online race");
  if (!controller) return;
  racHasContinue = true;
  PrefetchVideo(videoZoneId());
  weatherProperty = controller->weather;
  hasWeatherProperty = true;
  gameMode = GameType::Multiplayer;
  AnalyticRaceMatchType();
  AnalyticRaceID(location);
  const int difficulty = UDPServerController::MapData.Difficulty;
  controller->InitRace(difficulty);
  MultiPlayerGame.Reset(controller);
  LogLine(LogLevel::Info, "difficulty = ", difficulty, ", locationIndex = ", location);
  if (HUDPage* hud = HUDPage::Instance()) hud->HideOldRecord();
  ReportPlayingGame(GameType::Multiplayer, std::to_string(location));
}

void Manager::OpenMultiplayerMatchMaking() {
  Init();
  ReportPlayingGame(GameType::MultiplayerMatchMaking, "General");
}

// ---------------------------------------------------------------- Init

void Manager::Init() {
  // A bike that woke after the manager registered too late for Awake.
  if (!player) player.Reset(PlayerManager::Instance());
  if (player && !motorVisual)
    motorVisual.Reset(player->gameObject()->GetComponent<VehicleVisualSettingController>());
  CollectItemCounter = 0;
  CollectedItem = 0;
  // Built before the resume below: the continue offer pauses the game when it is built.
  HUDPage::Instance();
  // A run starts free; a race holds again once its intro is set.
  TimeManager::HoldStart(false);
  TimeManager::Resume();
  slowValue = 1.f;  // a slow motion cut short by the last run's end must not carry over
  // Init stops the slow motion below; it must not keep the pause button from the new run.
  if (SlowMotionRunning())
    if (HUDPage* hud = HUDPage::Instance()) hud->PauseBtnInteractable(true);

  gameStart = true;
  finishedGame = false;
  gameTime = 0.f;
  maxSpeed = -2147483648.f;
  minSpeed = 2147483648.f;

  // The garage stand may hold a motorbike from the menu; a run starts without it.
  if (VehicleStorePage* garage = VehicleStorePage::Existing()) garage->ClearItem();

  if (gameMode == GameType::MultiplayerMatchMaking) {
    LoadMatchMakingRoom();
    // The waiting room has no HUD of its own, but its texts (beside the HUD's root) and the
    // room itself are seen through the chase camera, which hiding the HUD switches off.
    if (HUDPage* hud = HUDPage::Instance()) hud->Hide();
    if (CameraController* cam = CameraController::Instance()) cam->CameraActive(true);
  } else {
    if (MatchMakingRoom) platform::Destroy(MatchMakingRoom.get());
    if (HUDPage* hud = HUDPage::Instance()) hud->Show();
    if (RoadLocationManager* locations = RoadLocationManager::Instance()) {
      locations->SelectLocation();
    } else {
      Log::Error("Manager: no location selector in the scene");
    }
    if (RoadPackManager* road = RoadPackManager::Instance()) {
      if (gameMode == GameType::Multiplayer) {
        road->SetRandomSenario();
      } else {
        road->RoadFirstInit();
      }
    } else {
      Log::Error("Manager: no road sequencer in the scene; the run has no road");
    }
    // The first piece laid is the location's first start piece.
    currentPlayingRoadPack.Reset(listOfRoadpack.empty() ? nullptr : listOfRoadpack.front().get());
    roadRunOpened_ = true;
  }

  StopFireworkLoop();

  if (motorVisual) {
    motorVisual->Init(true);
    if (RaceGame && RaceGame->currentMatch.type == matchType::Collect) motorVisual->ActivateWeapon(false);
  }
  if (CameraController* cam = CameraController::Instance()) cam->init();

  lastYRotate = lastXRotate = 0.f;
  curveTypeIndexrY = curveTypeIndexrX = 0;
  curveChangeRate = 8.f;
  canChangeRoadRotation = true;
  lastChangeRoadCurvedTime = platform::Time::time();
  if (curve) curve->set_bendVector(platform::Vector3(0.f, 0.f, 0.f));

  GameMusic();
  LoadPlayerInfoFromDataBase();

  // Nothing the last run left waiting (end-of-run wait, continue offer, slow motion,
  // bend easing, fireworks) may reach this one.
  StopAllCoroutines();
}

void Manager::GameMusic() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const auto& music = audio->Music;
  platform::AudioClipPtr clip;
  if (gameMode == GameType::MultiplayerMatchMaking) {
    clip = music.MatchMaking();
  } else {
    const auto& env = gameMode == GameType::TimeTrial ? music.TimeTrial : music.Race;
    switch (SelectedLocation()) {
      case 0:
        clip = env.City();
        break;
      case 1:
        clip = env.Desert();
        break;
      case 2:
        clip = env.Mountain();
        break;
      case 3:
        clip = env.Surfy();
        break;
      default:
        return;
    }
  }
  audio->ChangeMusic(clip);
}

void Manager::LoadMatchMakingRoom() {
  if (MatchMakingRoom) return;
  if (matchMakingRoomPrefabs.empty() || matchMakingRoomPrefabs.front().empty()) {
    Log::Error("Manager: no waiting-room template authored");
    return;
  }
  MatchMakingRoom.Reset(platform::Resources::Instantiate(matchMakingRoomPrefabs.front()));
}

void Manager::LoadPlayerInfoFromDataBase() {
  // The main camera is up once a run opens (the menu shows the garage through its own).
  SwitchMainBloom(highQualityDevice);
  if (player) {
    player->init(false);
  } else {
    Log::Error("Manager: no local bike in the scene");
  }
  sideMoveLimit = 5.4f;
  sideMoveOffset = 0.f;
  if (gameMode == GameType::MultiplayerMatchMaking) return;
  if (hasWeatherProperty) SetWeather(weatherProperty.weatherBase, true);
  if (platform::Camera* cam = platform::Camera::main())
    if (auto* bloom = cam->gameObject()->GetComponent<platform::BloomEffect>())
      SetGlintTemp(bloom->settings());
}

}  // namespace game

#include "gameplay/run/HeadlessRun.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "foundation/boot/SceneMarger.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/player/BikeRunReport.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/storage/PlayerPrefs.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIManager.h"
#include "ui/menus/MenuCommon.h"
#include "ui/menus/StatisticsPage.h"

namespace game {

using platform::Engine;
using platform::Log;
using platform::LogLevel;
using platform::LogLine;

namespace {

constexpr const char* kGameScene = "Scenes/Game";
constexpr int kBootWaitFrames = 600;  // 10 s of the fixed step for the boot loader's scenes

// What the results page credited for the last ended run, and where the arranged run stands.
struct EndedRun {
  bool ended = false;
  int coins = 0;
  int score = 0;
  float distance = 0.f;
  HeadlessRunState state = HeadlessRunState::None;
  std::string failure;
};
EndedRun g_endedRun;

void Fail(const std::string& reason) {
  Log::Error("run start: " + reason);
  g_endedRun.state = HeadlessRunState::Failed;
  g_endedRun.failure = reason;
}

// The campaign race of --mode race: the level played and what its end handed over.
struct RaceRun {
  bool active = false;
  int chapter = 0;
  int level = 0;
  bool ended = false;
  int rank = -1;
  int reward = 0;
  bool win = false;
};
RaceRun g_raceRun;

// The online race of --mode online: joined through the match server, raced to its end.
struct OnlineRun {
  bool active = false;
  bool ended = false;
  int32_t seed = 0;
  bool seeded = false;
  int rank = 0;  // place at the finish (1 first); 0 when the run ended without a finish
  int reward = 0;
  bool bot = false;
};
OnlineRun g_onlineRun;
constexpr int kOnlineLoginFrames = 60 * 60;  // a minute of the fixed step to log in

// "C.L" into chapter and level; false for anything else.
bool ParseLevel(const std::string& text, int& chapter, int& level) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != dot && (text[i] < '0' || text[i] > '9')) return false;
  if (dot > 4 || text.size() - dot - 1 > 4) return false;
  chapter = std::stoi(text.substr(0, dot));
  level = std::stoi(text.substr(dot + 1));
  return true;
}

bool BootScenesLoaded() {
  Engine* engine = Engine::Current();
  SceneMarger* boot = platform::FindObjectOfType<SceneMarger>();
  if (!engine || !boot || boot->uiBuildIndex == -1 || !boot->AsyncLoad) return true;
  auto& scenes = engine->scenes();
  auto loaded = [&](int index) {
    if (index < 0 || index >= scenes.sceneCountInBuildSettings()) return true;  // refused: skipped
    platform::Scene* s = scenes.GetSceneByBuildIndex(index);
    return s && s->isLoaded();
  };
  if (!loaded(boot->uiBuildIndex)) return false;
  for (int index : boot->multiplayerBuildIndex)
    if (!loaded(index)) return false;
  return true;
}

// Loads the game scene over the boot scene once the boot loader's scenes are up.
class GameSceneStarter : public platform::Behaviour {
 public:
  static inline bool failed = false;
  static inline bool done = false;  // the game scene is loaded (or was there), or failed
  static inline std::string failure;

  void Start() override { StartCoroutine(Load()); }

 private:
  platform::Routine Load() {
    for (int i = 0; i < kBootWaitFrames && !BootScenesLoaded(); ++i) co_await platform::NextFrame();
    if (!BootScenesLoaded()) Log::Error("run start: the boot loader's scenes did not load; going on anyway");
    Engine* engine = Engine::Current();
    if (!Manager::Instance() &&
        (!engine || !engine->scenes().LoadScene(kGameScene, platform::LoadSceneMode::Additive))) {
      failed = true;
      failure = std::string("the game scene \"") + kGameScene + "\" could not be loaded";
      Log::Error("run start: " + failure);
    }
    done = true;
    platform::Destroy(gameObject());
  }
};

// Opens the run over the first frames and then holds the stand-in bike at its speed.
class HeadlessRunDriver : public platform::Behaviour {
 public:
  HeadlessRunOptions options;

  void Start() override { StartCoroutine(Open()); }

  void Update() override {
    FollowResults();
    CloseDialogs();
    FollowOnlineCancel();
    if (!opened_ || (options.standInSpeed <= 0.f && !g_onlineRun.active)) return;
    PlayerManager* bike = PlayerManager::Instance();
    if (!bike) return;
    // The test device of --ghost: a headless rider with no one to dodge the traffic rides
    // through it, so a test race reaches the line and the ranks show.
    if (g_onlineRun.active && options.ghost) bike->GhostMode = true;
    if (g_raceRun.active || g_onlineRun.active) return;  // a race is ridden for real
    if (bike->enabled()) HoldBike(*bike);
    bike->gameSpeed = options.standInSpeed;
    bike->playerMaxSpeed = options.standInSpeed;
  }

 private:
  static bool MenuUp() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->isShowingMenu;
  }

  // The results page takes each ended run: its record is the run's, and once its sequence
  // has finished, what it credited is the run's earnings.
  void FollowResults() {
    if (!opened_) return;
    StatisticsPage* page = StatisticsPage::Cached();
    if (!page || !page->show) {
      shownRecord_ = false;
      return;
    }
    if (!shownRecord_) {
      shownRecord_ = true;
      credited_ = false;
      g_endedRun.distance = page->data.distance;
      if (g_raceRun.active) {
        g_raceRun.ended = true;
        g_raceRun.rank = page->data.rankStatic;
        g_raceRun.reward = page->data.raceRewardCoin;
        g_raceRun.win = page->data.Win;
      }
      if (g_onlineRun.active) {
        const int rank = page->data.rankStatic;
        g_onlineRun.ended = true;
        g_onlineRun.rank = rank >= 0 && rank < 100 ? rank + 1 : 0;
        g_onlineRun.reward = page->data.raceRewardCoin;
      }
    }
    // The unlock dialogs of a new level hold the sequence until they are answered.
    if (options.acknowledgeResults && !page->sequenceDone && PopUp::IsShowing())
      if (PopUp* dialog = PopUp::Cached(); dialog && !dialog->HideEndAction) dialog->Ok();
    if (page->sequenceDone && !credited_) {
      credited_ = true;
      g_endedRun.ended = true;
      g_endedRun.coins = page->creditedCoins;
      g_endedRun.score = page->creditedScore;
      g_endedRun.state = HeadlessRunState::Ended;
      LogLine(LogLevel::Info, "run start: run ended; the results page credited ", page->creditedCoins,
              " coins and ", page->creditedScore, " experience");
    }
  }

  // The stand-in: its own speed model, steering and contacts off, so only the speed and
  // position the run reads remain.
  static void HoldBike(PlayerManager& bike) {
    for (auto& c : bike.gameObject()->components()) {
      if (auto* b = dynamic_cast<platform::Behaviour*>(c.get())) b->set_enabled(false);
    }
    for (auto* collider : bike.gameObject()->GetComponentsInChildren<platform::Collider>(true))
      collider->set_enabled(false);
  }

  platform::Routine Open() {
    for (int i = 0; i < kBootWaitFrames + 1 && !GameSceneStarter::done; ++i) co_await platform::NextFrame();
    for (int i = 0; i < 3 && !Manager::Instance() && !GameSceneStarter::failed; ++i)
      co_await platform::NextFrame();
    if (GameSceneStarter::failed) {
      Fail(GameSceneStarter::failure);
      co_return;
    }
    if (!DatabaseManager::Instance()) {
      Fail("no player database; no run opens");
      co_return;
    }
    // A quick-play edition (the English one) has no time trial or campaign map: its menu
    // starts the next race by itself, and a second run opened beside it would break both.
    if (DatabaseManager::Instance()->settings.QuickPlay && !g_onlineRun.active) {
      Fail("this edition plays quick races only: its menu starts them itself, so --mode " + options.mode +
           " does not open (run without --mode)");
      co_return;
    }
    Manager* manager = Manager::Instance();
    if (!manager) {
      Fail("no run manager in the game scene");
      co_return;
    }
    RoadLocationManager* locations = RoadLocationManager::Instance();
    if (!locations) {
      Fail("no location selector in the game scene");
      co_return;
    }
    // The run manager's start brings the menu up (and clears any run); the run opens from
    // there, the way a play button opens it.
    for (int i = 0; i < kBootWaitFrames && !MenuUp(); ++i) co_await platform::NextFrame();
    if (!MenuUp()) {
      Fail("the main menu did not come up");
      co_return;
    }
    if (g_raceRun.active) {
      OpenRace(*manager);
      co_return;
    }
    if (g_onlineRun.active) {
      StartCoroutine(JoinOnline());
      co_return;
    }
    locations->currentLocationIndex = options.location;
    manager->gameMode = Manager::GameType::TimeTrial;
    menus::LeaveMenuForRun();
    manager->OpenGame();
    if (manager->finishedGame) {
      Fail("the time trial did not open (see the errors above)");
      co_return;
    }
    opened_ = true;
    g_endedRun.state = HeadlessRunState::Running;
    LogLine(LogLevel::Info, "run start: time trial opened at location ", options.location);
  }

  // The campaign level C.L through the run manager's campaign opener; its end is kept for
  // the summary, and a win raises the stored progress as any campaign win does.
  void OpenRace(Manager& manager) {
    DatabaseManager* db = DatabaseManager::Instance();
    LevelManager& levels = db->levelManager;
    if (g_raceRun.chapter >= static_cast<int>(levels.chapters.size()) ||
        g_raceRun.level >=
            static_cast<int>(levels.chapters[static_cast<size_t>(g_raceRun.chapter)].Levels.size())) {
      Fail("the campaign has no level " + std::to_string(g_raceRun.chapter) + "." +
           std::to_string(g_raceRun.level));
      return;
    }
    // Without a script the stand-in holds the throttle (the Up arrow, through the
    // HUD's controls): lines, pick-ups and deaths need the bike's own contacts.
    if (options.standInSpeed > 0.f)
      if (platform::InputSystem* input = platform::InputSystem::Current())
        input->AddSource<platform::ScriptedInput>()->KeyDown(platform::Time::frameCount() + 1,
                                                             platform::KeyCode::UpArrow);
    db->settings.LevelMode = true;
    levels.chapterIndex = g_raceRun.chapter;
    levels.levelIndex = g_raceRun.level;
    manager.gameMode = Manager::GameType::Race;
    menus::LeaveMenuForRun();
    manager.OpenGame();
    opened_ = manager.RaceGame.get() != nullptr && !manager.finishedGame;
    if (!opened_) {
      Fail("the race did not open (see the errors above)");
      return;
    }
    g_endedRun.state = HeadlessRunState::Running;
    LogLine(LogLevel::Info, "run start: campaign level ", g_raceRun.chapter, ".", g_raceRun.level, " opened");
  }

  // What the main menu's online button does once the match server has logged the player
  // in and sent its settings: the waiting room, then the join; the match controller opens
  // the race when the server starts the match.
  platform::Routine JoinOnline() {
    auto loggedIn = [] {
      return UDPServerController::LoginToServer && MultiplayerDataManager::Settings.has_value();
    };
    for (int i = 0; i < kOnlineLoginFrames && !loggedIn(); ++i) co_await platform::NextFrame();
    UDPServerController* match = UDPServerController::instance.get();
    Manager* manager = Manager::Instance();
    if (!loggedIn() || !match || !manager) {
      Fail("the match server did not log the player in (is --match-server right?)");
      co_return;
    }
    if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get()) registry->ResetData();
    Manager::MultiPlayerMode = true;
    Manager::MultiPlayerGameReady = false;
    UDPServerController::PlayersReady = false;
    manager->isBot = false;
    manager->gameMode = Manager::GameType::MultiplayerMatchMaking;
    manager->OpenGame();
    match->JoinGame();
    LogLine(LogLevel::Info, "run start: joined matchmaking as player ", UDPServerController::PlayerId);
    // The race opens when the server starts the match; the waiting room counts as opening.
    while (!manager->MultiPlayerGame && !(manager->RaceGame && manager->isBot)) {
      if (manager->gameMode == Manager::GameType::TimeTrial) {
        Fail("matchmaking ended without a race: " + CancelReason());
        co_return;
      }
      co_await platform::NextFrame();
    }
    if (options.standInSpeed > 0.f)
      if (platform::InputSystem* input = platform::InputSystem::Current())
        input->AddSource<platform::ScriptedInput>()->KeyDown(platform::Time::frameCount() + 1,
                                                             platform::KeyCode::UpArrow);
    g_onlineRun.seeded = true;
    g_onlineRun.seed = UDPServerController::MapData.MultiplayerSeed;
    g_onlineRun.bot = manager->isBot;
    opened_ = true;
    g_endedRun.state = HeadlessRunState::Running;
    LogLine(LogLevel::Info, "run start: online race opened with seed ", g_onlineRun.seed);
  }

  static std::string CancelReason() {
    const UDPServerController* match = UDPServerController::instance.get();
    return match && !match->cancelReason.empty() ? match->cancelReason : std::string("no reason given");
  }

  // An online race called off before its results (a poor connection, the server's time-out)
  // is a failed run: the menu came back with nothing credited.
  void FollowOnlineCancel() {
    if (!g_onlineRun.active || !opened_ || g_onlineRun.ended || g_endedRun.state != HeadlessRunState::Running)
      return;
    if (MenuUp()) Fail("the online race was cancelled: " + CancelReason());
  }

  void CloseDialogs() {
    PopUp* dialog = PopUp::Cached();
    const bool okOpen = options.closeDialogs && dialog && PopUp::IsShowing() && dialog->okBtn &&
                        dialog->okBtn->gameObject()->activeInHierarchy();
    dialogOpenFor_ = okOpen ? dialogOpenFor_ + platform::Time::unscaledDeltaTime() : 0.f;
    if (okOpen && dialogOpenFor_ >= 1.f) {
      dialogOpenFor_ = 0.f;
      dialog->Ok();
    }
  }

  bool opened_ = false;
  bool shownRecord_ = false;
  bool credited_ = false;
  float dialogOpenFor_ = 0.f;
};

}  // namespace

bool StartHeadlessRun(const HeadlessRunOptions& options) {
  g_raceRun = RaceRun{};
  g_onlineRun = OnlineRun{};
  if (options.mode == "online") {
    g_onlineRun.active = true;
  } else if (options.mode == "race") {
    if (!ParseLevel(options.level, g_raceRun.chapter, g_raceRun.level)) {
      Log::Error("run start: --mode race needs --level C.L (campaign chapter and level, from 0), not \"" +
                 options.level + "\"");
      return false;
    }
    g_raceRun.active = true;
  } else if (options.mode != "timetrial") {
    Log::Error("run start: unknown --mode \"" + options.mode + "\" (expected timetrial, race or online)");
    return false;
  }
  if (options.location < 0 || options.location > 3) {
    LogLine(LogLevel::Error, "run start: --location ", options.location, " is not a location (0 to 3)");
    return false;
  }
  if (!(options.standInSpeed >= 0.f) || options.standInSpeed > Manager::HIGHESTSPEED * 2.f) {
    LogLine(LogLevel::Error, "run start: stand-in speed ", options.standInSpeed, " is out of range");
    return false;
  }
  if (!Engine::Current()) {
    Log::Error("run start: no engine runs");
    return false;
  }
  g_endedRun = EndedRun{};
  g_endedRun.state = HeadlessRunState::Opening;
  StartGameScene();
  platform::GameObject* go = platform::GameObject::Create("HeadlessRun");
  platform::DontDestroyOnLoad(go);
  go->AddComponent<HeadlessRunDriver>()->options = options;
  return true;
}

void StartGameScene() {
  if (!Engine::Current()) return;
  GameSceneStarter::failed = false;
  GameSceneStarter::done = false;
  GameSceneStarter::failure.clear();
  platform::GameObject* go = platform::GameObject::Create("GameSceneStarter");
  platform::DontDestroyOnLoad(go);
  go->AddComponent<GameSceneStarter>();
}

HeadlessRunState GetHeadlessRunState() {
  return g_endedRun.state;
}

const std::string& HeadlessRunFailure() {
  return g_endedRun.failure;
}

bool HeadlessRunOver() {
  return g_endedRun.state == HeadlessRunState::Failed || g_endedRun.state == HeadlessRunState::Ended;
}

namespace {

// Folds 32-bit words into a 64-bit state; each fold goes through the splitmix64 finaliser, so
// a change in any bit of any word moves the whole hash.
class StateHasher {
 public:
  void Word(uint32_t w) {
    uint64_t z = (h_ ^ w) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    h_ = z ^ (z >> 31);
  }
  void Float(float f) { Word(std::bit_cast<uint32_t>(f)); }
  void Text(const std::string& text) {
    Word(static_cast<uint32_t>(text.size()));
    for (unsigned char c : text) Word(c);
  }
  void Vec(const platform::Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Rot(const platform::Quaternion& q) {
    Float(q.x);
    Float(q.y);
    Float(q.z);
    Float(q.w);
  }
  void Pose(const platform::Transform& t) {
    Vec(t.position());
    Rot(t.rotation());
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0x6E6974726F6C616Eull;
};

// Lives beside the runner's objects (kept across scene loads) and folds the frame's state
// after every other Update: the frame's moves are done by then.
class StateHashRecorder : public platform::Behaviour {
 public:
  static inline platform::Ref<StateHashRecorder> instance;

  void Awake() override { instance.Reset(this); }

  void LateUpdate() override {
    hasher_.Word(static_cast<uint32_t>(platform::Time::frameCount()));
    // Markers keep a missing bike or an empty road from reading as the next section.
    if (PlayerManager* bike = PlayerManager::Instance(); bike && !bike->destroyRequested()) {
      hasher_.Word(0xB1CEu);
      hasher_.Pose(*bike->transform());
      hasher_.Float(bike->gameSpeed);
    }
    if (Manager* manager = Manager::Instance()) {
      hasher_.Word(0x90ADu);
      for (const auto& ref : manager->listOfRoadpack) {
        RoadPackController* piece = ref.get();
        if (!piece || piece->destroyRequested()) continue;
        hasher_.Word(static_cast<uint32_t>(piece->type));
        hasher_.Text(piece->gameObject()->name);
        hasher_.Pose(*piece->transform());
      }
      hasher_.Word(0xCA25u);
      for (const auto& ref : manager->CarsObstacles) {
        platform::GameObject* car = ref.get();
        if (!car || car->destroyRequested()) continue;
        hasher_.Text(car->name);
        hasher_.Pose(*car->transform());
        if (ObstacleProperty* o = car->GetComponent<ObstacleProperty>()) hasher_.Float(o->currentSpeed);
      }
    }
  }

  uint64_t value() const { return hasher_.value(); }

 private:
  StateHasher hasher_;
};

}  // namespace

void InstallStateHash() {
  if (!Engine::Current()) return;
  platform::GameObject* go = platform::GameObject::Create("StateHash");
  platform::DontDestroyOnLoad(go);
  go->AddComponent<StateHashRecorder>();
}

uint64_t StateHash() {
  const StateHashRecorder* r = StateHashRecorder::instance.get();
  return r ? r->value() : 0;
}

void AppendStateHash(std::string& line) {
  char buf[40];
  std::snprintf(buf, sizeof buf, " state_hash=%016llx", static_cast<unsigned long long>(StateHash()));
  line += buf;
}

void AppendRunSummary(std::string& line) {
  // A race that has just ended is on the results page before the runner's next frame.
  if (const StatisticsPage* page = StatisticsPage::Cached(); g_raceRun.active && page && page->show) {
    g_raceRun.ended = true;
    g_raceRun.rank = page->data.rankStatic;
    g_raceRun.reward = page->data.raceRewardCoin;
    g_raceRun.win = page->data.Win;
  }
  const Manager* manager = Manager::Instance();
  char buf[256];
  std::snprintf(
      buf, sizeof buf,
      " distance=%.3f pieces_spawned=%lld pieces_removed=%lld cars_spawned=%lld cars_destroyed=%lld",
      // A run that ended was cleared: its distance is the one it handed over.
      g_endedRun.ended && (!manager || manager->finishedGame) ? static_cast<double>(g_endedRun.distance)
      : manager                                               ? static_cast<double>(manager->distance)
                                                              : 0.0,
      static_cast<long long>(RoadPackManager::piecesSpawned),
      static_cast<long long>(RoadPackManager::piecesRemoved),
      static_cast<long long>(RoadPackManager::carsSpawned),
      static_cast<long long>(RoadPackManager::carsDestroyed));
  line += buf;
  AppendBikeSummary(line);
  DatabaseManager* db = DatabaseManager::Instance();
  line += " coins=" + std::to_string(g_endedRun.ended ? g_endedRun.coins : 0);
  line += " experience=" + std::to_string(g_endedRun.ended ? g_endedRun.score : 0);
  line += " coins_total=" + std::to_string(db ? db->CurrencyProfile.Coin.Value() : 0);
  line += " overtakes=" + std::to_string(RoadPackManager::overtakes);
  // 0 when the run's progress did not reach the disk (a read-only or full data folder, a store
  // kept in memory, a write that failed): the store said why in the log.
  line += " saved=" + std::to_string(platform::PlayerPrefs::store().saving() ? 1 : 0);
  if (g_raceRun.active) {
    const int stars = db ? db->levelManager.GetLevel(g_raceRun.chapter, g_raceRun.level).rank : 0;
    line += " rank=" + std::to_string(g_raceRun.ended ? g_raceRun.rank : -1);
    line += " reward=" + std::to_string(g_raceRun.ended ? g_raceRun.reward : 0);
    line += " stars=" + std::to_string(stars);
    line += " win=" + std::to_string(g_raceRun.ended && g_raceRun.win ? 1 : 0);
  }
  if (g_onlineRun.active) {
    line += " match_seed=" + (g_onlineRun.seeded ? std::to_string(g_onlineRun.seed) : std::string("none"));
    line += " rank=" + std::to_string(g_onlineRun.ended ? g_onlineRun.rank : -1);
    line += " reward=" + std::to_string(g_onlineRun.ended ? g_onlineRun.reward : 0);
    line += " bot=" + std::to_string(g_onlineRun.bot ? 1 : 0);
  }
}

}  // namespace game

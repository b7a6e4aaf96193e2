#include "services/analytics/AnalyticsManager.h"

#include <cmath>

#include "foundation/data/DataHooks.h"
#include "foundation/data/DatabaseManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/storage/PlayerPrefs.h"

NL_REGISTER_COMPONENT(game::AnalyticsManager, "AnalyticsManager");

namespace game {

using platform::sdk::AnalyticsSdk;
using platform::sdk::ProgressionStatus;
using platform::sdk::ResourceFlow;

namespace {

template <size_t N>
std::string FromTable(const char* const (&names)[N], int v) {
  if (v >= 0 && static_cast<size_t>(v) < N) return names[v];
  return std::to_string(v);
}

constexpr float kRemoteConfigCheckAfter = 10.f;
constexpr float kReportedPlayedTimeAbove = 250.f;

}  // namespace

// ---------------------------------------------------------------- names

std::string AnalyticsManager::Name(GameModes v) {
  static const char* const n[] = {"TimeTrial", "Race", "Multiplayer", "Mathcmaking"};
  return FromTable(n, static_cast<int>(v));
}

std::string AnalyticsManager::Name(ControlMode v) {
  static const char* const n[] = {"Button", "Gyro", "Simple"};
  return FromTable(n, static_cast<int>(v));
}

std::string AnalyticsManager::Name(DeathMode v) {
  static const char* const n[] = {"Front", "Side", "Oil"};
  return FromTable(n, static_cast<int>(v));
}

std::string AnalyticsManager::Name(Progression v) {
  static const char* const n[] = {"TimeTrial",      "Race_City",        "Race_Desert",
                                  "Race_Mountain",  "Race_Surfy",       "Mission_City",
                                  "Mission_Desert", "Mission_Mountain", "Mission_Surfy"};
  return FromTable(n, static_cast<int>(v));
}

std::string AnalyticsManager::Name(envType v) {
  static const char* const n[] = {"City", "Desert", "Mountain", "GrassLand"};
  return FromTable(n, static_cast<int>(v));
}

std::string AnalyticsManager::Name(ResourceItems v) {
  static const char* const n[] = {"TimeTrial",      "Race_City",
                                  "Race_Desert",    "Race_Mountain",
                                  "Race_Jungle",    "Multiplayer",
                                  "WheelOfFortune", "Profile",
                                  "Unlock",         "Motor",
                                  "MotorUpgrade",   "MotorCustomize",
                                  "Character",      "CharacterCustomize",
                                  "Weapon",         "Quest"};
  return FromTable(n, static_cast<int>(v));
}

std::string AnalyticsManager::Name(ResourceID v) {
  static const char* const low[] = {"InGame",         "Race_City",   "Race_Desert",
                                    "Race_Mountain",  "Race_Jungle", "Multiplayer",
                                    "WheelOfFortune", "Continue",    "Social"};
  const int i = static_cast<int>(v);
  if (i >= 0 && i <= static_cast<int>(ResourceID::Social)) return low[i];
  if (i >= static_cast<int>(ResourceID::Vespa) && i <= static_cast<int>(ResourceID::Weapon)) {
    // The purchase ids are the player database's own list.
    const char* n = DataHooks::Name(static_cast<DataHooks::ResourceID>(i));
    if (n && *n) return n;
  }
  if (v == ResourceID::Starter) return "Starter";
  if (v == ResourceID::Quest) return "Quest";
  return std::to_string(i);
}

double AnalyticsManager::RoundHalfToEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// ---------------------------------------------------------------- lifecycle

void AnalyticsManager::Awake() {
  ComponentHelper::SceneSingleton<AnalyticsManager>::Awake();
  FillDataHooks();
}

void AnalyticsManager::FillDataHooks() {
  // The player database reports its purchases through these; whichever manager is the
  // instance when a purchase happens receives it.
  DataHooks::EventBuyingMoto = [](const std::string& n) {
    if (auto* a = Instance()) a->EventBuyingMoto(n);
  };
  DataHooks::EventCustomizeMoto = [](const std::string& n, const std::string& i) {
    if (auto* a = Instance()) a->EventCustomizeMoto(n, i);
  };
  DataHooks::EventUpgradeMoto = [](const std::string& n, const std::string& i) {
    if (auto* a = Instance()) a->EventUpgradeMoto(n, i);
  };
  DataHooks::EventUnlockingMoto = [](const std::string& n) {
    if (auto* a = Instance()) a->EventUnlockingMoto(n);
  };
  DataHooks::EventBuyingCharacter = [](const std::string& n) {
    if (auto* a = Instance()) a->EventBuyingCharacter(n);
  };
  DataHooks::EventCustomizeCharacter = [](const std::string& n) {
    if (auto* a = Instance()) a->EventCustomizeCharacter(n);
  };
  DataHooks::EventBuyingWeapon = [](const std::string& n) {
    if (auto* a = Instance()) a->EventBuyingWeapon(n);
  };
  DataHooks::ResourceCoinSink = [](int coin, DataHooks::ResourceItems item, DataHooks::ResourceID id) {
    if (auto* a = Instance())
      a->ResourceCoinSink(static_cast<float>(coin), DataHooks::Name(item), DataHooks::Name(id));
  };
}

void AnalyticsManager::Start() {
  StartCoroutine(StartRoutine());
}

platform::Routine AnalyticsManager::StartRoutine() {
  // Waits for the database without building it: whoever owns the start-up builds it.
  co_await platform::WaitUntil([] { return DatabaseManager::instance.get() != nullptr; });
  NewDimension01();
  NewDimension02();
  AnalyticsSdk::Initialize();
  NewDimension01();
  NewDimension02();
  DatabaseManager* db = DatabaseManager::instance.get();
  if (db && db->newUser) {
    EventNewUser();
    ResourceCoinSource(static_cast<float>(db->CurrencyProfile.Coin.initValue), ResourceItems::Profile,
                       ResourceID::Starter);
  } else {
    EventOpenApp();
  }
  EventOpenAppDayTime();
  if (platform::PlayerPrefs::HasKey(LastPlayedTimeKey)) {
    LastPlayedTime = platform::PlayerPrefs::GetFloat(LastPlayedTimeKey, 0.f);
    // The last run's play time, which its quit did not report.
    if (LastPlayedTime > kReportedPlayedTimeAbove) SetPlayedTime(LastPlayedTime);
  }
  AnalyticsSdk::OnRemoteConfigsUpdated();
}

void AnalyticsManager::Update() {
  // Frame 0 is skipped: the start routine may not have read the last run's time yet.
  const int frame = platform::Time::frameCount();
  if (frame > 0 && frame % kPlayedTimeSaveFrames == 0) SavePlayedTime();
  if (!remoteConfigTest && platform::Time::time() > kRemoteConfigCheckAfter &&
      AnalyticsSdk::IsRemoteConfigsReady()) {
    remoteConfigTest = true;
    platform::Log::Info("Analytics Remote Config Test");
  }
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (paused) SavePlayedTime();
}

void AnalyticsManager::OnApplicationFocus(bool focused) {
  if (!focused) SavePlayedTime();
}

void AnalyticsManager::OnApplicationQuit() {
  SetPlayedTime(platform::Time::time());
}

void AnalyticsManager::SavePlayedTime() {
  LastPlayedTime = platform::Time::time();
  platform::PlayerPrefs::SetFloat(LastPlayedTimeKey, LastPlayedTime);
}

void AnalyticsManager::SetPlayedTime(float seconds) {
  const int minutes = static_cast<int>(RoundHalfToEven(seconds / 60.0 / 5.0)) * 5;
  EventPlayedTime(minutes);
  LastPlayedTime = 0.f;
  platform::PlayerPrefs::SetFloat(LastPlayedTimeKey, LastPlayedTime);
}

// ---------------------------------------------------------------- dimensions

void AnalyticsManager::NewDimension01() {
  DatabaseManager* db = DatabaseManager::instance.get();
  const int level = db ? db->CurrencyProfile.CurrentXPLevel() : 1;
  AnalyticsSdk::SetCustomDimension01("");
  AnalyticsSdk::SetCustomDimension01("Level_" + std::to_string(level > 20 ? 20 : level));
}

void AnalyticsManager::NewDimension02() {
  DatabaseManager* db = DatabaseManager::instance.get();
  AnalyticsSdk::SetCustomDimension02(db ? db->Profile.GetABtestName() : std::string());
}

// ---------------------------------------------------------------- design events

void AnalyticsManager::EventNewUser() {
  AnalyticsSdk::AddDesignEvent("NewUser:NewUser");
}

void AnalyticsManager::EventOpenApp() {
  AnalyticsSdk::AddDesignEvent("OpenApp:OpenGameApp");
}

void AnalyticsManager::EventOpenAppDayTime() {
  const platform::DateTime now = platform::sdk::DeviceClock::Now();
  AnalyticsSdk::AddDesignEvent("OpenAppDayTime", RoundHalfToEven(now.hour + now.minute / 60.0));
}

void AnalyticsManager::EventPlayedTime(int minutes) {
  AnalyticsSdk::AddDesignEvent("Played_Time_New", minutes);
}

void AnalyticsManager::EventPlayingGame(GameModes mode, const std::string& location) {
  AnalyticsSdk::AddDesignEvent("PlayingGame:" + Name(mode) + ":" + location);
}

void AnalyticsManager::EventMultiplayerMotor(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("Multiplayer_Motor:" + name);
}

void AnalyticsManager::EventMultiplayerLevel(int level) {
  AnalyticsSdk::AddDesignEvent("Multiplayer_Level", level);
}

void AnalyticsManager::EventTimeTrialRecords(const std::string& location, const std::string& checkpoints) {
  AnalyticsSdk::AddDesignEvent("TimeTrialRecords:" + location + ":" + checkpoints);
}

void AnalyticsManager::EventUsingControls(ControlMode mode) {
  AnalyticsSdk::AddDesignEvent("PlayingGameControl:" + Name(mode));
}

void AnalyticsManager::EventUsingPowerup(const std::string& name, int count) {
  AnalyticsSdk::AddDesignEvent("UsingPowerup:" + name + ":" + std::to_string(count));
}

void AnalyticsManager::EventPlayingMoto(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("PlayingMoto:" + name);
}

void AnalyticsManager::EventDeathType(DeathMode mode) {
  AnalyticsSdk::AddDesignEvent("DeathType:" + Name(mode));
}

void AnalyticsManager::EventDeathAccidentReason(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("DeathReason:" + name);
}

void AnalyticsManager::EventBuyingMoto(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("BuyingMoto:" + name);
}

void AnalyticsManager::EventUnlockingMoto(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("UnlockMoto:" + name);
}

void AnalyticsManager::EventCustomizeMoto(const std::string& name, const std::string& index) {
  AnalyticsSdk::AddDesignEvent("CustomizeMoto:" + name + ":" + index);
}

void AnalyticsManager::EventUpgradeMoto(const std::string& name, const std::string& index) {
  AnalyticsSdk::AddDesignEvent("UpgradingMoto:" + name + ":" + index);
}

void AnalyticsManager::EventBuyingCharacter(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("BuyingCharacter:" + name);
}

void AnalyticsManager::EventCustomizeCharacter(const std::string& name) {
  // The outfit purchase shares the rider purchase's id.
  AnalyticsSdk::AddDesignEvent("BuyingCharacter:" + name);
}

void AnalyticsManager::EventBuyingWeapon(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("BuyingWeapon:" + name);
}

void AnalyticsManager::EventOpeningPage(const std::string& page) {
  AnalyticsSdk::AddDesignEvent("OppeningPages:" + page);
}

void AnalyticsManager::EventOpenZelvarGames(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("ZelvarGamesLink:" + name);
}

void AnalyticsManager::EventDailyQuest(const std::string& name) {
  AnalyticsSdk::AddDesignEvent("QuestDaily:" + name);
}

void AnalyticsManager::EventOpenShop(const std::string& direction) {
  AnalyticsSdk::AddDesignEvent("ShopPage_DirectionLink:" + direction);
  AnalyticsSdk::AddDesignEvent("ShopPage_PlayedTime", RoundHalfToEven(platform::Time::time() / 300.0) * 5);
  DatabaseManager* db = DatabaseManager::instance.get();
  const int coins = db ? db->CurrencyProfile.Coin.Value() : 0;
  AnalyticsSdk::AddDesignEvent("ShopPage_ResourceCoin", (coins / 250) * 250);
}

void AnalyticsManager::EventAdwellRequestState() {
  AnalyticsSdk::AddDesignEvent("Adwell Request");
}

void AnalyticsManager::EventAdwellPlayerType(const std::string& purpose) {
  AnalyticsSdk::AddDesignEvent("Adwell Request Type: " + purpose);
}

void AnalyticsManager::EventAdwellSuccess() {
  AnalyticsSdk::AddDesignEvent("Adwell Success");
}

void AnalyticsManager::EventAdwellSuccessType(const std::string& kind) {
  AnalyticsSdk::AddDesignEvent("Adwell Success Type:" + kind);
}

void AnalyticsManager::EventAdwellPlayed() {
  AnalyticsSdk::AddDesignEvent("Adwell Played");
}

void AnalyticsManager::EventAdwellCanceled() {
  AnalyticsSdk::AddDesignEvent("Adwell Canceled");
}

// ---------------------------------------------------------------- progression and resources

void AnalyticsManager::ProgressLevelsStart(const std::string& chapter, const std::string& level) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, chapter, level);
}

void AnalyticsManager::ProgressLevelsComplete(const std::string& chapter, const std::string& level,
                                              int rank) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, chapter, level, rank);
}

void AnalyticsManager::ProgressLevelsFail(const std::string& chapter, const std::string& level) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, chapter, level);
}

void AnalyticsManager::ProgressLevelsQuit(const std::string& chapter, const std::string& level) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Undefined, chapter, level);
}

void AnalyticsManager::ResourceCoinSource(float amount, const std::string& itemType,
                                          const std::string& itemId) {
  AnalyticsSdk::AddResourceEvent(ResourceFlow::Source, "Coin", amount, itemType, itemId);
}

void AnalyticsManager::ResourceCoinSink(float amount, const std::string& itemType,
                                        const std::string& itemId) {
  AnalyticsSdk::AddResourceEvent(ResourceFlow::Sink, "Coin", amount, itemType, itemId);
}

}  // namespace game

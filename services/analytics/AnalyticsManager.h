#pragma once
// The game's analytics vocabulary: design events with fixed ids, progression events for
// races, coin sources and sinks, two custom dimensions, and the played time. A scene
// singleton found by type; callers test that it exists. It fills the player database's
// purchase hooks when it wakes.
#include <string>

#include "foundation/utility/ComponentHelpers.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"

namespace game {

class AnalyticsManager : public ComponentHelper::SceneSingleton<AnalyticsManager> {
 public:
  enum class GameModes { TimeTrial = 0, Race = 1, Multiplayer = 2, Mathcmaking = 3 };
  enum class ControlMode { Button = 0, Gyro = 1, Simple = 2 };
  enum class DeathMode { Front = 0, Side = 1, Oil = 2 };
  enum class Progression {
    TimeTrial = 0,
    Race_City = 1,
    Race_Desert = 2,
    Race_Mountain = 3,
    Race_Surfy = 4,
    Mission_City = 5,
    Mission_Desert = 6,
    Mission_Mountain = 7,
    Mission_Surfy = 8
  };
  enum class envType { City = 0, Desert = 1, Mountain = 2, GrassLand = 3 };
  enum class GameDifficulty { Easy = 0, Normal = 1, Hard = 2, Professional = 3 };
  enum class ResourceItems {
    TimeTrial = 0,
    Race_City,
    Race_Desert,
    Race_Mountain,
    Race_Jungle,
    Multiplayer,
    WheelOfFortune,
    Profile,
    Unlock,
    Motor,
    MotorUpgrade,
    MotorCustomize,
    Character,
    CharacterCustomize,
    Weapon,
    Quest
  };
  // The item ids; the numbers of the purchase ids are the player database's (DataHooks).
  enum class ResourceID {
    InGame = 0,
    Race_City = 1,
    Race_Desert = 2,
    Race_Mountain = 3,
    Race_Jungle = 4,
    Multiplayer = 5,
    WheelOfFortune = 6,
    Continue = 7,
    Social = 8,
    Vespa = 18,
    Honda_125,
    Hardford,
    Suzuki_Pareshi,
    VR,
    Pulsar,
    Honda_750,
    CBR,
    Honda_1000,
    Suzuki_gsx_r,
    Harley_N,
    Kawasaki_Vulcan,
    Kawasaki_Ninja,
    ThreeWheel_rod,
    Futuristic,
    Harley_VRod,
    Yamaha_SR500,
    Color_1,
    Color_2,
    Color_3,
    Color_4,
    Color_5,
    Color_6,
    Character_Thief,
    Character_Boy,
    Character_Morini,
    Character_Swat,
    Character_CatWoman,
    Character_Neo,
    Weapon,
    Starter,
    Quest
  };

  static inline const std::string LastPlayedTimeKey = "LastPlayedTimeKey";
  // Game seconds between two saves of the played time, counted in frames.
  static constexpr int kPlayedTimeSaveFrames = 18000;

  float LastPlayedTime = 0.f;
  bool remoteConfigTest = false;

  // The names the SDK receives; a value outside an enumeration gives its number as text.
  static std::string Name(GameModes v);
  static std::string Name(ControlMode v);
  static std::string Name(DeathMode v);
  static std::string Name(Progression v);
  static std::string Name(envType v);
  static std::string Name(ResourceItems v);
  static std::string Name(ResourceID v);

  // Rounds half to even (2.5 -> 2, 3.5 -> 4), as the SDK's numbers are rounded.
  static double RoundHalfToEven(double v);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // ---- design events
  void EventNewUser();
  void EventOpenApp();
  void EventOpenAppDayTime();
  void EventPlayedTime(int minutes);
  void EventPlayingGame(GameModes mode, const std::string& location);
  void EventMultiplayerMotor(const std::string& name);
  void EventMultiplayerLevel(int level);
  void EventTimeTrialRecords(const std::string& location, const std::string& checkpoints);
  void EventUsingControls(ControlMode mode);
  void EventUsingPowerup(const std::string& name, int count);
  void EventPlayingMoto(const std::string& name);
  void EventDeathType(DeathMode mode);
  void EventDeathAccidentReason(const std::string& name);
  void EventBuyingMoto(const std::string& name);
  void EventUnlockingMoto(const std::string& name);
  void EventCustomizeMoto(const std::string& name, const std::string& index);
  void EventUpgradeMoto(const std::string& name, const std::string& index);
  void EventBuyingCharacter(const std::string& name);
  void EventCustomizeCharacter(const std::string& name);
  void EventBuyingWeapon(const std::string& name);
  void EventOpeningPage(const std::string& page);
  void EventOpenZelvarGames(const std::string& name);
  void EventDailyQuest(const std::string& name);
  void EventOpenShop(const std::string& direction);
  void EventAdwellRequestState();
  void EventAdwellPlayerType(const std::string& purpose);
  void EventAdwellSuccess();
  void EventAdwellSuccessType(const std::string& kind);
  void EventAdwellPlayed();
  void EventAdwellCanceled();

  // ---- progression
  void ProgressLevelsStart(const std::string& chapter, const std::string& level);
  void ProgressLevelsComplete(const std::string& chapter, const std::string& level, int rank);
  void ProgressLevelsFail(const std::string& chapter, const std::string& level);
  void ProgressLevelsQuit(const std::string& chapter, const std::string& level);

  // ---- resources (coins)
  void ResourceCoinSource(float amount, const std::string& itemType, const std::string& itemId);
  void ResourceCoinSink(float amount, const std::string& itemType, const std::string& itemId);
  void ResourceCoinSource(float amount, ResourceItems itemType, ResourceID itemId) {
    ResourceCoinSource(amount, Name(itemType), Name(itemId));
  }

  // ---- dimensions
  // "Level_" and the experience level, at most "Level_20".
  void NewDimension01();
  void NewDimension02();

  // The played time: report it (in minutes, steps of 5) and start counting again.
  void SetPlayedTime(float seconds);
  // Keeps the game time since start as the played time.
  void SavePlayedTime();

  template <class V>
  void Fields(V& v) {
    v("LastPlayedTime", LastPlayedTime);
  }

 private:
  platform::Routine StartRoutine();
  static void FillDataHooks();
};

}  // namespace game

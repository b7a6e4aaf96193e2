#pragma once
// The run manager: opens every run by game type, resets and starts it (`Init`), streams
// the world past the bike each frame, keeps the live road pieces, counts what happens in
// the run, ends it (`GameOver`) with at most one continue offer, credits the coins,
// writes the records and tears the run down (`ClearGame`). Almost every other part of
// the game reads its run state. One per game scene.
//
// The class is large, so its code lives in three files: Manager.cpp (start-up, openers,
// Init), ManagerFrame.cpp (frame loop, road pieces, counters) and ManagerEnd.cpp (the end
// of a run).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/LevelManager.h"
#include "foundation/data/WeatherData.h"
#include "foundation/utility/SceneSingleton.h"
#include "gameplay/run/DailyQuest.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Bloom.h"

namespace platform {
class WorldBendController;
class Material;
class Texture2D;
}  // namespace platform

namespace game {

class PlayerManager;
class VehicleVisualSettingController;
class RoadPackController;
class RampController;
class GameTimeTrial;
class GameRaceGroup;
class GameMultiplayerGroup;

class Manager : public SceneSingleton<Manager> {
 public:
  enum class GameType : int { TimeTrial = 0, Race = 1, Multiplayer = 2, MultiplayerMatchMaking = 3 };
  using Quest = ::game::Quest;

  // ---------------------------------------------------------------- statics
  using SceneSingleton<Manager>::instance;  // this manager (set when it wakes)
  // The world-bending controller found when the manager woke.
  static inline platform::Ref<platform::WorldBendController> curve;
  // An online race or its matchmaking is on.
  static inline bool MultiPlayerMode = false;
  // The online match may run (gates the frame loop while MultiPlayerMode is on).
  static inline bool MultiPlayerGameReady = false;
  static inline int MultiplayerRandomSeed = 0;
  static int GetMultiplayerRandomSeed() { return MultiplayerRandomSeed; }
  static void SetMultiplayerRandomSeed(int seed) { MultiplayerRandomSeed = seed; }
  // First-person camera wanted; every run opener clears it.
  static inline bool FpsMode = false;
  static inline float slowValue = 1.f;

  static constexpr float conversionFactor = 2.5f;
  static constexpr float genralModifySpeedFactor = 0.6f;
  static constexpr float baseSpeed = 120.f;
  static constexpr float HIGHESTSPEED = 250.f;
  static constexpr float lengthFactor = 1.f;
  static constexpr float widthFactor = 3.f;
  static constexpr int FirstroadsTimeTrial = 1;
  static constexpr int FirstroadsRace = 1;

  // The settings record's LevelMode: races run the campaign.
  static bool MissionsLevelMode();

  // ---------------------------------------------------------------- run state
  GameType gameMode = GameType::TimeTrial;
  bool isBot = false;
  bool gameStart = false;
  bool finishedGame = true;  // the run is over, or not yet started
  bool isfastplayingIntro = false;
  platform::Ref<platform::Transform> root;  // world root: every road piece, car and effect is its child
  platform::Ref<PlayerManager> player;
  platform::Ref<VehicleVisualSettingController> motorVisual;
  float gameTime = 0.f;  // scaled seconds of play
  float initialDifficulty = 10.f;
  float distance = 0.f;
  int GameDistanceScore = 0;
  int selectEnvType = 0;  // analytics environment: City 0, Desert 1, Mountain 2, GrassLand 3
  int RaceProgression = 0;
  int RaceResourceItem = 0;
  int RaceResourceID = 0;
  bool GyroController = false;
  bool SimpleController = false;
  bool ButtonController = false;
  platform::Ref<GameTimeTrial> TimeTrialGame;
  platform::Ref<GameRaceGroup> RaceGame;
  platform::Ref<GameMultiplayerGroup> MultiPlayerGame;
  bool racHasContinue = true;
  int raceIndex = 0;
  int timetrialRoundPlayed = 0;
  int raceRoundPlayed = 0;
  int comboFail = 0;
  int CollectItemCounter = 0;
  int CollectedItem = 0;
  bool TimeTrialNewRecord = false;
  Level CurrentRaceSenario;
  platform::Ref<platform::GameObject> MatchMakingRoom;
  bool highQualityDevice = false;
  std::string motorName;
  WeatherProperty weatherProperty;
  bool hasWeatherProperty = false;  // weatherProperty is "none" after ClearGame
  Quest DailyQuest;                 // today's daily quest (the table is authored)

  // Per-run counters.
  int earnedCoins = 0;
  int comboMovemments = 0;
  int acrobaticMovements = 0;
  int jumpCount = 0;
  int destroyedItem = 0;
  int killEnemyCount = 0;
  int overTake = 0;
  int brakeCounter = 0;
  int wheele = 0;
  int passedCheckpoint = 0;
  int nowScore = 0;

  // ---------------------------------------------------------------- frame loop, road
  platform::AnimationCurve difficultyCurve = platform::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  float maxDifficultyTime = 20.f;  // minutes
  float difficaultyShowEditor = 0.f;
  float minSpeed = 0.f, maxSpeed = 0.f;
  std::vector<platform::Ref<RoadPackController>> listOfRoadpack;  // oldest first
  platform::Ref<RoadPackController> currentPlayingRoadPack;
  platform::Ref<RampController> currentPlayingRamp;
  float killPoint = -100.f;
  float spawnPoint = 200.f;
  platform::Vector3 previousRoadPackParam{12.f, 0.f, 0.f};  // width, offset, height above floor
  float sideMoveLimit = 5.4f;
  float sideMoveOffset = 0.f;
  std::vector<platform::Ref<platform::GameObject>> CarsObstacles;
  std::vector<platform::Ref<platform::Transform>> existFuelList;
  float lastFuelPos = 0.f;
  float lastSegmentTime = 0.f;
  platform::Ref<platform::Transform> lastNitroInitiated;
  platform::Ref<platform::Transform> lastShieldInitiated;
  bool InitEnemy = true;
  platform::Prefab helicoopterPrefab;
  // The live helicopter (its EnemyHelicoopterController flies it).
  platform::Ref<platform::GameObject> enemyHelicoopter;
  bool helicoopterActivated = false;
  float nitroBaseGap = 150.f;
  float shieldBaseGap = 100.f;
  float newRoadWidth = 12.f;
  float roadLaneWidth = 3.f;
  float fuelDistanceMin = 3.f;

  // Road bend (ManagerEffects.cpp). X bends climb and dip, Y bends turn sideways.
  platform::Ref<platform::WorldBendController> bentWorldController;  // authored; else `curve`
  platform::Vector2 minMaxYRotation{0.f, 0.f};
  platform::Vector2 minMaxXRotation{0.f, 0.f};
  platform::Vector2 changeRoadRotationRate{8.f, 8.f};
  float lastYRotate = 0.f, lastXRotate = 0.f;
  int curveTypeIndexrY = 0, curveTypeIndexrX = 0;
  float changeRotationLerpSpeed = 0.1f;
  float curveChangeRate = 8.f;
  bool canChangeRoadRotation = true;
  float lastChangeRoadCurvedTime = 0.f;

  // Weather, bloom and fireworks (ManagerEffects.cpp).
  // A material that swaps its main texture in the Matrix weather; authored as resource
  // paths, loaded on first use.
  struct MatrialMatrix {
    std::string materialPath, normalTexturePath, matrixTexturePath;
    std::shared_ptr<platform::Material> material;
    std::shared_ptr<platform::Texture2D> normalTexture, matrixTexture;
    template <class V>
    void Fields(V& v) {
      v("material", materialPath);
      v("normalTexture", normalTexturePath);
      v("matrixTexture", matrixTexturePath);
    }
  };
  WeatherEnum currentWeather = WeatherEnum::Garage;
  WeatherEnum cachedWheather = WeatherEnum::Garage;
  bool isMatrix = false;
  std::vector<MatrialMatrix> matrixMaterial;
  platform::BloomSettings fireworkSetting;
  static inline std::shared_ptr<platform::BloomSettings> glintTemp;     // "GlinT Temp"
  static inline std::shared_ptr<platform::BloomSettings> glintCurrent;  // live record last copied
  platform::Prefab EndRaceFireWorks;
  platform::Prefab RampFireWorks;
  platform::Ref<platform::GameObject> fireWorkObject;

  // Authored references.
  std::vector<platform::Prefab> matchMakingRoomPrefabs;  // the first is used
  platform::Ref<platform::GameObject> SplashRoot;
  std::string videoZoneIdCafeBazaar;
  std::string videoZoneIdMyket;

  // ---------------------------------------------------------------- lifecycle (Manager.cpp)
  void Awake() override;
  void Start() override;
  void Update() override;

  void OpenGame();
  void OpenGameTimeTrial();
  void OpenGameRaceGroup();
  void OpenGameRaceSenario();
  void OpenGameMultiplayer();
  void OpenMultiplayerMatchMaking();
  void Init();
  std::string videoZoneId() const;
  void AnalyticRaceMatchType();
  void AnalyticRaceID(int location);
  void GameMusic();
  void LoadMatchMakingRoom();
  void LoadPlayerInfoFromDataBase();

  // ---------------------------------------------------------------- frame loop (ManagerFrame.cpp)
  float gameVisualSpeed() const;
  // The running manager's gameVisualSpeed, 0 without one (for the road's objects).
  static float VisualSpeedNow() {
    const Manager* m = Instance();
    return m ? m->gameVisualSpeed() : 0.f;
  }
  float getRealSpeed() const;
  float getRealSpeedPercent() const;
  float geVisualSpeedPercent() const;
  float getMaxSpeedPercent() const;
  float getRealPlayerMaxSpeed() const;
  float nitroBaseGapGapDistance() const;
  float shieldBaseGapDistance() const;
  int nitroState() const;
  float gameDifficulty() const;

  void Spawn(const platform::Prefab& piece);
  float GetANewPos() const;
  RoadPackController* GetCurrentPlayingRoadPack();
  RoadPackController* GetCurrentPlayingRoadPack(const platform::Vector3& position);
  // The piece at a position, leaving the piece the bike is on untouched.
  RoadPackController* FindRoadPackAt(const platform::Vector3& position) const;
  platform::Vector3 GetPreviousPlayingRoadPack() const { return previousRoadPackParam; }
  void SetPlayerLimited(float width, float offset);
  void SetPlayerLimited(RoadPackController* piece = nullptr);
  bool CheckInTheRoad(const platform::Vector3& position) const;
  void AdCarObstacleList(platform::GameObject* car);
  void AddNewFuel(platform::Transform* pickUp);
  void FuelListCheck();
  void FuelListClear();
  bool CheckCanAddHeli() const;
  bool InitHelicoopter(float ai, float existTime, float bombingDuration, float bombingRate);
  void HelicoopterExitCommand();

  void InGameCoinProcces(int count);
  void EarnedCoins(int count);
  void InGameKillEnemy();
  void DestroyedItem(int value, const std::string& name);
  void AcrobaticsMovement(bool jump);
  void JumpCount();
  void ComboMovementer();
  void OverTake();
  void BrakePowerupCounter();
  void WheelePowerupCounter();
  void PassedCheckpoint();
  void GameTimeTrialDistanceScore();
  void HealthMonitor(float hitPoints);
  void ChangeCameraButton();
  static double Truncate(double value, int digits);

  // ---------------------------------------------------------------- effects (ManagerEffects.cpp)
  void ChangeRoadCurve();
  static void ResetBentWorld();
  void SetWeather(WeatherEnum weather, bool cache);
  void ResetWeather();
  void SetMatrixState(WeatherEnum weather);
  void SetMatrixMaterials(bool matrix);
  void CreateGlintTemp();
  void SetGlintTemp(const std::shared_ptr<platform::BloomSettings>& settings);
  void ResetGlint();
  void SlowMoation(float startDelay, float holdTime, float scale, bool resetCamera);
  void FireWorksRamp();
  void FireWorksEndRace(platform::Transform* parent, const platform::Vector3& position);
  void DestroyEndFirework();
  void StopFireworkLoop();
  // The bloom record the camera uses for a preset: one per preset, made on first use.
  std::shared_ptr<platform::BloomSettings> WeatherBloom(size_t presetIndex);
  platform::WorldBendController* BendController() const;
  // A slow motion is easing, holding or waiting out its start delay.
  bool SlowMotionRunning() const;

  // ---------------------------------------------------------------- end of a run (ManagerEnd.cpp)
  void GameOver(int rank, int raceReward);
  void Continue();
  void SetStatis(int rank, int reward, bool success);
  void ClearGame();
  void QuiteGame();
  void RetryGame();
  void NextGameRace();
  platform::Routine RestartGame();
  void PauseGame(bool pause);
  void SpendOrRecieveMoney(int value);
  void GameRaceGroupDistanceScore(int rank);
  void ResetStatistics();
  int GetCurrentRaceMoney() const;

  template <class V>
  void Fields(V& v) {
    v("root", root);
    v("player", player);
    v("motorVisual", motorVisual);
    v("difficultyCurve", difficultyCurve);
    v("maxDifficultyTime", maxDifficultyTime);
    v("nitroBaseGap", nitroBaseGap);
    v("shieldBaseGap", shieldBaseGap);
    v("spawnPoint", spawnPoint);
    v("killPoint", killPoint);
    v("changeRotationLerpSpeed", changeRotationLerpSpeed);
    v("bentWorldController", bentWorldController);
    v("minMaxYRotation", minMaxYRotation);
    v("minMaxXRotation", minMaxXRotation);
    v("changeRoadRotationRate", changeRoadRotationRate);
    v("matrixMaterial", matrixMaterial);
    v("fireworkSetting", fireworkSetting);
    v("EndRaceFireWorks", EndRaceFireWorks);
    v("RampFireWorks", RampFireWorks);
    v("InitEnemy", InitEnemy);
    v("helicoopterPrefab", helicoopterPrefab);
    v("matchMakingRoomPrefabs", matchMakingRoomPrefabs);
    v("SplashRoot", SplashRoot);
    v("videoZoneIdCafeBazaar", videoZoneIdCafeBazaar);
    v("videoZoneIdMyket", videoZoneIdMyket);
    v("DailyQuest", DailyQuest);
  }

 private:
  platform::Routine StartUp();
  platform::Routine GameOverWaitContinue(float delay);
  platform::Routine GameOverWait(int rank, int raceReward, float delay);
  platform::Routine PauseGuard();
  void DistanceProcces();
  void RoadKillOrSpawnProcces();
  bool StartRace(GameRaceGroup* controller);

  platform::Routine ChangeYRotationProcces(float yTarget, float xTarget);
  platform::Routine SlowMoationProcces(float startDelay, float holdTime, float scale, bool resetCamera,
                                       int episode);
  platform::Routine SlowMoationGuard(int episode);
  platform::Routine FireWorksRampProcces();

  bool roadRunOpened_ = false;  // the last Init laid a road (not the waiting room)
  platform::RoutineHandle bendRoutine_;
  platform::RoutineHandle slowRoutine_;
  platform::RoutineHandle fireworkRoutine_;
  int slowEpisode_ = 0;  // numbers each slow motion, so a guard ends only its own
  std::vector<std::shared_ptr<platform::BloomSettings>> weatherBloom_;
  platform::RoutineHandle pauseGuard_;
  bool loggedNoHelicopter_ = false;
};

}  // namespace game

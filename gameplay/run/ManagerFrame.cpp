// The frame loop: world scroll, distance and difficulty, road pieces, side limits, the
// helicopter's entry and the in-run counters.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/data/DatabaseManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/hazards/EnemyHelicoopterController.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/match/MatchController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "services/notifications/PushNotifications.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"
#include "ui/popups/StatisticPopUp.h"

namespace game {

using platform::GameObject;
using platform::Time;
using platform::Vector3;

namespace {

// True on frames whose number divides by n, so 15 gives frames 15, 30 and 45. All callers with the
// same n share the same frames, and n must not be zero.
bool EveryNthFrame(int n) {
  return Time::frameCount() % n == 0;
}

// A text of the store with a count: "{0}" in the text takes the count, else it follows.
void ShowFeedback(const std::string& text, int slot) {
  if (FeedbackPopUp* feedback = FeedbackPopUp::Instance()) feedback->ShowHudFX(text, slot);
}

// Only the first placeholder is replaced, and the 3 is its length. With a count of 12, "Coins:
// {0}!" becomes "Coins: 12!" and a plain "Coins" becomes "Coins 12".
std::string WithCount(const std::string& key, int count) {
  std::string text = UIHelper::TextOf(key);
  const std::string n = std::to_string(count);
  const size_t at = text.find("{0}");
  if (at != std::string::npos) return text.replace(at, 3, n);
  return text + " " + n;
}

}  // namespace

// ---------------------------------------------------------------- speed values

float Manager::gameVisualSpeed() const {
  // Without a rider the speed is zero, which also brings the world scroll in Update to a stop.
  return player ? player->gameSpeed : 0.f;
}

// Turns the shown speed into the world units per second that Update scrolls by.
float Manager::getRealSpeed() const {
  return gameVisualSpeed() / conversionFactor * genralModifySpeedFactor;
}

// A fraction rather than a value up to 100: it is 1 at HIGHESTSPEED and is not clamped above that.
float Manager::getRealSpeedPercent() const {
  return getRealSpeed() / HIGHESTSPEED;
}

float Manager::geVisualSpeedPercent() const {
  return gameVisualSpeed() / HIGHESTSPEED;
}

float Manager::getMaxSpeedPercent() const {
  return player ? player->palyerSpeedMaxConst / HIGHESTSPEED : 0.f;
}

// Reads the chosen vehicle from the player's data and not the bike in the run, so it also works
// before a rider exists. It gives zero when there is no database or no current vehicle.
float Manager::getRealPlayerMaxSpeed() const {
  DatabaseManager* db = DatabaseManager::Instance();
  const auto* item = db ? db->VehiclesProfile.Current() : nullptr;
  return item ? item->Speed() / conversionFactor * genralModifySpeedFactor : 0.f;
}

float Manager::nitroBaseGapGapDistance() const {
  return nitroBaseGap * (getMaxSpeedPercent() * 0.7f + 1.f);
}

float Manager::shieldBaseGapDistance() const {
  return shieldBaseGap * (getMaxSpeedPercent() * 0.7f + 1.f);
}

// No rider reads the same as state 0.
int Manager::nitroState() const {
  return player ? static_cast<int>(player->nitroState) : 0;
}

float Manager::gameDifficulty() const {
  if (MultiPlayerMode) return initialDifficulty;  // the server's value
  // A curve time of zero minutes or less puts the run at the curve's end.
  const float span = maxDifficultyTime * 60.f;
  // With a maxDifficultyTime of 5 the span is 300 seconds, so 150 seconds of play read the curve
  // at 0.5. If the curve gives 0.4 there, a starting difficulty of 10 becomes 50.
  const float t = span > 0.f ? gameTime / span : 1.f;
  return initialDifficulty + difficultyCurve.Evaluate(t) * 100.f;
}

// Cuts digits off towards zero and does not round: 2.3456 with three digits gives 2.345, and
// -2.3456 gives -2.345.
double Manager::Truncate(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::trunc(value * scale) / scale;
}

// ---------------------------------------------------------------- frame loop

void Manager::Update() {
  // Online play and a race against a bot stand still until the match is ready. Escape is read
  // before that return, because matchmaking is left while the match is still not ready.
  if (MultiPlayerMode || (gameMode == GameType::Race && isBot)) {
    if (gameMode == GameType::MultiplayerMatchMaking &&
        platform::Input::GetKeyUp(platform::KeyCode::Escape)) {
      if (UDPServerController* match = UDPServerController::instance.get()) match->BackOutOfMatchMaking();
    }
    if (!MultiPlayerGameReady) return;
  }

  difficaultyShowEditor = gameDifficulty();

  // The bike does not travel along the road; the world comes towards it along negative z. At a
  // real speed of 30 a frame of 0.02 seconds moves the root by 0.6. This stands before the
  // finishedGame test, so the road keeps rolling after the end for as long as the rider has speed.
  if (root)
    root->set_position(root->position() + Vector3(0.f, 0.f, -1.f) * (getRealSpeed() * Time::deltaTime()));

  if (finishedGame) return;

  // Runs before the time is advanced, so the distance is worked out from the game time up to the
  // previous frame.
  DistanceProcces();
  gameTime += Time::deltaTime();

  // Time and distance count even without road pieces, but the steps below need at least one.
  if (listOfRoadpack.empty()) return;

  if (canChangeRoadRotation && Time::time() > lastChangeRoadCurvedTime + curveChangeRate) ChangeRoadCurve();

  RoadKillOrSpawnProcces();

  if (EveryNthFrame(15)) FuelListCheck();

  // The splash stays until a frame of a running game has road pieces and the UI exists, so it
  // covers the loading before that.
  if (SplashRoot && UIManager::Instance()) platform::Destroy(SplashRoot.get());
}

// The distance is worked out afresh each frame and not added up. It is the mean of the lowest and
// highest speed so far, times the minutes played, divided by ten: 40 and 120 after 90 seconds give
// 80 * 1.5 / 10, or 12. A new lowest or highest speed therefore shifts the whole distance at once.
void Manager::DistanceProcces() {
  if (finishedGame) return;
  const float speed = gameVisualSpeed();
  minSpeed = std::min(minSpeed, speed);
  maxSpeed = std::max(maxSpeed, speed);
  distance = static_cast<float>(Truncate(
      (static_cast<double>(minSpeed) + maxSpeed) * 0.5 * (static_cast<double>(gameTime) / 60.0) / 10.0, 3));

  // The distance above is kept current on every frame; the record test and the HUD are refreshed
  // only on every fifteenth.
  if (!EveryNthFrame(15)) return;
  if (gameMode == GameType::TimeTrial && TimeTrialGame && TimeTrialGame->gameMode) {
    // The distance test comes first so the run's one new-record answer is not spent on a
    // distance too short to show.
    if (distance > 2.f && TimeTrialGame->gameMode->SetRecordDistance(distance)) {
      ShowFeedback(UIHelper::TextOf("hudComboNewRecord"), 5);
      if (HUDPage* hud = HUDPage::Instance()) hud->NewRecord();
      TimeTrialNewRecord = true;
      DatabaseManager* db = DatabaseManager::Instance();
      // Only a database that marks the player as new holds the notification back; with no database
      // it is still sent.
      if (!db || !db->newUser)
        if (PushNotifications* push = PushNotifications::Instance())
          push->SendNotification(PushNotifications::NotificationGroup::TimeTrial, "");
    }
  }
  if (HUDPage* hud = HUDPage::Instance()) {
    hud->set_Distance(distance);
    hud->set_Speed(static_cast<int>(speed));
    // Both steps cut the fraction off, so a difficulty of 47.9 is shown as 4.
    hud->set_Difficulty(static_cast<int>(gameDifficulty()) / 10);
    hud->set_GameTime(static_cast<int>(gameTime));
  }
}

// ---------------------------------------------------------------- road pieces

float Manager::GetANewPos() const {
  // Gives the z where the road ends: a last piece centred at 100 with a length of 40 ends at 120.
  // Only the last entry is looked at, and an empty list or a lost last piece gives zero.
  for (auto it = listOfRoadpack.rbegin(); it != listOfRoadpack.rend(); ++it) {
    if (RoadPackController* last = it->get()) return last->transform()->position().z + last->length * 0.5f;
    break;
  }
  return 0.f;
}

void Manager::Spawn(const platform::Prefab& piece) {
  if (piece.empty()) return;
  // The length comes from the template because the position has to be known before the piece is
  // created. Pieces are placed by their centre, so one of length 60 after a road end at 120 goes
  // to 150.
  const RoadPackTemplateInfo& info = RoadTemplateCache::RoadPack(piece);
  const float z = GetANewPos() + info.length * 0.5f;
  // As a child of the root the piece scrolls along with the rest of the world.
  GameObject* go = platform::Resources::Instantiate(
      piece.path, Vector3(0.f, 0.f, z), platform::Quaternion(1, 0, 0, 0), root ? root.get() : nullptr);
  if (!go) return;
  RoadPackController* controller = go->GetComponent<RoadPackController>();
  if (!controller) {
    platform::LogLine(platform::LogLevel::Error, "Manager: road piece \"", piece.path,
                      "\" has no RoadPackController");
    platform::Destroy(go);
    return;
  }
  // Appending keeps the list in road order, which GetANewPos and RoadKillOrSpawnProcces rely on
  // when they take the front as the oldest piece and the back as the farthest.
  listOfRoadpack.emplace_back(controller);
}

// Removes at most one piece and asks for at most one in each pass, every fifth frame, so the work
// is spread over time.
void Manager::RoadKillOrSpawnProcces() {
  if (!EveryNthFrame(5)) return;
  if (listOfRoadpack.empty() || !listOfRoadpack.front()) return;
  RoadPackController* first = listOfRoadpack.front().get();
  // An online race keeps its pieces; its route comes from the route routine, and here too
  // whenever the bike has come near the end of it, so a fast rider never outruns the road.
  if (gameMode != GameType::Multiplayer && first->transform()->position().z < killPoint &&
      first->CheckCarsPassed()) {
    platform::Destroy(first->gameObject());
    listOfRoadpack.erase(listOfRoadpack.begin());
  }
  // The erase above may have taken the last piece, and back() on an empty list is not allowed.
  if (listOfRoadpack.empty()) return;
  RoadPackController* last = listOfRoadpack.back().get();
  if (last && last->transform()->position().z < spawnPoint) {
    if (RoadPackManager* road = RoadPackManager::Instance()) road->GetRoadPack(false, true);
  }
}

// Looks for the piece whose length covers the position and, where pieces overlap, the one with the
// nearest centre. If none covers it, the last live piece is the answer, so null comes back only
// when no live piece is left.
RoadPackController* Manager::FindRoadPackAt(const Vector3& position) const {
  RoadPackController* best = nullptr;
  for (auto it = listOfRoadpack.rbegin(); it != listOfRoadpack.rend(); ++it) {
    if ((best = it->get())) break;
  }
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& ref : listOfRoadpack) {
    RoadPackController* piece = ref.get();
    if (!piece) continue;
    const float d = std::abs(piece->transform()->position().z - position.z);
    // The strict test on bestDistance lets the earlier piece win a tie. With centres at 0 and 40
    // and lengths of 40, z 20 lies on both edges and gives the first piece.
    if (d <= piece->length * 0.5f && d < bestDistance) {
      best = piece;
      bestDistance = d;
    }
  }
  return best;
}

RoadPackController* Manager::GetCurrentPlayingRoadPack(const Vector3& position) {
  // A lookup for anyone's position: the piece the bike is on stays as it is.
  if (gameMode == GameType::MultiplayerMatchMaking) return nullptr;
  return FindRoadPackAt(position);
}

// Looks the piece up once and then keeps it; it does not follow the bike by itself. The answer
// changes when SetPlayerLimited chooses another piece or when the reference becomes empty, as
// after ClearGame.
RoadPackController* Manager::GetCurrentPlayingRoadPack() {
  if (currentPlayingRoadPack) return currentPlayingRoadPack.get();
  if (gameMode == GameType::MultiplayerMatchMaking || !player) return nullptr;
  currentPlayingRoadPack.Reset(FindRoadPackAt(player->transform()->position()));
  return currentPlayingRoadPack.get();
}

// Takes the width directly as the reach to each side of the offset, without halving it or allowing
// for the bike, and leaves the current piece unchanged.
void Manager::SetPlayerLimited(float width, float offset) {
  sideMoveLimit = width;
  sideMoveOffset = offset;
}

// Null means the piece the bike is on; if there is none, the old limits stay.
void Manager::SetPlayerLimited(RoadPackController* piece) {
  RoadPackController* chosen = piece;
  if (!chosen) chosen = GetCurrentPlayingRoadPack();
  if (!chosen) return;
  currentPlayingRoadPack.Reset(chosen);
  // Holds the chosen piece's own width, offset and height, packed as x, y and z.
  previousRoadPackParam = Vector3(chosen->width, chosen->offset, chosen->heightFromFloor);
  const float bikeWidth = player ? player->playerWidth : 0.f;
  // Half the road less half the bike, so the bike's edge and not its centre stops at the border. A
  // width of 12 and a bike of 2 give 5; with an offset of 1 the centre may go from -4 to 6.
  sideMoveLimit = (chosen->width - bikeWidth) * 0.5f;
  sideMoveOffset = chosen->offset;
}

bool Manager::CheckInTheRoad(const Vector3& position) const {
  // The border itself counts as off the road: with an offset of 1 and a limit of 5, x 5.9 is
  // inside and x 6 is not.
  return std::abs(position.x - sideMoveOffset) < sideMoveLimit;
}

void Manager::AdCarObstacleList(GameObject* car) {
  if (!car) return;
  for (auto& slot : CarsObstacles) {
    // Slots of cars that are gone or about to go are used again, so the list grows only when every
    // slot holds a live car. Its order is therefore not the order in which cars were added.
    if (!slot || slot->destroyRequested()) {
      slot.Reset(car);
      return;
    }
  }
  CarsObstacles.emplace_back(car);
}

void Manager::AddNewFuel(platform::Transform* pickUp) {
  existFuelList.emplace_back(pickUp);
  // Remembers the run distance at which the latest fuel was added.
  lastFuelPos = distance;
}

void Manager::FuelListCheck() {
  // Goes backwards so an erase does not move entries still to be visited; the decrement inside the
  // test also copes with an empty list. Fuel with a z below zero is only dropped from the list
  // here, not destroyed.
  for (size_t i = existFuelList.size(); i-- > 0;) {
    platform::Transform* fuel = existFuelList[i].get();
    if (!fuel || fuel->position().z < 0.f) existFuelList.erase(existFuelList.begin() + static_cast<long>(i));
  }
}

void Manager::FuelListClear() {
  existFuelList.clear();
}

// ---------------------------------------------------------------- helicopter

bool Manager::CheckCanAddHeli() const {
  for (const auto& ref : listOfRoadpack) {
    if (RoadPackController* piece = ref.get())
      if (piece->gameObject()->name.find("Tunnle") != std::string::npos) return false;
  }
  return true;
}

// Returns true only when a helicopter has really been placed. One at a time is allowed, and every
// refusal leaves the state as it was, so the caller may ask again.
bool Manager::InitHelicoopter(float ai, float existTime, float bombingDuration, float bombingRate) {
  if (enemyHelicoopter || !CheckCanAddHeli()) return false;
  if (helicoopterPrefab.empty()) {
    // A game scene without a helicopter: the mode's requests are refused.
    if (!loggedNoHelicopter_) platform::Log::Info("Manager: no helicopter template; helicopters are refused");
    loggedNoHelicopter_ = true;
    return false;
  }
  // The start point is 4 to the side, 6 above and 10 behind the bike, or the same offset from the
  // origin when there is no rider.
  const Vector3 at = (player ? player->transform()->position() : Vector3(0.f)) + Vector3(4.f, 6.f, -10.f);
  GameObject* heli =
      platform::Resources::Instantiate(helicoopterPrefab.path, at, platform::Quaternion(1, 0, 0, 0));
  if (!heli) return false;
  if (auto* controller = heli->GetComponent<EnemyHelicoopterController>()) {
    controller->Setup(ai, existTime, bombingDuration, bombingRate);
  } else {
    platform::Log::Error("Manager: helicopter template '" + helicoopterPrefab.path +
                         "' has no EnemyHelicoopterController; refused");
    platform::Destroy(heli);
    return false;
  }
  // Stored only after the controller has been found and set up, so a broken template never blocks
  // later requests.
  enemyHelicoopter.Reset(heli);
  helicoopterActivated = true;
  return true;
}

// Only tells the helicopter to leave. The reference stays set, so a new one is refused until the
// object is gone or ClearGame empties it.
void Manager::HelicoopterExitCommand() {
  if (!enemyHelicoopter) return;
  if (auto* controller = enemyHelicoopter->GetComponent<EnemyHelicoopterController>())
    controller->ForceExit();
}

// ---------------------------------------------------------------- in-run counters

void Manager::InGameCoinProcces(int count) {
  earnedCoins += count;
  ShowFeedback(WithCount("hudComboCoin", earnedCoins), 4);
}

// Adds to the same total as InGameCoinProcces but shows nothing.
void Manager::EarnedCoins(int count) {
  earnedCoins += count;
}

void Manager::InGameKillEnemy() {
  killEnemyCount += 1;
  ShowFeedback(WithCount("hudKillEnemy", killEnemyCount), 6);
  DailyQuest.CheckQuestDone(Quest::QuesTypes::KillEnemy);
}

// The name tests are independent of one another, so an object whose name holds both "Traffic" and
// "Truck" counts for both quests.
void Manager::DestroyedItem(int value, const std::string& name) {
  destroyedItem += value;
  ShowFeedback(WithCount("hudComboDestroyMsg", destroyedItem), 3);
  if (name.find("Traffic") != std::string::npos) DailyQuest.CheckQuestDone(Quest::QuesTypes::DestroyCar);
  if (name.find("Truck") != std::string::npos) DailyQuest.CheckQuestDone(Quest::QuesTypes::DestroyTruck);
  if (name.find("Ambulance") != std::string::npos)
    DailyQuest.CheckQuestDone(Quest::QuesTypes::DestroyAmbulance);
}

void Manager::AcrobaticsMovement(bool jump) {
  acrobaticMovements += 1;
  ShowFeedback(WithCount("hudComboStuntMsg", acrobaticMovements), 2);
  // Every stunt is counted and shown, but only a jump sets off the ramp fireworks and counts for
  // the quest.
  if (jump) {
    FireWorksRamp();
    DailyQuest.CheckQuestDone(Quest::QuesTypes::StuntJump);
  }
}

void Manager::JumpCount() {
  jumpCount += 1;
}

void Manager::ComboMovementer() {
  comboMovemments += 1;
}

void Manager::OverTake() {
  overTake += 1;
  ShowFeedback(WithCount("hudComboOvertakeMsg", overTake), 1);
  DailyQuest.CheckQuestDone(Quest::QuesTypes::OverTake);
}

void Manager::BrakePowerupCounter() {
  brakeCounter += 1;
}

void Manager::WheelePowerupCounter() {
  wheele += 1;
}

void Manager::PassedCheckpoint() {
  passedCheckpoint += 1;
}

void Manager::GameTimeTrialDistanceScore() {
  // Fractions are cut off, so a distance of 3.456 scores 34.
  GameDistanceScore = static_cast<int>(distance * 10.f);
  nowScore = GameDistanceScore;
  if (StatisticPopUp* toast = StatisticPopUp::Instance()) {
    StatisticPopUp::StatisticsClass point;
    // The level is the whole tens of the difficulty less one: 35 gives 3 and then 2.
    point.level = static_cast<int>(gameDifficulty() / 10.f) - 1;
    point.distance = distance;
    point.score = GameDistanceScore;
    toast->Show(point);
  }
}

void Manager::HealthMonitor(float hitPoints) {
  // Hit points are taken on a scale of 100 and the HUD gets a fraction, so 75 becomes 0.75.
  if (HUDPage* hud = HUDPage::Instance()) hud->set_Health(hitPoints / 100.f);
}

void Manager::ChangeCameraButton() {
  // The flag is flipped before the camera call, which asks for closeCamera in both states; FpsMode
  // alone tells the two views apart here.
  FpsMode = !FpsMode;
  if (CameraController* cam = CameraController::Instance())
    cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
}

}  // namespace game

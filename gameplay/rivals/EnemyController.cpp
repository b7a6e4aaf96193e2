// A computer rider's life, lanes, speed and motion.
#include "gameplay/rivals/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/run/NameClass.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldBendController.h"

// Drives a computer rider along the road. Each frame a live rider may choose a lane, then gets a
// target speed, eases its real speed towards it and moves forward, and last slides and leans
// towards the lane point; the order matters because each step reads what the one before it left.
// Lanes are indices into a list of x positions rebuilt whenever the road width changes. Most
// distances are measured along the road from the player's bike, positive when the rider is ahead.
// A dead rider skips all this and coasts until it is revived.
NL_REGISTER_COMPONENT(game::EnemyController, "EnemyController");

namespace game {

using platform::Time;
using platform::Vector3;

namespace {

// The bot's name tag: the first record of the remote-rider registry ("player1" without one).
std::string FirstRiderName() {
  const MultiPlayerManager* registry = MultiPlayerManager::Instance.get();
  if (registry && !registry->PlayerControllers.empty())
    if (const MultiplayerPlayersController* first = registry->PlayerControllers.front().second.get())
      return first->UserData.Name;
  return "player1";
}

using platform::math::Clamp01;

}  // namespace

// ---------------------------------------------------------------- accessors

platform::Rng& EnemyController::R() const {
  return rng ? *rng : platform::UnseededRandom::generator();
}

// Without a Health component this is false, so such a rider can't count as dead.
bool EnemyController::dead() const {
  return health && health->dead();
}

bool EnemyController::isBot() const {
  Manager* m = Manager::Instance();
  return m && m->isBot;
}

float EnemyController::nitroPower() {
  const float base = player ? player->nitroDefaultPower : 10.f;
  // The range is drawn on each call, and TargetSpeed calls this every frame under nitro, so the
  // boost flickers: a base of 10 gives 1.25 to 5.
  return isBot() ? base : R().Range(0.125f, 0.5f) * base;
}

float EnemyController::nitroTimeConst() {
  if (isBot()) return player ? player->nitroDefaultDuration : 7.f;
  return static_cast<float>(R().Range(2, 4));
}

float EnemyController::playerRealSpeed() const {
  Manager* m = Manager::Instance();
  return m ? m->getRealSpeed() : 0.f;
}

float EnemyController::playerMaxSpeed() const {
  Manager* m = Manager::Instance();
  return m ? m->getRealPlayerMaxSpeed() : 0.f;
}

float EnemyController::zRotationFromRoad() const {
  platform::WorldBendController* bend = Manager::curve.get();
  // An upper bank limit of zero or less switches the road's lean off. Otherwise a bend of 1 adds 2
  // degrees and a bend of 2 is held at 3.
  if (!bend || !(minMaxBank.y > 0.f)) return 0.f;
  return std::clamp(2.f * bend->horizontalBend(), -3.f, 3.f);
}

// Cuts towards zero instead of rounding: 1.239 with 2 digits gives 1.23, and -1.239 gives -1.23.
float EnemyController::Truncate(float value, int digits) {
  const double f = std::pow(10.0, digits);
  return static_cast<float>(std::trunc(static_cast<double>(value) * f) / f);
}

// Lead over the bike: 20 means 20 units ahead, -20 as much behind. Without a player it falls back
// to the world z.
float EnemyController::Z() const {
  const float z = transform()->position().z;
  return playerTr ? z - playerTr->position().z : z;
}

EnemyController* EnemyController::Of(platform::GameObject* go) {
  return go ? go->GetComponentInParent<EnemyController>(true) : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void EnemyController::Awake() {
  Instance.Reset(this);
  tr.Reset(transform());
  if (PlayerManager* bike = PlayerManager::Instance()) {
    player.Reset(bike);
    playerTr.Reset(bike->transform());
  }
  // Saved before OnEnable puts 50 in its place, because the triangle marker uses the tag's own
  // size.
  if (speedMonitor) name3DMeshSize = speedMonitor->fontSize();
  // Known from the start: a rider hit before its first frame can already fall.
  health.Reset(gameObject()->GetComponent<Health>());
  ResetEnemy();
}

void EnemyController::OnEnable() {
  if (!speedMonitor) return;
  if (!gameRaceGroup) {
    NameClass* names = NameClass::Instance();
    // The 3D text draws glyphs left to right as given, so Persian names are shaped first
    // (Latin names come back unchanged); the shaper's line-end space is not shown.
    std::string tag =
        PersianTextFixHelper::GetStringFixed(names ? names->GetAName() : NameClass::fallbackName, 8);
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    speedMonitor->set_text(tag);
    platform::Color c = speedMonitor->color();
    c.r += R().Range(-0.25f, 0.25f);
    c.g += R().Range(-0.25f, 0.25f);
    c.b += R().Range(-0.25f, 0.25f);
    c.a += 1.f;
    speedMonitor->set_color(c);
    speedMonitor->set_fontSize(50);
  } else if (isBot()) {
    speedMonitor->set_text(FirstRiderName());
    speedMonitor->set_color(platform::Color(0xB0 / 255.f, 0xA8 / 255.f, 0.f, 1.f));
    speedMonitor->set_fontSize(50);
  } else if (!Boss) {
    speedMonitor->set_text("\xE2\x96\xBC");  // a down-pointing triangle over the rider
    speedMonitor->set_color(platform::Color(1.f, 0.f, 0.f, 1.f));
    speedMonitor->set_fontSize(name3DMeshSize);
  }
}

void EnemyController::ResetEnemy() {
  setOffsetHeight = 0.f;
  moveSpeed = 0.f;
  transform()->set_localScale(Vector3(1.f));
  ShowNameTag(true);
}

void EnemyController::ShowNameTag(bool shown) {
  if (speedMonitor) speedMonitor->gameObject()->SetActive(shown);
}

void EnemyController::Start() {
  FirstFrame();
}

void EnemyController::FirstFrame() {
  // Makes the setup run once, whether Start or another caller gets here first.
  if (started_) return;
  started_ = true;
  Manager* manager = Manager::Instance();
  float width = newRoadWidth;
  if (manager)
    if (RoadPackController* piece = manager->GetCurrentPlayingRoadPack()) width = piece->width;
  SetLimitRoadWidth(width, 0.f, 0.f);
  targetId = GetCurrentId();
  if (enemyAnim) enemyAnim->set_enabled(true);
  if (player) enemyAcceleration = player->playerAcceleration;
  randomChangeLaneTimer = Time::time() + 3.f;

  platform::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
  if (!shieldVisualTemplate.empty()) {
    shieldVisualEffect.Reset(platform::Resources::Instantiate(shieldVisualTemplate, first));
    if (shieldVisualEffect) shieldVisualEffect->SetActive(false);
  }
  SetAllowedList();

  health.Reset(gameObject()->GetComponent<Health>());
  if (health) {
    health->type = Boss ? Health::Type::Boss : Health::Type::Enemy;
    // The full value is remembered here because Revive hands it back after a fall.
    initHealth = health->health;
  } else {
    platform::LogLine(platform::LogLevel::Error, "EnemyController '", gameObject()->name,
                      "': no Health on the rider; it cannot be hurt");
  }

  if (Boss) {
    DatabaseManager* db = DatabaseManager::Instance();
    if (audio) {
      const bool mute = db && db->settings.AudioMute;
      audio->set_mute(mute);
      if (!mute) audio->set_volume(1.f);
    }
    int added = 0;
    VelocitySmear* blur = VelocitySmear::Instance();
    for (platform::Renderer* r : gameObject()->GetComponentsInChildren<platform::Renderer>(true)) {
      // The counter goes up as it is tested, so six renderers are added and the seventh ends the
      // loop.
      if (!blur || added++ >= 6) break;
      blur->AddMaskObject(r);
    }
    if (speedMonitor && speedMonitor->transform()->parent())
      bossIconInitScale = speedMonitor->transform()->parent()->localScale().x;
  }

  if (enemyAnim) {
    head.Reset(enemyAnim->transform()->FindDeep("Bip Head"));
    if (head) {
      // The helper starts in the head's own pose, so the first turn has a valid rotation to blend
      // from. Without the bone both references stay empty and HeadTurn does nothing.
      platform::GameObject* target = platform::GameObject::Create("headVirtualTarget", head.get());
      target->transform()->SetPositionAndRotation(head->position(), head->rotation());
      headVirtualTarget.Reset(target->transform());
      lastHeadRotation = head->localRotation();
    }
  }

  // A frame interval from 60 to 119, drawn per rider, so target scans are spread out instead of
  // falling on the same frame.
  hitActionRandomTime = R().Range(60, 120);
  if (auto* projector = gameObject()->GetComponentInChildren<platform::Projector>(true)) {
    shadowObject.Reset(projector->gameObject());
    shadowObject->SetActive(true);
  }
  if (alarmAboutShoot) alarmAboutShoot->SetActive(false);
  skinMesh.Reset(gameObject()->GetComponentInChildren<platform::SkinnedMeshRenderer>(true));
  if (transform()->childCount() > 0) motorPar.Reset(transform()->GetChild(0)->gameObject());
}

void EnemyController::Update() {
  if (isBot() && !Manager::MultiPlayerGameReady) return;
  if (EndGame) return;
  const float dt = Time::deltaTime();

  if (dead()) {
    UpdateDead(dt);
    return;
  }

  // Frozen during a jump, so the front rays keep the height the rider had before leaving the
  // ground.
  if (!jumpingState) lastBodyHeightRayPos = setOffsetHeight + bodyPosHeight;
  if (ArrivalCheck()) FindNextTarget();

  // A rider left up in the air comes down after a while.
  if (transform()->position().y > 0.5f) {
    if (!checkingOnTheAirFlag) {
      checkingOnTheAirFlag = true;
      // The countdown starts on the first frame above 0.5 and is dropped if the rider comes down
      // by itself. After 1.2 s the offset goes to zero, and MoveDirections, which rebuilds y from
      // it, brings the rider down in this same frame.
      checkingOnTheAirTime = 1.2f;
    }
    checkingOnTheAirTime -= dt;
    if (checkingOnTheAirTime <= 0.f) {
      setOffsetHeight = 0.f;
      checkingOnTheAirFlag = false;
    }
  } else {
    checkingOnTheAirFlag = false;
  }

  if (Boss) {
    BossShooting(dt);
    if (Time::frameCount() % 10 == 0 && speedMonitor && speedMonitor->transform()->parent()) {
      const float z = Z();
      // The boss icon grows with distance so it stays readable: normal size under 5 units, 1.5
      // times at 30, and double from 55 on.
      const float s = z < 5.f ? 1.f : std::min((z - 5.f) / 50.f, 1.f) + 1.f;
      speedMonitor->transform()->parent()->set_localScale(Vector3(bossIconInitScale * s));
    }
  }

  TargetSpeed(dt);
  SpeedProcces(dt);
  MoveDirections(dt);
  UpdateShieldAndNitro(dt);

  // The displayed speed: 24 units per second shows as 100. It is set after the motion, so next
  // frame's rays and lane choice work from this frame's value.
  speedVisualPrev = moveSpeed * 2.5f / 0.6f;
  if (TestMode && speedMonitor)
    speedMonitor->set_text(std::to_string(static_cast<int>(speedVisualPrev)) + "Km/h");

  // The check for a positive interval keeps the modulo from dividing by zero.
  if (hitActionRandomTime > 0 && Time::frameCount() % hitActionRandomTime == 0) {
    FindClosestTarget();
    const float z = Z();
    if (shadowObject) shadowObject->SetActive(z >= 0.f && z <= 70.f && !dead());
  }
  if (Time::frameCount() % 30 == 0) UpdateDetail();
}

void EnemyController::UpdateDead(float dt) {
  if (enemyAnim) enemyAnim->SetBool(IsDEAD, true);
  // The body coasts, losing 1% of its speed per frame, which leaves about 37% after 100 frames.
  moveSpeed *= 0.99f;
  transform()->Translate(Vector3(0.f, 0.f, moveSpeed * dt), platform::Space::Self);
  // This runs every frame while the rider is dead, so the flag is what keeps it to one Revive
  // coroutine. The boss gets none and stays down.
  if (!Boss && !reviveStarted_) {
    reviveStarted_ = true;
    StartCoroutine(Revive());
  }
  if (transform()->position().y > 0.6f)
    transform()->Translate(transform()->up() * (-4.f * dt), platform::Space::World);
  if (audio) audio->Stop();
}

void EnemyController::UpdateShieldAndNitro(float dt) {
  if (nitroState) {
    nitroCounter -= dt;
    if (nitroCounter <= 0.f) {
      nitroCounter = 0.f;
      nitroState = false;
      if (CameraController* cam = CameraController::Instance()) cam->CameraNitroShakeFinish();
    }
  }
  if (shield) {
    shieldTimer -= dt;
    if (shieldTimer < 0.f) {
      shield = false;
      if (shieldVisualEffect) shieldVisualEffect->SetActive(false);
    }
  }
}

void EnemyController::UpdateDetail() {
  if (!skinMesh) return;
  const float z = Z();
  // Detail falls with the lead over the bike: beyond 300 units the whole first child is hidden,
  // from 200 to 300 only the skinned rider is, and nearer both show.
  if (z > 300.f) {
    if (motorPar) motorPar->SetActive(false);
  } else if (z > 200.f) {
    if (motorPar) motorPar->SetActive(true);
    skinMesh->set_enabled(false);
  } else {
    if (motorPar) motorPar->SetActive(true);
    skinMesh->set_enabled(true);
  }
}

// ---------------------------------------------------------------- lanes

void EnemyController::SetLimitRoadWidth(float width, float offset, float height) {
  newRoadWidth = width;
  roadOffset = offset;
  SetAllowedList();
  // The old height change must stop first, or two coroutines would pull setOffsetHeight towards
  // different targets.
  StopCoroutine(heightChange_);
  heightChange_ = StartCoroutine(HeightChange(height));
}

platform::Routine EnemyController::HeightChange(float target) {
  while (std::fabs(target - setOffsetHeight) > 0.1f) {
    co_await platform::WaitForEndOfFrame();
    // The climb follows the displayed speed: at 120 it is one unit per second, and a standing
    // rider waits at its height. The last 0.1 is closed in one step after the loop.
    setOffsetHeight =
        platform::math::MoveTowards(setOffsetHeight, target, speedVisualPrev / 120.f * Time::deltaTime());
  }
  setOffsetHeight = target;
}

void EnemyController::SetAllowedList() {
  const float hw = newRoadWidth * 0.5f;
  const int n = static_cast<int>(hw) + 1;
  allowRoadPoints.clear();
  // Lane points lie 1.5 apart, starting 1.5 in from the left edge. A width of 12 gives hw = 6 and
  // n = 7, so x runs from -4.5 to 4.5. Old indices no longer fit the new list, hence the fresh
  // targetId.
  for (int i = 1; i <= n; ++i) allowRoadPoints.push_back(roadOffset - hw + 1.5f * static_cast<float>(i));
  targetId = GetCurrentId();
}

int EnemyController::GetCurrentId() {
  // The nearest point within 1.5 of x: with points 1.5 apart the first one within reach
  // would be the neighbour to the left, and a rider keeping its lane would drift a lane
  // left at every decision.
  const float x = transform()->position().x;
  int found = -1;
  float best = 1.5f;
  for (size_t i = 0; i < allowRoadPoints.size(); ++i) {
    // The 0.01 leans a close call to the left: midway between two points the distances come out as
    // 0.74 and 0.76.
    const float d = std::fabs(allowRoadPoints[i] - x + 0.01f);
    if (d < best) {
      best = d;
      found = static_cast<int>(i);
    }
  }
  // Off every lane, the middle index is returned (3 of 7 points) and currentID keeps its old
  // value. A found lane is stored in currentID, so this call is more than a query.
  if (found < 0) return static_cast<int>(allowRoadPoints.size()) / 2;
  rayFrontLaneStep = 0;
  currentID = found;
  return currentID;
}

bool EnemyController::ArrivalCheck() {
  if (Z() < -10.f) return false;
  // Riders take turns by frame to spread the ray casts: with 5 in the race, number 3 decides on
  // frames 3, 8 and 13.
  const int stride = std::max(1, std::min(allEnemyInRace, 100));
  if (Time::frameCount() % stride != idInRace) return false;
  if (targetId < 0 || targetId >= static_cast<int>(allowRoadPoints.size())) return false;
  const float x = transform()->position().x;
  // A higher AiLevel counts as arrived sooner, so it decides earlier: level 0 must be within 0.3
  // of the point, level 4 within 0.5.
  if (std::fabs(x - allowRoadPoints[static_cast<size_t>(targetId)]) <
      3.f / (10.f - static_cast<float>(AiLevel))) {
    currentID = targetId;
    return true;
  }
  return false;
}

void EnemyController::FindNextTarget() {
  const int n = static_cast<int>(allowRoadPoints.size());
  const float now = Time::time();
  const Vector3 p = transform()->position();
  auto laneExists = [n](int id) { return id >= 0 && id < n; };

  // A lane change for its own sake, one or two lanes wide, held back while the bike is closing in.
  // The side ray covers the width to cross and the front ray tests the new lane. A change sets the
  // next try 2 or 3 s off, a failure 1 s.
  if (now > randomChangeLaneTimer && !closePlayerState) {
    sideStep = R().Range(1, 3);
    const float step = static_cast<float>(sideStep) * 1.5f;
    if (R().value() < 0.5f) {
      const int lane = currentID - sideStep;
      if (RaySideCheck(true, step) && laneExists(lane) &&
          RayFrontCheck(allowRoadPoints[static_cast<size_t>(lane)], p.y, p.z, 0.f)) {
        targetId = lane;
        randomChangeLaneTimer = now + static_cast<float>(R().Range(2, 4));
        return;
      }
    }
    // The right, when the left was not taken.
    const int lane = currentID + sideStep;
    if (RaySideCheck(false, step) && laneExists(lane) &&
        RayFrontCheck(allowRoadPoints[static_cast<size_t>(lane)], p.y, p.z, 0.f)) {
      targetId = lane;
      randomChangeLaneTimer = now + static_cast<float>(R().Range(2, 4));
      return;
    }
    randomChangeLaneTimer = now + 1.f;
  }

  // The offsets are tried in order and the first clear lane wins. If none is clear, targetId stays
  // as it was.
  for (int offset : checkinNewPath) {
    const int lane = currentID + offset;
    if (!laneExists(lane)) continue;
    if (RayFrontCheck(allowRoadPoints[static_cast<size_t>(lane)], p.y, p.z, 0.f)) {
      targetId = lane;
      break;
    }
  }

  // While the count lasts, the rider's own lane overrides the choice above. A count of 2 holds it
  // for three decisions, at 2, 1 and 0.
  if (brakeCount >= 0) {
    brakeCount -= 1;
    targetId = GetCurrentId();
  }
}

bool EnemyController::RaySideCheck(bool left, float distance) {
  const float hw = newRoadWidth * 0.5f;
  const Vector3 p = transform()->position();
  // Keeps half a unit from the edge: on a road 12 wide centred on 0, a rider at 4.5 can't step
  // right by 1.5, as 6 is past 5.5.
  if (left && p.x - distance < roadOffset - (hw - 0.5f)) return false;
  if (!left && p.x + distance > roadOffset + (hw - 0.5f)) return false;
  platform::RaycastHit hit;
  const Vector3 dir = left ? Vector3(-1.f, 0.f, 0.f) : Vector3(1.f, 0.f, 0.f);
  return !platform::Physics::Raycast(p, dir, hit, distance, ~trigger);
}

bool EnemyController::RayFrontCheck(float x, float, float z, float) {
  const float f = speedRayFactor();
  // The ray starts further ahead as speed grows: at a displayed 120 and a factor of 1, three body
  // lengths in front. Its length grows by 4 units per AiLevel.
  const Vector3 origin(x, lastBodyHeightRayPos,
                       z + bodyLength * 2.f * speedVisualPrev / 120.f * f + bodyLength);
  const float length = rayBase * f + 4.f * static_cast<float>(AiLevel);
  Vector3 start = origin;
  // One call tests one line only. Successive clear calls go through the centre, the right half,
  // the centre and the left half of the body; a blocked call leaves the step alone, so the next
  // one tests the same line.
  if (rayFrontWidthStep == 1) start.x += bodyWidth * 0.5f;
  if (rayFrontWidthStep == 3) start.x -= bodyWidth * 0.5f;
  platform::RaycastHit hit;
  const bool blocked = platform::Physics::Raycast(start, Vector3(0.f, 0.f, 1.f), hit, length, ~trigger);
  if (blocked) return false;
  rayFrontWidthStep = rayFrontWidthStep >= 3 ? 0 : rayFrontWidthStep + 1;
  return true;
}

// ---------------------------------------------------------------- speed and motion

void EnemyController::TargetSpeed(float dt) {
  const float max = enemyRealMaxSpeed();
  const float z = Z();
  const float v = playerRealSpeed();
  if (!Boss) {
    targetSpeed = max * R().Range(0.9f, 1.03f);
    if (nitroState) targetSpeed = max + nitroPower();
    const float ai = static_cast<float>(AiLevel);
    if (z < 0.f) {
      // Behind the bike this replaces the nitro speed as well. AiLevel 5 gives 1.05 to 1.1 times
      // the maximum, which helps the rider catch up.
      targetSpeed = max * R().Range(ai / 50.f + 0.95f, ai / 50.f + 1.f);
    } else {
      // seenZone goes on inside seenDistance and off only past EscapeDistance, so between the two
      // it keeps its last value and does not flicker.
      if (z < static_cast<float>(seenDistance)) seenZone = true;
      if (z > static_cast<float>(EscapeDistance) && !isBot()) {
        targetSpeed = max * Clamp01(R().Range(ai / 100.f + 0.5f, 1.f));
        seenZone = false;
      }
    }
    return;
  }

  RoadPackManager* road = RoadPackManager::Instance();
  if (road && road->endGame) {
    const float goal = 1.2f * (player ? player->palyerSpeedMaxConst : 0.f);
    targetSpeed += (goal - targetSpeed) * Clamp01(0.1f * dt);
  } else if (player && player->nitroState) {
    // The bike's speed above its normal maximum, held to 0-30. At 20 a boss within seenDistance
    // eases towards 80% of its own maximum, letting a nitro run gain on it.
    const float c = std::clamp(player->gameSpeed - player->palyerSpeedMaxConst, 0.f, 30.f);
    if (targetSpeed > 0.f) targetSpeed -= Clamp01(z / 100.f) * c * dt;
    if (z < static_cast<float>(seenDistance))
      targetSpeed += (max * (1.f - c / 100.f) - targetSpeed) * Clamp01(dt);
  } else if (bossState == BossState::Rest) {
    // A resting boss lets the bike come near but slows as it does: 80% of its maximum from 10
    // units up, 40% at 5 units.
    targetSpeed = z < static_cast<float>(EscapeDistance) ? max * 0.8f * Clamp01(z / 10.f) : max * 0.5f;
  } else if (z < static_cast<float>(seenDistance)) {
    targetSpeed = max * 1.1f;
  } else if (z < static_cast<float>(EscapeDistance)) {
    targetSpeed = max * R().Range(0.9f, 0.95f);
  } else {
    targetSpeed = max * R().Range(0.8f, 0.9f);
  }
  // Comes last so it overrides every boss case above: once nearly level with the bike, the boss
  // aims to be faster than it.
  if (z < 1.f) targetSpeed = std::max(v, playerMaxSpeed()) + 1.f;
}

void EnemyController::SpeedProcces(float dt) {
  const float z = Z();
  const float v = playerRealSpeed();
  float rate = 1.f;
  if (z >= 0.f) {
    const float bikeAcceleration = player ? player->playerAcceleration : enemyAcceleration;
    rate = (z < 5.f || z > static_cast<float>(EscapeDistance)) ? bikeAcceleration : enemyAcceleration;
  }
  float extra = 0.f;
  if (Boss) {
    extra = z < 0.f ? v - moveSpeed : 0.f;
  } else {
    const float closing = v - moveSpeed;
    const float near = v / 5.f;
    // Softens the approach of a faster bike. With the bike at 50 and the rider at 40, near is 10;
    // at z = 4 extra is (10 - 5) * 10 / 10 = 5, so the gap closes at half the rate. The extra is
    // added to the motion only and never stored in moveSpeed.
    if (closing > 0.f && closing < 30.f && z + 1.f < near && z >= -0.5f && near > 0.f) {
      closePlayerState = true;
      extra = (near - (z + 1.f)) * closing / near;
      rate = 10.f;
    } else {
      closePlayerState = false;
    }
  }
  moveSpeed += (targetSpeed - moveSpeed) * Clamp01(rate * dt);
  Manager* manager = Manager::Instance();
  // Past 90% of the spawn distance the rider stops advancing, though moveSpeed still changes,
  // until the bike catches up.
  const float limit = 0.9f * (manager ? manager->spawnPoint : 200.f);
  if (z < limit) transform()->Translate(Vector3(0.f, 0.f, (moveSpeed + extra) * dt), platform::Space::Self);
}

void EnemyController::MoveDirections(float dt) {
  if (allowRoadPoints.empty()) return;
  targetId = std::clamp(targetId, 0, static_cast<int>(allowRoadPoints.size()) - 1);
  Vector3 p = transform()->position();
  const float dir = allowRoadPoints[static_cast<size_t>(targetId)] - p.x;
  TurnAnimate(dir);
  // Sideways speed shrinks near the lane point but never below half: 3 units away gives the full
  // sideSpeedMax, 1.5 or less gives half, plus AiLevel in both cases.
  sideSpeed = std::clamp(std::fabs(dir) / 3.f, 0.5f, 1.f) * sideSpeedMax + static_cast<float>(AiLevel);
  p.x = platform::math::MoveTowards(p.x, allowRoadPoints[static_cast<size_t>(targetId)], sideSpeed * dt);
  p.y = setOffsetHeight + bodyPosHeight;
  if (Boss && Z() < 20.f) {
    if (Manager* manager = Manager::Instance())
      if (RoadPackController* piece = manager->GetCurrentPlayingRoadPack()) {
        const float half = piece->width / 2.f - bodyWidth / 2.f;
        p.x = std::clamp(p.x, piece->offset - half, piece->offset + half);
      }
  }
  transform()->set_position(p);

  setYRotation = 2.f * dir;
  setZRotation = std::clamp(-10.f * dir, minMaxBank.x, minMaxBank.y);
  const float d = std::clamp(dir, -1.f, 1.f);
  float factor = std::fabs(d) > 0.5f ? 5.f : 10.f;
  float currentZ = transform()->localEulerAngles().z;
  // Angles come as 0 to 360, so 350 is turned into -10 to make the sign tell the side of the lean.
  if (currentZ > 180.f) currentZ -= 360.f;
  // The wanted lean has the opposite sign to dir, so the blend doubles when the rider already
  // leans into its turn.
  if ((d > 0.f && currentZ < 0.f) || (d < 0.f && currentZ > 0.f)) factor *= 2.f;
  const platform::Quaternion goal =
      platform::math::Euler(setXRotation, setYRotation, setZRotation + zRotationFromRoad());
  transform()->set_localRotation(
      platform::math::Slerp(transform()->localRotation(), goal, Clamp01(factor * dt)));
}

// ---------------------------------------------------------------- pick-ups and animation

void EnemyController::NitroProcces() {
  nitroCounter = nitroTimeConst();
  nitroState = true;
  Animate(nos);
}

void EnemyController::HealthProcces() {
  if (health) health->health += 50.f;
}

void EnemyController::ShieldProcces() {
  shield = true;
  // A second pick-up sets the timer back to 4 s; the times do not add up.
  shieldTimer = 4.f;
  if (shieldVisualEffect) shieldVisualEffect->SetActive(true);
}

void EnemyController::Animate(const char* name) {
  if (!enemyAnim) return;
  // Playback speeds up with the rider but never drops below normal: a displayed 242 plays at
  // double speed.
  enemyAnim->set_speed(std::max(speedVisualPrev / 121.f, 1.f));
  enemyAnim->SetTrigger(name);
}

void EnemyController::TurnAnimate(float dir) {
  if (!enemyAnim) return;
  if (dir > 0.f) {
    enemyAnim->SetBool(turnRight, true);
    enemyAnim->SetBool(turnLeft, false);
  } else {
    // A dir of exactly 0 lands here and clears both turns.
    enemyAnim->SetBool(turnLeft, dir < 0.f);
    enemyAnim->SetBool(turnRight, false);
  }
}

void EnemyController::JumpAnimate() {
  Animate(jump);
}

void EnemyController::IdleAnimate() {
  Animate(idle);
}

void EnemyController::slidingAnimate() {
  // Drawn from the unseeded generator, so the choice does not advance the rider's own random
  // sequence.
  Animate(platform::UnseededRandom::value() < 0.5f ? slideLeft : slideRight);
}

void EnemyController::HitAnimate() {
  Animate(hit);
}

void EnemyController::EscapeAnimate() {
  Animate(R().value() < 0.5f ? escape1 : escape2);
}

}  // namespace game

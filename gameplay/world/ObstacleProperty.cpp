/*
 * Moves a vehicle along its own forward axis and slows it for what lies ahead. Awake() makes the
 * shared random draws and Start() replaces the speed and places the vehicle. After that two loops
 * share the speed fields: Update() eases currentSpeed toward targetSpeed and moves, while on
 * directional vehicles the look-ahead routine sets the target, its rate and the ceiling speedMax.
 * forceStop records that no road fits ahead, which keeps the look-ahead from raising the target
 * again.
 */
#include "gameplay/world/ObstacleProperty.h"

#include <algorithm>
#include <cmath>

#include "foundation/utility/MuRandom.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "gameplay/world/TriggerController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

NL_REGISTER_COMPONENT(game::ObstacleProperty, "ObstacleProperty");

namespace game {

using platform::Vector3;

namespace {

// How the look-ahead finds the piece at a point: a lookup that leaves the piece the bike is
// on as it is.
RoadPackController* PieceAt(const Vector3& position) {
  // A null result, also when there is no manager, makes CheckingMovementStep() brake as at the end
  // of the road.
  Manager* manager = Manager::Instance();
  return manager ? manager->FindRoadPackAt(position) : nullptr;
}

}  // namespace

void ObstacleProperty::Awake() {
  tr.Reset(transform());
  // What every rider of an online race must see alike: drawn from MuRandom, here, at
  // creation, in the road piece's draw order.
  if (flippAble && MuRandom::Value() > 0.5f) {
    Vector3 s = tr->localScale();
    s.x = -s.x;
    tr->set_localScale(s);
  }
  if (!CarColor.empty() && !mainColor.empty()) {
    const int n = static_cast<int>(CarColor.size());
    const int paint = std::clamp(MuRandom::Range(0, n), 0, n - 1);
    for (const auto& body : mainColor)
      if (platform::MeshRenderer* r = body.get())
        r->material()->SetColor("_Color", CarColor[static_cast<size_t>(paint)]);
    // Start() draws this speed anew, but the draw still advances MuRandom, so dropping it would
    // change what later draws return.
    speedMax = targetSpeed = MuRandom::Range(moveSpeed.x, moveSpeed.y);
    checkingSideSign = true;
  }
  if (IsCar()) {
    ++RoadPackManager::carsSpawned;
    counted_ = true;
  }
}

void ObstacleProperty::OnDestroy() {
  if (counted_) ++RoadPackManager::carsDestroyed;
  counted_ = false;
}

void ObstacleProperty::Start() {
  tr.Reset(transform());
  health.Reset(GetComponent<Health>());
  // Local only (no peer has to agree on them): the unseeded generator.
  speedMax = targetSpeed = platform::UnseededRandom::Range(moveSpeed.x, moveSpeed.y);
  targetAcc = acceleration;
  // GetSyncSpeed() may shorten rayRange to 2, so rayDistance is taken from rayRange only after
  // this call.
  if (syncSpeed) currentSpeed = targetSpeed = speedMax = GetSyncSpeed();
  currentRoadPack.Reset(PieceAt(tr->position()));
  if (directional) StartCoroutine(CheckingMovement());
  Vector3 p = tr->localPosition();
  p.x += platform::UnseededRandom::Range(-minMaxOffset, minMaxOffset);
  tr->set_localPosition(p);
  rayDistance = static_cast<float>(rayRange);
}

float ObstacleProperty::GetSyncSpeed() {
  const Vector3 p = tr->position();
  float yaw = std::fmod(tr->eulerAngles().y, 360.f);
  if (yaw < 0.f) yaw += 360.f;
  const bool alongRoad = yaw < 0.01f || yaw > 359.99f;
  // The early return also keeps z away from zero for the division below. Past it, x = -6, z = 60
  // and a visual speed of 40 give 6 / 60 * 40 * 0.3 = 1.2, plus a draw that for a moveSpeed of
  // 10..12 runs from -2 to 4.
  if (p.z < 30.f || alongRoad) return 0.f;
  rayRange = 2;
  rayDistance = 2.f;
  const float d = moveSpeed.y - moveSpeed.x;
  return std::abs(p.x) / p.z * Manager::VisualSpeedNow() * 0.5f * 0.6f +
         platform::UnseededRandom::Range(-d, d + 2.f);
}

void ObstacleProperty::Update() {
  if (!tr) return;
  if (Health* h = health.get(); h && h->AddForce) return;
  Manager* manager = Manager::Instance();
  if (manager && manager->finishedGame) {
    const float bikeZ = manager->player ? manager->player->transform()->position().z : 0.f;
    if (tr->position().z < bikeZ) return;
  }
  if (syncSpeed) speedMax = targetSpeed = GetSyncSpeed();
  const float dt = platform::Time::deltaTime();
  // Closes a share of the gap each frame: targetAcc 10 and dt 0.02 close a fifth of it. The clamp
  // stops a long frame from overshooting the target.
  currentSpeed += (targetSpeed - currentSpeed) * std::clamp(targetAcc * dt, 0.f, 1.f);
  tr->set_position(tr->position() + tr->forward() * (currentSpeed * dt));
  if (platform::Time::frameCount() % 11 == 0) {
    if (platform::Transform* arrow = arrowGuide.get()) {
      const float s = arrow->position().z / 50.f;
      if (s < 1.f) arrow->set_localScale(Vector3(s, s, s));
    }
  }
}

void ObstacleProperty::Brake() {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // With target and current both at 12 the target drops to 0; with current at 5 it drops to 7.
  targetSpeed = std::clamp(targetSpeed - currentSpeed, 0.f, std::max(speedMax, 0.f));
  targetAcc = currentSpeed < 0.f ? acceleration : 10.f;
}

void ObstacleProperty::ShadowDeactivate() {
  if (platform::GameObject* shadow = shadowUnder.get()) shadow->SetActive(false);
}

void ObstacleProperty::SpeedChange(float increase) {
  targetSpeed = std::clamp(targetSpeed + increase, 0.f, std::max(speedMax, 0.f));
  targetAcc = increase > 0.f ? acceleration : 10.f;
}

platform::Routine ObstacleProperty::CheckingMovement() {
  rayOffset_ = tr->up() * 0.25f;
  while (CheckingMovementStep()) {
    co_await platform::NextFrame();
    co_await platform::NextFrame();
    co_await platform::NextFrame();
  }
}

bool ObstacleProperty::CheckingMovementStep() {
  if (!tr) return false;
  const Vector3 p = tr->position();
  if (p.z < 5.f) return false;

  // The end of the piece the vehicle is on: move over to the next one, or stop where the
  // built road ends.
  if (RoadPackController* current = currentRoadPack.get()) {
    const float lookAhead = current->type == RoadPackController::RoadPackType::Start ? 50.f : 25.f;
    const float localZ = current->transform()->InverseTransformPoint(p).z;
    // On a piece 100 long, a vehicle at local z 30 facing forward gives 30 + 25 = 55, past the
    // half length of 50, so the next piece is looked up.
    if (std::abs(localZ + tr->forward().z * lookAhead) > current->length * 0.5f) {
      RoadPackController* next = PieceAt(p + tr->forward() * 25.f);
      nextRoadPack.Reset(next);
      if (!next || next == current) {
        Brake();
        forceStop = true;
      } else {
        // Reparenting comes first so that x is measured in the next piece, where its offset and
        // width apply. currentRoadPack moves on only if x fits, so a misfit is tested again on the
        // next step.
        tr->SetParent(next->transform(), true);
        const float x = tr->localPosition().x;
        if (x < next->offset - next->width * 0.5f || x > next->offset + next->width * 0.5f) {
          Brake();
          forceStop = true;
        } else {
          forceStop = false;
          currentRoadPack.Reset(next);
        }
      }
      if (testMode)
        platform::Log::Info("Current: " + current->gameObject()->name +
                            "NExt: " + (next ? next->gameObject()->name : std::string("none")));
    }
  }

  platform::RaycastHit hit;
  if (platform::Physics::Raycast(p + rayOffset_, tr->forward(), hit, rayDistance, ~trigger.value)) {
    Brake();
    if (hit.distance < static_cast<float>(lenght)) {
      // With a ceiling of 0 the recovery branch below cannot raise targetSpeed, so the vehicle
      // stays put unless syncSpeed rewrites the ceiling in Update().
      speedMax = 0.f;
      currentSpeed = 0.f;
    }
    // Two stopped vehicles this close are parted by moving this one back a full length. The
    // division is an integer one: a lenght of 5 gives 2.
    if (hit.distance < static_cast<float>(lenght / 2)) {
      hittedObstacle.Reset(hit.collider ? hit.collider->gameObject()->GetComponentInParent<ObstacleProperty>()
                                        : nullptr);
      if (hittedObstacle && hittedObstacle->speedMax == 0.f)
        tr->set_position(tr->position() - tr->forward() * static_cast<float>(lenght));
    }
  } else if (!forceStop) {
    targetSpeed = std::min(targetSpeed + 1.f, speedMax);
    targetAcc = acceleration;
  }
  return true;
}

}  // namespace game

/*
 * Maps an object's straight world position onto the bent road and gives the result to a proxy
 * transform. Init picks the proxy and copies the pivot and bias from the shared curve; Update asks
 * UpdateKind how much to do this frame and passes the answer to ReLocateNewPos. Nothing moves
 * without a curve, at negative world z or once the game has finished.
 */
#include "gameplay/world/BentWorldOffsetController.h"

#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/WorldBendController.h"

NL_REGISTER_COMPONENT(game::BentWorldOffsetController, "BentWorldOffsetController");

namespace game {

using platform::Vector3;

void BentWorldOffsetController::Init() {
  tr.Reset(transform());
  if (!virtualPosition && transform()->childCount() > 0) virtualPosition.Reset(transform()->GetChild(0));
  // A proxy authored as this very transform is skipped, since a transform cannot be its own
  // parent.
  if (virtualPosition && virtualPosition.get() != transform()) virtualPosition->SetParent(transform(), true);
  initRoatationForward = transform()->eulerAngles().y;
  if (Manager::Instance()) {
    curve = Manager::curve;
    if (platform::WorldBendController* c = curve.get()) {
      pivotPoint = c->pivotPosition();
      biasX = c->biasX();
      biasY = c->biasY();
    }
  }
}

int BentWorldOffsetController::UpdateKind(float z, int f) {
  int kind = 0;
  // At z 300, frame 7 gives 1 from both rules, so position only. Frame 6 gives 1 here but 2 below,
  // so the full update wins. Frame 30 gives 1 here and 0 below, and still moves the proxy.
  if (z > 250.f) kind = f % 12 != 0 ? 1 : (f % 19 != 0 ? 2 : 0);
  int next = 0;
  if (z > 200.f) {
    next = f % 6 != 0 ? 1 : (f % 15 != 0 ? 2 : 0);
  } else if (z > 150.f) {
    next = f % 12 != 0 ? 2 : 0;
  } else if (z > 50.f) {
    next = f % 2 != 0 ? 2 : 0;
  } else if (z >= 0.f) {
    next = 2;
  }
  return kind > next ? kind : next;
}

void BentWorldOffsetController::Update() {
  const float z = transform()->position().z;
  if (z < 0.f || !curve) return;
  Manager* m = Manager::Instance();
  if (m && m->finishedGame) return;
  const int kind = UpdateKind(z, platform::Time::frameCount());
  if (kind > 0) ReLocateNewPos(kind == 2);
}

void BentWorldOffsetController::ReLocateNewPos(bool full) {
  platform::WorldBendController* c = curve.get();
  platform::Transform* proxy = virtualPosition.get();
  if (!c || !proxy) return;
  const Vector3 at = transform()->position();
  proxy->set_position(c->BendPoint(at));
  if (!full) return;
  const float d = platform::math::Distance(at, pivotPoint);
  initRoatationForward = transform()->eulerAngles().y;
  // Pitch starts only past the pivot by more than biasX: with a vertical bend of 2, biasX 10 and
  // distance 60 it is 2 * 50 / -10 = -10 degrees.
  const float x = at.z > pivotPoint.z + biasX ? c->verticalBend() * (d - biasX) / -10.f : 0.f;
  float y = d / -10.f * c->horizontalBend() + initRoatationForward;
  // Brings large yaws into the negative half: a heading of 350 with a bend turn of -30 gives 320,
  // stored as -40.
  if (y > 180.f) y -= 360.f;
  proxy->set_eulerAngles(Vector3(x, y, transform()->localEulerAngles().z));
}

void BentWorldOffsetController::DisableOn(platform::GameObject* go) {
  if (!go) return;
  if (auto* keeper = go->GetComponent<BentWorldOffsetController>()) keeper->set_enabled(false);
}

void BentWorldOffsetController::DestroyIn(platform::GameObject* go) {
  if (!go) return;
  // The true argument takes in inactive children too, so a keeper on a switched-off part is also
  // removed.
  for (auto* keeper : go->GetComponentsInChildren<BentWorldOffsetController>(true)) platform::Destroy(keeper);
}

}  // namespace game

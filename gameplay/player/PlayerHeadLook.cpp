// In races the rider turns his head towards the nearest rival, over the animated pose:
// the look fades in over 0.5 s and out over 0.25 s.
#include <algorithm>

#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void PlayerManager::LateUpdate() {
  HeadLookUpdate(platform::Time::deltaTime());
}

void PlayerManager::HeadLookUpdate(float dt) {
  Manager* manager = Manager::Instance();
  // The rider looks at the nearest rival only in races.
  GameRaceGroup* race = manager ? manager->RaceGame.get() : nullptr;
  if (!race) return;
  if (!manager->gameStart || manager->isfastplayingIntro || rampState) return;
  platform::Transform* h = head.get();
  if (!h) return;
  headLookTarget.Reset(race->ClosestEnemy.get());
  platform::Transform* target = headLookTarget.get();
  if (!target) {
    if (headLookTimer > 0.f) {
      headLookTimer -= 4.f * dt;
      h->set_rotation(platform::math::Slerp(h->rotation(), lastLookRotation, std::max(headLookTimer, 0.f)));
    }
    return;
  }
  if (platform::Transform* v = headVirtualTarget.get()) {
    v->LookAt(*target);
    v->Rotate(headLookOffset);
    h->set_rotation(platform::math::Slerp(h->rotation(), v->rotation(), headLookTimer));
  }
  lastLookRotation = h->rotation();
  headLookTimer = std::min(headLookTimer + 2.f * dt, 1.f);
}

}  // namespace game

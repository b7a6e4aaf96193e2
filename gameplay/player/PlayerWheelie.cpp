// The wheelie special move: armed for 2 s by the HUD; a collision while armed drops a
// ramp on the road in front of the bike instead of crashing, and the bike rides over.
#include <glm/geometric.hpp>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/sync/SyncActions.h"
#include "platform/core/Transform.h"

namespace game {

void PlayerManager::SpecialMovementMode() {
  Manager* manager = Manager::Instance();
  if (SpecialMovementState || (manager && manager->isfastplayingIntro)) return;
  if (SendsActions())
    if (SyncActions* actions = SyncActions::Instance.get())
      actions->SendAction(MultiPlayer::Data::Act::SpecialMoveMent);
  SpecialMovementState = true;
  AnimatePlayer("Special_Movement");
  StartCoroutine(WheelieTimer());
}

platform::Routine PlayerManager::WheelieTimer() {
  co_await platform::WaitForSeconds(2.f);
  // Ends whatever wheelie is armed by now, a later one included.
  WheeleRampaingState = false;
  SpecialMovementState = false;
}

void PlayerManager::SpecialMovementWheele() {
  if (WheeleRampaingState) return;
  StartCoroutine(WheeleRampRoutine());
}

platform::Routine PlayerManager::WheeleRampRoutine() {
  rampState = false;
  WheeleRampaingState = true;
  platform::Transform* ramp = WheeleRampRoot.get();
  Manager* manager = Manager::Instance();
  if (ramp) {
    ramp->SetParent(tr.get(), false);
    ramp->set_localPosition(platform::Vector3(0.f));
    ramp->set_localRotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    ramp->gameObject()->SetActive(true);
    // On the road it scrolls with the world.
    if (manager && manager->root) ramp->SetParent(manager->root.get(), true);
  }
  if (AudioManager* audio = AudioManager::Instance()) {
    auto& table = maleGender ? audio->SFX.PlayerHitAttackMale : audio->SFX.PlayerHitAttackFemale;
    if (AudioClipPlayer* shout = audiodata::RandomEntry(table)) shout->Play(tr.get());
  }
  if (!ramp) co_return;
  for (;;) {
    co_await platform::WaitForEndOfFrame();
    platform::Transform* r = WheeleRampRoot.get();
    if (!r || !tr) co_return;
    if (glm::distance(r->position(), tr->position()) >= static_cast<float>(WheeleRampLength)) break;
  }
  if (platform::Transform* r = WheeleRampRoot.get()) r->SetParent(tr.get(), true);
}

}  // namespace game

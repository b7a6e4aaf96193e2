// The shield: collisions become harmless and traffic is thrown off the road (contacts);
// more shields stack its strength and add a second each to its time.
#include "foundation/data/DatabaseManager.h"
#include "gameplay/player/PlayerManager.h"
#include "multiplayer/sync/SyncActions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"

namespace game {

void PlayerManager::UseShield(int count) {
  if (SendsActions())
    if (SyncActions* actions = SyncActions::Instance.get())
      actions->SendAction(MultiPlayer::Data::Act::Shield);
  ++shieldStarts;
  shieldActivateCount += count;
  ShieldActive(true);
  ShieldAnimate();
  if (auto* source = shieldSource.get(); source && source->isActiveAndEnabled()) source->Play();
  // A new shield restarts the time: 6 s for one, 7 s for two, ...
  shieldTime = static_cast<float>(shieldActivateCount) + shieldTimeConst;

  // The tutorials are the local rider's: a remote rider's shield never opens them.
  if (isMirror()) return;
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  if (shieldActivateCount == 1 && db->newUser) {
    if (HUDPage* hud = HUDPage::Instance()) hud->tutorial.ShowShieldTutorial();
    return;
  }
  if (shieldActivateCount >= 2 && count == 1 && db->levelManager.chapterIndex <= 1)
    if (HUDPage* hud = HUDPage::Instance()) hud->tutorial.ShowShieldDoubleTutorial();
}

void PlayerManager::ShieldActive(bool value) {
  shieldState = value;
  if (auto* bubble = shieldVisualEffect.get()) bubble->SetActive(value);
  if (!value || isMirror()) return;
  const platform::Color color = shieldActivateCount == 1 ? shieldFirstColor : shieldSecondColor;
  auto* particles = shieldVisualParticle.get();
  if (particles) particles->set_startColor(color);
  if (auto* renderer = shieldVisualColor.get())
    if (auto material = renderer->material()) material->SetColor("_EmisColor", color);
  if (FeedbackPopUp* feedback = FeedbackPopUp::Instance())
    feedback->ShieldTimer(static_cast<float>(shieldActivateCount) + 5.f, color);
  if (particles) particles->set_startSize(static_cast<float>(shieldActivateCount / 10 + 1) * 0.25f);
}

void PlayerManager::ShieldCounter() {
  shieldTime -= platform::Time::deltaTime();
  if (shieldTime > 0.f) return;
  shieldActivateCount = 0;
  ShieldActive(false);
}

}  // namespace game

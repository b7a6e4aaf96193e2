// Healing: health pick-ups and the time-trial toll give hit points back.
#include "gameplay/player/PlayerManager.h"
#include "platform/core/GameObject.h"

namespace game {

void PlayerManager::HealthSpell(float healthAmount) {
  ++healStarts;
  HealthCalculate(-healthAmount);  // never above 100
}

void PlayerManager::HealthVisualEffect() {
  StartCoroutine(HealthVisualRoutine());
}

platform::Routine PlayerManager::HealthVisualRoutine() {
  if (auto* go = healthVisualEffect.get()) go->SetActive(true);
  co_await platform::WaitForSecondsRealtime(1.f);
  if (auto* go = healthVisualEffect.get()) go->SetActive(false);
}

}  // namespace game

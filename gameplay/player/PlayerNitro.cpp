// Nitro: raises the top speed for some seconds and stacks with more pick-ups, with the
// exhaust flames (also lit, in grey, while the throttle is held) and the nitro streak.
#include <algorithm>

#include "gameplay/player/BikeCamera.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualParts.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/sync/SyncActions.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "ui/hud/HudText.h"
#include "ui/popups/FeedbackPopUp.h"

namespace game {

using platform::Vector3;

void PlayerManager::NitroProcces(int power, int timer) {
  if (SendsActions())
    if (SyncActions* actions = SyncActions::Instance.get())
      actions->SendAction(MultiPlayer::Data::Act::Nitro);
  ++nitroStarts;
  const bool running = nitroState;
  nitroCounter += 1;
  const int k = nitroCounter;
  const float p = power > 0 ? static_cast<float>(power) : nitroDefaultPower;
  // Each stacked nitro adds a little less than the one before it.
  nitroCurrentPower += running ? p - static_cast<float>(k) : p;
  nitroCurrentPower = std::clamp(nitroCurrentPower, 1.f, 100.f);
  // A stacked nitro restarts the time; it does not add to it.
  nitroTimer = timer > 0 ? static_cast<float>(timer) : nitroDefaultDuration;
  nitroState = true;
  nitroCoolingDownState = false;

  if (auto* steering = controllerSmooth.get()) steering->PlayBrakeParticle(true, 0.5f, 0.f);
  // A remote rider's nitro shows on its own bike only: this player's combo text, camera,
  // streak and results are this player's own.
  if (!isMirror())
    if (FeedbackPopUp* feedback = FeedbackPopUp::Instance())
      feedback->ShowComboNitro(
          HudText::Format(HudText::Get("hudComboNitroMsg"), std::to_string(nitroCounter)));
  NitroParticle(true);
  StreakEffect(true);
  if (auto* go = nitroVisualEffect.get()) go->SetActive(true);
  playerMaxSpeed = palyerSpeedMaxConst + nitroCurrentPower;

  Manager* manager = Manager::Instance();
  const bool timeTrial = manager && manager->gameMode == Manager::GameType::TimeTrial;
  if (!RunFinished() && !timeTrial) NitroAnimate(true);
  bike_camera::NitroShake(*this);
  AddNitroCombo();
}

void PlayerManager::NitroUsageCounter() {
  nitroTimer -= platform::Time::deltaTime();
  if (nitroTimer > 0.f) return;
  playerMaxSpeed = palyerSpeedMaxConst;
  bike_camera::NitroShakeFinish(*this);
  if (!isMirror())
    if (FeedbackPopUp* feedback = FeedbackPopUp::Instance()) feedback->HideNitroCombo();
  nitroState = false;
  nitroCoolingDownState = true;
  if (auto* go = nitroVisualEffect.get()) go->SetActive(false);
  NitroAnimate(false);
  NitroParticle(false);
  nitroCounter = 0;
  nitroCurrentPower = 0.f;
  StreakEffect(false);
}

void PlayerManager::ExhostEffectInit(const std::vector<platform::Transform*>& exhausts) {
  nitroTransforms.clear();
  // The flames of a previous model went with its exhausts.
  nitroParticles.clear();
  for (platform::Transform* t : exhausts)
    if (t) nitroTransforms.emplace_back(t);
  if (nitroTransforms.empty()) return;
  if (nitroParticleTemplate.empty()) {
    platform::Log::Error("PlayerManager: no nitroParticleTemplate; the exhausts stay without flames");
    return;
  }
  for (const auto& exhaust : nitroTransforms) {
    platform::GameObject* flame = platform::Resources::Instantiate(nitroParticleTemplate, exhaust.get());
    if (!flame) continue;  // the loader has logged why
    platform::Transform* ft = flame->transform();
    ft->set_localPosition(Vector3(0.f));
    ft->set_localRotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    ft->set_localEulerAngles(Vector3(90.f, 0.f, 0.f));
    flame->name = "Exoooooz";
    flame->SetActive(false);
    auto* ps = flame->GetComponentInChildren<platform::ParticleSystem>(true);
    if (!ps) {
      platform::Log::Error("PlayerManager: the nitro flame template '" + nitroParticleTemplate.path +
                           "' has no particle system");
      continue;
    }
    nitroParticles.emplace_back(ps);
    nitroParticleEmmision = ps->emissionRate();
    nitroParticleSpeed = ps->startSpeed();
  }
}

void PlayerManager::NitroParticle(bool Enable) {
  StreakEffect(false);
  if (nitroState) {
    nitroParticleColor = nitroCounter == 1 ? nitroColor1 : nitroCounter == 2 ? nitroColor2 : nitroColor3;
  }
  const float counter = static_cast<float>(nitroCounter);
  for (const auto& ref : nitroParticles) {
    platform::ParticleSystem* flame = ref.get();
    if (!flame) continue;
    const bool wasStopped = flame->isStopped();
    for (auto* ps : flame->gameObject()->GetComponentsInChildren<platform::ParticleSystem>(true)) ps->Stop();
    if (!Enable) continue;
    if (nitroState) {
      flame->set_emissionRate(nitroParticleEmmision * counter);
      flame->set_startSpeed(nitroParticleSpeed - 2.f * counter);
      if (auto* trail = nitroTrailParticle.get()) {
        trail->set_emissionRate(nitroTrailEmit + 10.f * counter);
        trail->set_startColor(nitroParticleColor);
      }
    } else {
      nitroParticleColor = platform::Color(0.5f, 0.5f, 0.5f, 1.f);
      flame->set_emissionRate(nitroParticleEmmision / 3.f);
      flame->set_startSpeed(nitroParticleSpeed * 0.5f);
    }
    flame->set_startColor(nitroParticleColor);
    if (wasStopped) flame->set_duration(nitroTimer);
    flame->gameObject()->SetActive(true);
    flame->Play();
  }
}

void PlayerManager::StreakEffect(bool on) {
  // The streak is the local rider's view: a mirror never switches it on or off.
  if (isMirror()) return;
  if (NitroFXController* streak = NitroFXController::instance.get()) streak->SetParticleActive(on);
}

}  // namespace game

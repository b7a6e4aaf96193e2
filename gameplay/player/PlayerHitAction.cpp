// The melee hit action with the equipped weapon, the trigger zone that finds its targets,
// the combo counters and the slow-motion and special-move cool-downs.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/BikeCamera.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/TrailRenderer.h"
#include "ui/hud/HUDPage.h"

namespace game {

using platform::Time;
using platform::UnseededRandom;
using platform::Vector3;

namespace {

// A strike on another rider's bike travels through the match as a damage record naming
// that rider; its own device applies the hit to itself.
void SendMeleeHit(const PlayerManager& target, float hitPower) {
  // The attacker applies nothing itself. A target without the component, or one whose status is
  // not Network, drops the hit without a message.
  const MultiplayerPlayersController* face = MultiplayerPlayersController::Of(*target.gameObject());
  if (!face || face->PStatus != PlayerStatus::Network) return;
  UDPServerController::SendMeleeHit(face->Id, hitPower);
}

// The race rank the HUD's badge shows (0 without a HUD).
int HudRankCurrent() {
  const HUDPage* hud = HUDPage::Cached();
  return hud ? hud->miniMap.rankCurrent : 0;
}

float Now() {
  return Time::time();
}

// Rivals and other players' bikes are equal targets here; anything else that touches the zone is
// ignored.
bool RiderTag(const platform::Collider& c) {
  return c.CompareTag(PlayerManager::ENEMYTAG) || c.CompareTag(PlayerManager::PLAYERTAG);
}

// A missing animator counts as not in the hit state, so a caller that waits for the swing to end
// does not wait for it.
bool InHitState(const platform::Animator* a) {
  return a && a->GetCurrentAnimatorStateInfo(0).IsTag("Hit");
}

// A splash at the target (a boss's spread sideways at random), parented to it.
void Splash(const platform::Prefab& effect, Health& target, bool boss) {
  if (effect.empty()) return;
  platform::GameObject* fx = platform::Resources::Instantiate(effect, nullptr);
  if (!fx) return;
  Vector3 at = target.transform()->position() + Vector3(0.f, 1.f, 0.f);
  // The random value from 0 to 1 becomes an offset from -1 to 1 along x: 0.75 gives 2 * 0.25 = 0.5
  // to one side.
  if (boss) at += Vector3(1.f, 0.f, 0.f) * (2.f * (UnseededRandom::value() - 0.5f));
  fx->transform()->set_position(at);
  fx->transform()->SetParent(target.transform(), true);
}

}  // namespace

// ---------------------------------------------------------------- trigger zone

void PlayerManager::OnTriggerEnter(platform::Collider& other) {
  Manager* manager = Manager::Instance();
  if (!manager || manager->finishedGame || !RiderTag(other)) return;
  platform::GameObject* go = other.gameObject();
  // The list holds objects, not colliders, so a rider that enters with a second collider is not
  // listed twice.
  for (const auto& listed : hitTriggedObject)
    if (listed.get() == go) return;
  // Only the first rider to arrive, with no target remembered, starts the wait that HitActionCheck
  // measures. Later arrivals join the list without pushing the swing back.
  if (hitTriggedObject.empty() && !targetEnemy) {
    hitTriggedTimer = Now();
    hitActionState = false;
  }
  hitTriggedObject.emplace_back(go);
}

// Leaving the zone does not take the object off hitTriggedObject; HitActionChooseTarget drops it
// later by distance, and HitActionDamage when it is killed. The routine gets its own reference and
// its own copy of the tag, both of which outlive this call.
void PlayerManager::OnTriggerExit(platform::Collider& other) {
  platform::GameObject* go = other.gameObject();
  StartCoroutine(TriggerExitRoutine(platform::Ref<platform::GameObject>(go), go->tag));
}

platform::Routine PlayerManager::TriggerExitRoutine(platform::Ref<platform::GameObject> other,
                                                    std::string tag) {
  if (tag == ENEMYTAG || tag == PLAYERTAG) {
    Health* leaving = Health::Of(other.get());
    // Only the current target laughs, when it gets away alive, and about every second time.
    if (UnseededRandom::value() > 0.5f && leaving && targetEnemy.get() == leaving && !leaving->dead())
      StartCoroutine(LaughAfterHit(false));
    if (auto* steering = controllerSmooth.get()) steering->SideLock = 0;
  }
  // The wait and the clearing of carHit come after any collider leaves, whatever its tag.
  co_await platform::WaitForSecondsRealtime(1.f);
  carHit = false;
}

// ---------------------------------------------------------------- hit action

void PlayerManager::HitActionCheck() {
  // A swing has two phases, told apart by hitActionState: false while waiting to choose a target,
  // true from the start of the swing until HitActionReset clears it. hitTriggedTimer serves both,
  // first as the time of entry and then, after a strike, as the time the clip ends.
  const float now = Now();
  if (slidingstate) {
    // Sliding keeps moving the timer to the present, so the full wait starts again when the slide
    // ends and no swing breaks into it.
    hitTriggedTimer = now;
    return;
  }
  platform::Animator* anim = animator.get();
  // This runs before the empty-list check because a trail that is still showing has to be switched
  // off even when no target is left.
  HitTrailUpdate(anim);
  if (hitTriggedObject.empty()) return;
  if (!hitActionState) {
    // A rider that entered at 10.0 s is attacked after 10.4 s, or after 10.2 s under nitro, where
    // it stays in reach for less time.
    if (now > hitTriggedTimer + (nitroState ? 0.2f : 0.4f)) HitActionChooseTarget();
  } else if (now > hitTriggedTimer && anim) {
    HitActionStrike(now, *anim);
  }
  // A swing that never reached its strike is reset a second after its time.
  if (hitActionState && now > hitTriggedTimer + 1.f) {
    // The second counts from hitTriggedTimer, not from the swing: with entry at 10.0 s and a swing
    // at 10.4 s, the reset comes after 11.0 s if no strike has moved the timer on.
    StopCoroutine(hitactionReset);
    StartCoroutine(HitActionReset(0.5f));
  }
}

// The weapon's swing trail shows from 0.17 s to 0.4 s after the hit state begins.
void PlayerManager::HitTrailUpdate(platform::Animator* anim) {
  Manager* manager = Manager::Instance();
  platform::TrailRenderer* trail = nullptr;
  if (manager && manager->motorVisual) trail = manager->motorVisual->weaponMainSetting.trail.get();
  if (hitTrailFXTime > 0.f) hitTrailFXTime -= Time::deltaTime();
  if (!trail) return;
  // hitTrailFXFlag is armed by HitActionChooseTarget and used up on the first frame of the hit
  // state, so one swing starts the 0.4 s count once.
  if (!trail->emitting() && hitTrailFXFlag && anim && !anim->GetCurrentAnimatorClipInfo(0).empty() &&
      InHitState(anim)) {
    hitTrailFXFlag = false;
    hitTrailFXTime = 0.4f;
  } else {
    if (hitTrailFXTime <= 0.f) trail->set_emitting(false);
    // The time counts down, so 0.23 s left means 0.17 s have passed. HitActionChooseTarget loads 1
    // s, well above this mark, which keeps the trail dark while the animator is still on its way
    // to the hit state.
    if (hitTrailFXTime > 0.f && hitTrailFXTime < 0.23f) trail->set_emitting(true);
  }
}

// Drops what went out of reach, takes the nearest rider as the target and starts the swing.
void PlayerManager::HitActionChooseTarget() {
  const Vector3 bike = tr->position();
  float nearest = std::numeric_limits<float>::max();
  // Entries removed at an index leave the one that slides into it for the next pass.
  for (size_t i = 0; i < hitTriggedObject.size(); ++i) {
    platform::GameObject* go = hitTriggedObject[i].get();
    const float d = go ? glm::length(go->transform()->position() - bike) : 0.f;
    // An entry is dropped at twice the reach, not at the reach itself: with a radius of 3 a rider
    // 5 away stays listed and may be swung at, though the strike will miss unless the gap closes.
    if (!go || d > 2.f * hitActionRaduis) {
      hitTriggedObject.erase(hitTriggedObject.begin() + static_cast<std::ptrdiff_t>(i));
      if (hitTriggedObject.empty()) hitActionState = false;
      continue;
    }
    if (d < nearest) {
      nearest = d;
      targetEnemy.Reset(Health::Of(go));
    }
  }
  Health* target = targetEnemy.get();
  // Returning here leaves hitActionState false, so the choice is made again on the next frame
  // while the list still has entries.
  if (!target || target->dead()) return;
  // The side is fixed when the swing starts. HitActionStrike compares it again, since a blow to
  // the left must not land on a rider who has crossed to the right.
  leftSideCheck = target->transform()->position().x < bike.x;
  HitActionAnimation(hitAnimationIndex, leftSideCheck);
  hitTrailFXTime = 1.f;
  hitTrailFXFlag = true;
  hitActionState = true;
  bike_camera::SetExtraLookTarget(*this, target->transform());
}

// Past 40 % of the swing the blow falls: on a target still on its side and within reach.
void PlayerManager::HitActionStrike(float now, platform::Animator& anim) {
  const platform::AnimatorStateInfo state = anim.GetCurrentAnimatorStateInfo(0);
  // Called every frame of the swing; until the animation is far enough along it leaves everything
  // as it is and tries again next frame.
  if (!(state.normalizedTime > 0.4f && state.IsTag("Hit"))) return;
  const auto clips = anim.GetCurrentAnimatorClipInfo(0);
  const float delay = clips.empty() ? state.length : clips.front().length;
  // Moving the timer to the end of the clip, whether the blow lands or misses, stops
  // HitActionCheck from striking again in the same swing.
  hitTriggedTimer = now + delay;
  Health* target = targetEnemy.get();
  bool landed = false;
  if (target && !target->dead()) {
    const Vector3 t = target->transform()->position();
    const Vector3 b = tr->position();
    const bool sameSide = (t.x < b.x) == leftSideCheck;
    // Reach is tested on x and z separately, so it is a square and height does not count. With a
    // radius of 3, offsets of 2.5 and 2.9 land although the straight distance is about 3.8.
    if (sameSide && std::fabs(t.x - b.x) < hitActionRaduis && std::fabs(t.z - b.z) < hitActionRaduis) {
      landed = true;
      const bool boss = target->type == Health::Type::Boss;
      bike_camera::HitShake(*this, 1.f, 1.f);
      HitActionDamage(target->gameObject(), playerBodyPower);
      Splash(boss ? hitBossSplashFX : hitActinSplashFX, *target, boss);
      // Read again after the damage: a killing blow shows this second splash on top of the first.
      if (target->dead()) Splash(boss ? hitBossSplashFX : hitDeathSplashFX, *target, boss);
      // Kill counting and the kick sounds for ordinary rivals belong to single-player runs; a
      // landed blow on a boss sounds in both modes.
      if (!Manager::MultiPlayerMode) {
        if (target->dead()) {
          if (Manager* manager = Manager::Instance()) manager->InGameKillEnemy();
          AudioManager::PlayRandomSFX(&audiodata::SFXDataClass::EnemyKickHitted, tr.get());
        } else {
          AudioManager::PlayRandomSFX(&audiodata::SFXDataClass::EnemyKickFail, tr.get());
        }
      }
      if (boss) AudioManager::PlayRandomSFX(&audiodata::SFXDataClass::EnemyKickHitted, tr.get());
      hitactionReset = StartCoroutine(HitActionReset(delay));
    }
  }
  if (!landed && !hitactionReset.valid() && now > 1.f) hitactionReset = StartCoroutine(HitActionReset(0.5f));
}

// Clears hitActionState only when the animator is neither in a transition nor in the hit state, so
// that a new target is not chosen over a swing still playing. The camera view closes after the
// further delay.
platform::Routine PlayerManager::HitActionReset(float delay) {
  while (true) {
    platform::Animator* a = animator.get();
    if (!a || !(a->IsInTransition(0) || InHitState(a))) break;
    co_await platform::NextFrame();
  }
  hitActionState = false;
  co_await platform::WaitForSeconds(delay);
  bike_camera::CloseView(*this);
}

void PlayerManager::HitActionAnimation(int hitIndex, bool sideLeft) {
  Manager* manager = Manager::Instance();
  if (manager && manager->finishedGame) return;
  if (manager && manager->gameMode == Manager::GameType::Race &&
      !(GameRaceGroup::Match() && GameRaceGroup::Match()->type == matchType::Boss) &&
      UnseededRandom::value() > 0.8f)
    hitIndex = 1;
  if (auto* a = animator.get()) {
    a->SetBool("HitLeftSide", sideLeft);
    a->SetInteger("HitIndex", hitIndex);
    a->SetTrigger("Hit");
  }
  // The voice follows maleGender, which init reads from the current character.
  AudioManager::PlayRandomSFX(maleGender ? &audiodata::SFXDataClass::PlayerHitAttackMale
                                         : &audiodata::SFXDataClass::PlayerHitAttackFemale,
                              tr.get());
}

// Three outcomes: another rider's bike gets a network record and nothing more, an object without
// Health is ignored, and a rival takes the damage here. What follows the dead() check happens only
// on the killing blow.
void PlayerManager::HitActionDamage(platform::GameObject* target, float hitPower) {
  if (!target) return;
  if (PlayerManager* rider = target->GetComponentInParent<PlayerManager>(); rider && rider != this) {
    // Another rider's bike: its own device takes the damage, never this one.
    SendMeleeHit(*rider, hitPower);
    return;
  }
  Health* health = Health::Of(target);
  if (!health) return;
  platform::GameObject* holder = health->gameObject();
  EnemyController* rival = EnemyController::Of(holder);
  // A shielded rival takes half: a power of 40 arrives as 20.
  if (rival && rival->shield) hitPower *= 0.5f;
  health->Damage(hitPower, true, false);
  if (!health->dead()) return;
  // The rival is told whether it was left of the bike when it died, by the same x comparison that
  // chose the swing's side.
  if (rival) rival->SideDead(holder->transform()->position().x < tr->position().x);
  bike_camera::HitShake(*this, 2.f, 0.5f);
  // At rank 2 the laugh is certain, otherwise it comes in about 15 % of kills. hitLaughAfter keeps
  // a second one from starting while one is pending.
  if (!hitLaughAfter && (HudRankCurrent() == 2 || UnseededRandom::value() < 0.15f))
    StartCoroutine(LaughAfterHit(true));
  // The list may hold the object that was struck or the one that carries its Health, so both are
  // removed; a dead rider left in it could be chosen as the nearest again.
  std::erase_if(hitTriggedObject, [&](const platform::Ref<platform::GameObject>& r) {
    return r.get() == target || r.get() == holder;
  });
}

// True makes the player laugh with the victory pose, false makes the enemy laugh. hitLaughAfter
// stays set from here until the sound has started.
platform::Routine PlayerManager::LaughAfterHit(bool value) {
  hitLaughAfter = true;
  co_await platform::WaitForSeconds(UnseededRandom::Range(0.5f, 1.f));
  if (value) {
    SetInGameVictoryAnimate();
    AudioManager::PlayRandomSFX(
        maleGender ? &audiodata::SFXDataClass::LaughPlayerMale : &audiodata::SFXDataClass::LaughPlayerFemale,
        tr.get());
  } else {
    AudioManager::PlayRandomSFX(&audiodata::SFXDataClass::LaughEnemy, tr.get());
  }
  hitLaughAfter = false;
}

void PlayerManager::ApplyRemoteMeleeHit(float hitPower, platform::GameObject* attacker) {
  if (isMirror()) return;  // a mirror's hit points are its own device's business
  Manager* manager = Manager::Instance();
  if (manager && manager->finishedGame) return;
  // Body power takes off a percentage and active shields divide the rest; the + 1 keeps the
  // divisor from being zero. With body power 20, one shield and a hit of 30: 0.8 * 30 / 2 = 12.
  const float amount =
      (100.f - motorBodyPower) / 100.f * hitPower / static_cast<float>(shieldActivateCount + 1);
  HealthCalculate(amount);
  // Must follow HealthCalculate, which brings the hit points up to date for this test.
  if (isDead()) SideDeath(attacker);
}

// ---------------------------------------------------------------- combos and cool-downs

void PlayerManager::TimerClass::AddComboOverTake(float now) {
  // Each combo restarts its own time window, so a chain can go on for as long as the gaps stay
  // within the rate.
  counterOverTake += 1;
  lastOverTakeTime = now;
}
void PlayerManager::TimerClass::AddRampJumping(float now) {
  counterRampSliding += 1;
  lastRampSlidingTime = now;
}
void PlayerManager::TimerClass::AddComboNitro(float now) {
  counterNitro += 1;
  lastNitroTime = now;
}
void PlayerManager::TimerClass::AddComboDestroy(float now) {
  counterDestroy += 1;
  lastDestroyTime = now;
}
// With a rate of 3 s and overtakes at 10 s and 12 s, the count stays 2 up to and including 15 s
// and then falls to 0. The other three counters work the same way.
void PlayerManager::TimerClass::UpdateOverTake(float now) {
  if (counterOverTake > 0 && now > lastOverTakeTime + overTakeRate) counterOverTake = 0;
}
void PlayerManager::TimerClass::UpdateRampSliding(float now) {
  if (counterRampSliding > 0 && now > lastRampSlidingTime + RampSlidingRate) counterRampSliding = 0;
}
void PlayerManager::TimerClass::UpdateNitro(float now) {
  if (counterNitro > 0 && now > lastNitroTime + nitroRate) counterNitro = 0;
}
void PlayerManager::TimerClass::UpdateDestroy(float now) {
  if (counterDestroy > 0 && now > lastDestroyTime + destroyRate) counterDestroy = 0;
}
std::string PlayerManager::TimerClass::msgOverTake() const {
  return std::to_string(counterOverTake) + "X";
}
std::string PlayerManager::TimerClass::msgRamp() const {
  return std::to_string(counterRampSliding) + "X";
}
std::string PlayerManager::TimerClass::msgDestroy() const {
  return std::to_string(counterDestroy) + "X";
}

// Asking is also taking: a true answer starts the cool-down, so call it only when the slow motion
// will really follow. A refusal leaves the stamp alone. With a rate of 5 s, granted at 20 s means
// refused at 24 s and granted again at 25 s.
bool PlayerManager::TimerClass::CanDoSlow(float now) {
  if (std::fabs(lastSlowTime - now) < slowMoationRate) return false;
  lastSlowTime = now;
  return true;
}

// Keeps its own stamp and rate, so slow motion and special moves do not block each other, but like
// CanDoSlow it uses up the permission it gives.
bool PlayerManager::TimerClass::CanDoSpecial(float now) {
  if (std::fabs(lastSpecialMovement - now) < specialMovementRate) return false;
  lastSpecialMovement = now;
  return true;
}

// One reading of the clock serves all four windows. Update calls this last and returns before it
// once the race is over, so the counters stand still from then on.
void PlayerManager::UpdateCombos() {
  const float now = Now();
  timer.UpdateOverTake(now);
  timer.UpdateRampSliding(now);
  timer.UpdateNitro(now);
  timer.UpdateDestroy(now);
}

void PlayerManager::AddOverTakeCombo() {
  // A mirror's moves are not the local player's achievements, and passing a rider in mid-jump does
  // not count as an overtake.
  if (isMirror() || jumpingState) return;
  timer.AddComboOverTake(Now());
  if (Manager* manager = Manager::Instance()) {
    manager->ComboMovementer();
    manager->OverTake();
  }
}

void PlayerManager::AddRampSlidingCombo() {
  if (isMirror()) return;
  timer.AddRampJumping(Now());
  if (Manager* manager = Manager::Instance()) manager->ComboMovementer();
}

void PlayerManager::AddDestroyCombo() {
  if (isMirror()) return;
  timer.AddComboDestroy(Now());
  if (Manager* manager = Manager::Instance()) manager->ComboMovementer();
}

void PlayerManager::AddNitroCombo() {
  // Only the player's own nitro counts for the player's combos and results.
  if (isMirror()) return;
  timer.AddComboNitro(Now());
  if (Manager* manager = Manager::Instance()) manager->ComboMovementer();
}

bool PlayerManager::CanDoSlow() {
  return timer.CanDoSlow(Now());
}

bool PlayerManager::CanDoSpecialMovement() {
  return timer.CanDoSpecial(Now());
}

}  // namespace game

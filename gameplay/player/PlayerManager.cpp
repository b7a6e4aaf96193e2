/*
 * Carries a bike from creation through a run to the ride-off after the finish. Awake saves the
 * collider's shape and tells the local rider from a mirror, init loads the stats and calls
 * ResetPlayer, and Update then takes the frame through input, throttle effects, brake or speed,
 * hits, collider and combos. Most of these steps meet in gameSpeed and playerMaxSpeed, while state
 * flags such as nitroState and isBraking choose the branch. Awake has to come before init, because
 * the reset puts back the collider shape saved there. isMirror() keeps a remote rider's copy away
 * from local input, the HUD and the player's results.
 */
#include "gameplay/player/PlayerManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/BikeCamera.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/VehicleVisualParts.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"

NL_REGISTER_COMPONENT(game::PlayerManager, "PlayerManager");

namespace game {

using platform::math::Clamp01;

using platform::Time;
using platform::UnseededRandom;
using platform::Vector3;

namespace {

// A remote rider rides its own copy of the catalogue entry its record names; the first
// motorbike stands in (logged) before it has been dressed.
const VehiclesClass::ItemClass* RemoteMotorItem(const PlayerManager& bike, DatabaseManager& db) {
  const MultiplayerPlayersController* face = MultiplayerPlayersController::Of(*bike.gameObject());
  if (face && face->MotorItem()) return face->MotorItem();
  platform::Log::Error("PlayerManager: remote rider '" + bike.name() +
                       "' is not dressed; riding the first motorbike");
  return db.VehiclesProfile.GetCustomIndex(0);
}

// Where the race's rivals are (the riding-off bike swerves from them).
std::vector<Vector3> RivalPositions() {
  // The positions are copied out, riders that no longer exist are skipped, and without a race
  // group the list is empty.
  std::vector<Vector3> out;
  if (GameRaceGroup* race = GameRaceGroup::Instance.get())
    for (const auto& r : race->raceCurrentEnemies)
      if (EnemyController* rider = r.get()) out.push_back(rider->transform()->position());
  return out;
}

bool ControlGroup() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Without a database the bike is treated as outside the group.
  return db && db->Profile.CheckABtest("Control");
}

// All three flags go together, since one left set could hold the rider in a death pose after a
// reset or a continue.
void ClearDeathBools(platform::Animator* a) {
  if (!a) return;
  a->SetBool("IsDead", false);
  a->SetBool("Dead_Front", false);
  a->SetBool("Dead_Side", false);
}

}  // namespace

// ---------------------------------------------------------------- properties

float PlayerManager::speedMaxPercent() const {
  // A fraction from 0 to 1 despite the name: 30 of 60 gives 0.5. Speed left over from nitro is
  // capped at 1, and a top speed of zero gives 0 instead of a division by zero.
  return playerMaxSpeed > 0.f ? Clamp01(gameSpeed / playerMaxSpeed) : 0.f;
}

int PlayerManager::playerMinSpeed() const {
  // Taken from palyerSpeedMaxConst, so it does not move when playerMaxSpeed is changed during a
  // run. The fraction is cut off: 75 gives 37.
  return static_cast<int>(palyerSpeedMaxConst * 0.5f);
}

// ---------------------------------------------------------------- creation

void PlayerManager::Awake() {
  tr.Reset(transform());
  if (auto* capsule = GetComponent<platform::CapsuleCollider>()) {
    capsuleCollider.Reset(capsule);
    // The untouched centre and radius are kept because SetColliderCenter rewrites the collider
    // every frame and works out each lean from these values.
    capsuleColliderCenter = capsule->center();
    capsuleColliderRadius = capsule->radius();
  } else {
    platform::LogLine(platform::LogLevel::Error, "PlayerManager: bike '", name(),
                      "' has no capsule collider");
  }
  // A steering component that is already assigned is kept.
  if (!controllerSmooth) controllerSmooth.Reset(GetComponent<PlayerControllerSmooth>());
  PStatus = MultiplayerPlayersController::StatusOf(*gameObject());
  if (PStatus == PlayerStatus::Player) {
    // Only the local bike becomes the shared instance; a mirror that set it would take the place
    // of the player's own bike.
    instance.Reset(this);
  } else {
    // A mirror's nitro streak follows the mirror; only the local bike's is the streak
    // every nitro flashes.
    if (auto* streak = gameObject()->GetComponentInChildren<NitroFXController>(true))
      streak->Controller.Reset(this);
  }
}

void PlayerManager::OnDestroy() {
  // Cleared only if it still points here, so a mirror or an earlier bike going away does not
  // remove the current one.
  if (instance.get() == this) instance.Reset();
}

void PlayerManager::Start() {
  StartCoroutine(StartRoutine());
}

platform::Routine PlayerManager::StartRoutine() {
  const bool control = ControlGroup();
  if (control) {
    // These are additions to the present values, so they must run only once per bike. The lower
    // bound rises by 3 and the upper by 4.
    speedSideMax += 4.f;
    speedSideMin += 3.f;
  }
  if (isMirror()) {
    while (!Manager::MultiPlayerGameReady) co_await platform::NextFrame();
  }
  m_rigidbody.Reset(GetComponent<platform::Rigidbody>());
  DatabaseManager* db = DatabaseManager::Instance();
  InitAudioRoot(db && db->settings.AudioMute);
  if (db) {
    if (const auto* weapon = db->weaponProfile.Current()) {
      // init reads the same weapon stats again, which picks up a weapon changed between runs.
      playerBodyPower = static_cast<float>(weapon->weaponPower);
      hitAnimationIndex = weapon->weaponAnimationIndex;
      hitActionRaduis = weapon->weaponRaduis;
    }
  }
  if (auto* effect = nitroVisualEffect.get()) {
    if (auto* trail = effect->GetComponentInChildren<platform::ParticleSystem>(true)) {
      nitroTrailParticle.Reset(trail);
      // Remembers the trail's own emission rate as it was before any nitro effect changes it.
      nitroTrailEmit = trail->emissionRate();
    }
  }
  autoAccelerate = control;
}

// ---------------------------------------------------------------- a run

void PlayerManager::init(bool continueState) {
  DatabaseManager* db = DatabaseManager::Instance();
  Manager* manager = Manager::Instance();
  const VehiclesClass::ItemClass* vehicle = nullptr;
  // A mirror must take its stats from the vehicle its record names; the current entry of the
  // profile is the local player's choice.
  if (db) vehicle = isMirror() ? RemoteMotorItem(*this, *db) : db->VehiclesProfile.Current();
  if (!vehicle) {
    // Without a catalogue the bike keeps the stats it has; the run still resets it.
    platform::Log::Error("PlayerManager: no vehicle in the catalogue; the bike keeps its stats");
  }
  if (db) {
    if (const auto* rider = db->CharactersProfile.Current()) maleGender = rider->maleGender;
    if (const auto* weapon = db->weaponProfile.Current()) {
      playerBodyPower = static_cast<float>(weapon->weaponPower);
      hitAnimationIndex = weapon->weaponAnimationIndex;
      hitActionRaduis = weapon->weaponRaduis;
    }
  }
  tr->set_localScale(Vector3(1.f));
  if (vehicle) {
    brakePowerConst = vehicle->BrakePower();
    float top = vehicle->Speed();
    if (db && db->settings.QuickPlay) top = db->levelManager.GetAutomaticSpeed();
    // Both start equal, but only playerMaxSpeed is altered later, for example by the race-end
    // code, so every new run needs this line to restore it.
    playerMaxSpeed = palyerSpeedMaxConst = top;
    motorBodyPower = vehicle->BodyPower();
    jumpFactor = vehicle->JumpingFactor;
  }
  // The HUD's health bar belongs to the local rider.
  if (manager && !isMirror()) manager->HealthMonitor(100.f);
  acceleration = playerAcceleration;
  if (vehicle) SetEngineClips(vehicle->normalAccAudioClip, vehicle->maxAccAudioClip);
  speedSideCurrent = speedSideMin;
  if (!isMirror() && manager && vehicle) manager->motorName = vehicle->name;

  // Every run starts with one wheelie.
  if (HUDPage* hud = HUDPage::Instance()) {
    hud->SpecialMovementBtnAdd(-10000000);
    hud->SpecialMovementBtnAdd(1);
    hud->EnableSpecialBrakeBtn(false);
  }

  if (auto* capsule = capsuleCollider.get()) capsule->set_enabled(true);
  // Comes after the stats and before the continue branch: it switches the shield off and zeroes
  // its count, which would undo UseShield(2) if it ran later.
  ResetPlayer();
  bike_camera::RestExtraLook(*this);

  // A continue belongs to the same run, so its use counts carry on; only a new run starts them
  // from zero.
  if (!continueState) nitroStarts = shieldStarts = healStarts = 0;
  if (continueState) {
    // The bike is a ghost for the first 0.1 s after a continue, until GhostTimer ends it.
    GhostMode = true;
    StartCoroutine(GhostTimer());
    UseShield(2);
    if (auto* a = animator.get()) {
      a->SetTrigger("Continue");
      ClearDeathBools(a);
    }
  }

  if (auto* a = animator.get()) {
    if (platform::Transform* bone = a->transform()->FindDeep("Bip Head")) {
      head.Reset(bone);
      // One look helper per head: a continue or a new run on the same model replaces it.
      if (headVirtualTarget) platform::Destroy(headVirtualTarget->gameObject());
      platform::GameObject* target = platform::GameObject::Create("headVirtualTarget", nullptr);
      // The helper takes the bone's position and rotation before it is parented, so it starts
      // exactly on the head and then moves with it.
      target->transform()->SetPositionAndRotation(bone->position(), bone->rotation());
      target->transform()->SetParent(bone, true);
      headVirtualTarget.Reset(target->transform());
    }
  }
}

platform::Routine PlayerManager::GhostTimer() {
  co_await platform::WaitForSeconds(0.1f);
  GhostMode = false;
}

// Brings the bike to the state a run starts from, for a new run and a continue alike. It does not
// touch the vehicle stats, which init has set by then.
void PlayerManager::ResetPlayer() {
  slidingstate = jumpingState = rampState = WheeleRampaingState = false;
  isBraking = nitroState = nitroCoolingDownState = false;
  gameSpeed = 0.f;
  nitroCurrentPower = 0.f;
  nitroCounter = 0;
  playerHealth = 100.f;
  normalAccCheck = maxAccCheck = true;
  shieldActivateCount = 0;
  ShieldActive(false);
  if (auto* go = nitroVisualEffect.get()) go->SetActive(false);
  if (auto* go = healthVisualEffect.get()) go->SetActive(false);
  StreakEffect(false);
  ClearDeathBools(animator.get());
  SetRandomAnimForIdle();
  if (auto* steering = controllerSmooth.get()) steering->Init();
  if (auto* ramp = WheeleRampRoot.get()) ramp->gameObject()->SetActive(false);
  if (auto* capsule = capsuleCollider.get()) {
    // The last frame of the run before may have left the collider shifted by a lean or a wheelie.
    capsule->set_center(capsuleColliderCenter);
    capsule->set_radius(capsuleColliderRadius);
  }
  if (!isMirror())
    if (FeedbackPopUp* feedback = FeedbackPopUp::Instance()) feedback->FeedBackItemsSetOff();
  // Riders listed in the run before must not be struck in this one.
  hitTriggedObject.clear();
  RaceEndStop = RaceEndExit = false;
  // Zero means that no side has been chosen yet; RaceEndUpdate picks one on its first frame.
  SideEndExit = 0;
  StartWheelee = false;
  deathKind.clear();
  deathCause.clear();
}

// ---------------------------------------------------------------- every frame

void PlayerManager::Update() {
  // The early returns keep the bike still without a manager, before a match is ready and during
  // the fast intro, so no timer below runs in those times.
  Manager* manager = Manager::Instance();
  if (!manager) return;  // a bike rides only inside a run
  if (Manager::MultiPlayerMode && !Manager::MultiPlayerGameReady) return;
  if (manager->isfastplayingIntro) return;
  const float dt = Time::deltaTime();

  // The flag is set whichever way the roll goes, so there is one chance per run, about one in two,
  // and not one per frame.
  if (!StartWheelee) {
    if (UnseededRandom::value() > 0.5f) AnimatePlayer("Special_Movement");
    StartWheelee = true;
  }

  // From here to the return the finish replaces the normal frame: input, hits, nitro, shield and
  // combos no longer run.
  if (manager->finishedGame || RaceEndStop) {
    if (RaceEndExit) {
      RaceEndUpdate(dt);
    } else if (gameSpeed > 0.f && !isDead()) {
      // The bike coasts to a stop by 8 % per frame, 100 to 92 to 84.64. The value 0.1 is also
      // where RaceEndUpdate starts, as it uses playerMaxSpeed as a share of full speed and not as
      // a speed.
      playerMaxSpeed = 0.1f;
      gameSpeed *= 0.92f;
    } else {
      gameSpeed *= 0.1f;
    }
    return;
  }

  if (!isMirror()) UpdateInput(dt);
  if (auto* a = animator.get()) a->SetBool("IdleFast", inputAcceleration);

  // Exhaust flames follow the throttle unless the throttle is always on.
  if (!autoAccelerate && !inputCachedAcceleration) {
    if (inputAcceleration && !nitroState) {
      nitroTimer = 1000000.f;
      NitroParticle(true);
      if (manager->gameMode != Manager::GameType::TimeTrial && manager->gameStart)
        if (auto* a = animator.get()) a->SetTrigger("Special_Movement");
      if (AudioManager* audio = AudioManager::Instance())
        if (AudioClipPlayer* gear = audiodata::RandomEntry(audio->SFX.PlayerGear)) gear->Play(tr.get());
    }
  } else if (inputCachedAcceleration && !inputAcceleration && !nitroState) {
    NitroParticle(false);
  }
  // Storing false during nitro makes a throttle still held when nitro ends look newly opened,
  // which lights the flames again.
  inputCachedAcceleration = nitroState ? false : inputAcceleration;

  // Braking replaces the speed step for the frame. A mirror brakes here too, but its acceleration
  // is not worked out on this device.
  if (isBraking) {
    BrakeProcces(brakePower);
  } else if (!isMirror()) {
    SpeedProcces();
  }
  if (nitroState) NitroUsageCounter();
  if (shieldState) ShieldCounter();

  HitActionCheck();
  SetColliderCenter();
  EngineSoundUpdate();

  // A new idle pose is picked every 3 s, and the first when the timer's starting value has run
  // out.
  randomIdleTimer -= dt;
  if (randomIdleTimer < 0.f) {
    SetRandomAnimForIdle();
    randomIdleTimer = 3.f;
  }

  UpdateOnAir(dt);
  UpdateCollisionWindow(dt);
  UpdateCombos();
}

void PlayerManager::RaceEndUpdate(float dt) {
  Manager* manager = Manager::Instance();
  IdleAnimate();
  // Chosen once and kept until ResetPlayer clears it: a bike right of sideMoveOffset leaves to the
  // left, the others to the right, without changing sides half-way.
  if (SideEndExit == 0) SideEndExit = (manager && tr->position().x > manager->sideMoveOffset) ? -1 : 1;
  // Eases the share of full speed towards 1: from 0.1 with a frame of 0.02 s it becomes 0.1 + 0.9
  // * 0.02 = 0.118.
  playerMaxSpeed += (1.f - playerMaxSpeed) * Clamp01(dt);
  // With a palyerSpeedMaxConst of 60 and the share at 1, the bike pulls away at 60 * 0.1 = 6 units
  // a second.
  tr->Translate(Vector3(0.f, 0.f, dt * palyerSpeedMaxConst * playerMaxSpeed * 0.1f), platform::Space::Self);
  if (manager && manager->gameMode == Manager::GameType::Race) {
    for (const Vector3& rival : RivalPositions()) {
      // Read again for each rival, because the swerve for the one before may have moved the bike
      // already. Two rivals in the way can push it twice in a frame.
      const Vector3 p = tr->position();
      if (std::fabs(rival.x - p.x) < 1.f && rival.z >= 0.f && p.z < 15.f)
        tr->Translate(Vector3(static_cast<float>(SideEndExit) * 2.f * dt, 0.f, 0.f), platform::Space::Self);
    }
  }
}

void PlayerManager::UpdateInput(float dt) {
  Manager* manager = Manager::Instance();
  if (!manager) return;
  if (manager->GyroController) {
    // With tilt or button steering the throttle is always open; the player only steers.
    inputAcceleration = true;
    if (auto* steering = controllerSmooth.get()) {
      Vector3 g = platform::Input::acceleration();
      const float len = glm::length(g);
      // Dividing by the length leaves the direction of the tilt, so a shake does not count as
      // steering. The check avoids dividing by zero when the sensor reports nothing.
      const float x = len > 1e-6f ? g.x / len : 0.f;
      const float rate = Clamp01(10.f * dt);
      float dir = steering->dirValue;
      if (std::fabs(x) > 0.05f) {
        // Multiplying by the absolute value squares the tilt and keeps its sign: 0.1 aims for 0.8,
        // 0.2 for 3.2. The limit applies to the result and not to the aim, so a strong tilt
        // reaches full lock sooner.
        dir += (x * std::fabs(x) * 80.f - dir) * rate;
        dir = std::clamp(dir, -1.f, 1.f);
      } else {
        // Inside the dead zone of 0.05 the steering eases back to the centre, so a hand that
        // trembles does not move the bike.
        dir += (0.f - dir) * rate;
      }
      steering->dirValue = dir;
    }
  } else if (manager->ButtonController) {
    inputAcceleration = true;
  }
  // The simple controller: the HUD writes inputAcceleration.
}

void PlayerManager::UpdateOnAir(float dt) {
  const float y = tr->position().y;
  // The 2 s count from the moment the bike passes 0.75 and run on even if it lands sooner; the
  // flag keeps them from restarting while it is up.
  if (y > 0.75f && !checkingOnTheAirFlag) {
    checkingOnTheAirTime = 2.f;
    checkingOnTheAirFlag = true;
  }
  if (checkingOnTheAirFlag) {
    checkingOnTheAirTime -= dt;
    if (checkingOnTheAirTime < 0.f) {
      checkingOnTheAirFlag = false;
      // Stuck up high: bring the bike back down.
      if (auto* steering = controllerSmooth.get()) steering->setOffsetHeight = 0.f;
    }
  }
  // A jump ends only close to the ground, whatever the timer above says.
  if (y < 0.1f) jumpingState = false;
}

void PlayerManager::UpdateCollisionWindow(float dt) {
  if (hitMomentTime > 0.f) hitMomentTime -= dt;
  // The side lock can last only while hitMomentTime is at least 0.8: set to 1.0, it holds for
  // about 0.2 s and is then released every frame.
  if (hitMomentTime < 0.8f)
    if (auto* steering = controllerSmooth.get()) steering->SideLock = 0;
}

// ---------------------------------------------------------------- speed

void PlayerManager::SpeedProcces() {
  const float dt = Time::deltaTime();
  acceleration = nitroState ? 1.f : playerAcceleration;
  const float ratio = playerMaxSpeed > 0.f ? gameSpeed / playerMaxSpeed : 0.f;
  // Side speed grows with forward speed: with bounds of 4 and 10, half of top speed aims for 7, or
  // 7.7 under nitro. The next line eases towards it.
  const float sideTarget = (speedSideMin + (speedSideMax - speedSideMin) * ratio) * (nitroState ? 1.1f : 1.f);
  speedSideCurrent += (sideTarget - speedSideCurrent) * Clamp01(acceleration * dt);

  // The factor 60 makes the acceleration a gain per frame at 60 frames a second, independent of
  // the real rate: 0.5 with a frame of 0.02 s adds 0.6.
  const float step = acceleration * dt * 60.f;
  if (!nitroCoolingDownState) {
    const float half = static_cast<float>(playerMinSpeed());
    if (autoAccelerate) {
      gameSpeed += step;
    } else if (inputAcceleration || gameSpeed < half || nitroState) {
      // Below half of top speed the bike gathers speed without any throttle; above it a closed
      // throttle slows it, so it settles around the half.
      gameSpeed += step;
    } else if (gameSpeed > half) {
      gameSpeed -= step;
    }
  }

  // Speed above the top after nitro drains off gently instead of being cut. The phase ends when
  // the excess is under 1 % of the speed, about 101 for a top of 100, and the clamp takes the rest
  // on the next frame.
  if (nitroCoolingDownState && gameSpeed > playerMaxSpeed) {
    gameSpeed += (playerMaxSpeed - gameSpeed) * Clamp01(0.3f * dt);
    if (gameSpeed - playerMaxSpeed < 0.01f * gameSpeed) nitroCoolingDownState = false;
  } else {
    // std::clamp needs an upper bound that is not below the lower one, hence the max with zero.
    gameSpeed = std::clamp(gameSpeed, 0.f, std::max(playerMaxSpeed, 0.f));
    nitroCoolingDownState = false;
  }
}

// Gives the speed one frame of full throttle would lead to. gameSpeed stays as it is, but
// acceleration is overwritten.
float PlayerManager::SpeedProccesPredict(float speed) {
  acceleration = nitroState ? 1.f : playerAcceleration;
  return std::clamp(speed + acceleration * Time::deltaTime() * 60.f, 0.f, std::max(playerMaxSpeed, 0.f));
}

float PlayerManager::SpeedProccesDistancePeriod(float speed, float periodTime) {
  acceleration = nitroState ? 1.f : playerAcceleration;
  const float dt = Time::deltaTime();
  // periodTime is cut to a whole number and two steps are added, each as long as the current
  // frame: 10.7 gives 12 steps. Each adds its distance before the speed rises.
  const int steps = static_cast<int>(periodTime) + 2;
  float distance = 0.f;
  for (int i = 0; i < steps; ++i) {
    distance += speed * dt;
    speed = std::clamp(speed + acceleration * dt, 0.f, std::max(playerMaxSpeed, 0.f));
  }
  return distance;
}

// ---------------------------------------------------------------- brake

void PlayerManager::Brake() {
  // Only starts the braking; Update then calls BrakeProcces every frame until it clears isBraking.
  isBraking = true;
  brakePower = brakePowerConst;
  HeavyBrakeAnimate();
}

void PlayerManager::BrakeProcces(float power) {
  const float dt = Time::deltaTime();
  // The factor grows with time, so the brake bites harder the longer it lasts. At 1.5, with a
  // power of 20 and a frame of 0.02 s, the speed drops by 0.6.
  brakeFactor += dt;
  if (gameSpeed > 0.5f * playerMaxSpeed) {
    gameSpeed -= brakeFactor * power * dt;
    if (heavyBrakeAnimate && gameSpeed < 0.8f * playerMaxSpeed) {
      HeavyBrakeAnimate();
      heavyBrakeAnimate = false;
    }
  } else {
    // Braking ends by itself at half of playerMaxSpeed, and the factor goes back to 1 for the next
    // time.
    brakeFactor = 1.f;
    isBraking = false;
  }
}

// ---------------------------------------------------------------- hit points, pose, collider

void PlayerManager::HealthCalculate(float damage) {
  // A negative damage heals, and the clamp holds the result between 0 and 100: -20 on 90 gives
  // 100.
  playerHealth = std::clamp(playerHealth - damage, 0.f, 100.f);
  // The HUD shows the local rider's hit points, never a mirror's.
  if (isMirror()) return;
  if (Manager* manager = Manager::Instance()) manager->HealthMonitor(playerHealth);
}

void PlayerManager::DecreaseSpeed(float Firiction) {
  // The argument is the share that remains, not the share lost: 0.8 turns 50 into 40.
  gameSpeed *= Firiction;
}

void PlayerManager::SetPlayerPos(float x, float z) {
  tr->set_position(Vector3(x, 0.5f, z));
}

void PlayerManager::SetPlayerSliding(bool value) {
  slidingstate = value;
  // Both special poses end whether a slide begins or stops.
  WheeleRampaingState = false;
  SpecialMovementState = false;
}

void PlayerManager::SetColliderCenter() {
  platform::CapsuleCollider* capsule = capsuleCollider.get();
  if (!capsule) return;
  if (slidingstate || jumpingState || SpecialMovementState) {
    if (SpecialMovementState && !WheeleRampaingState) {
      // The armed wheelie lifts the front: the collider reaches ahead with the speed.
      const Vector3 target = capsuleColliderCenter + Vector3(0.f, 0.f, 1.f) * (gameSpeed / 50.f);
      const Vector3 c = capsule->center();
      capsule->set_center(c + (target - c) * Clamp01(10.f * Time::deltaTime()));
    } else {
      capsule->set_center(capsuleColliderCenter);
    }
    capsule->set_radius(capsuleColliderRadius);
    return;
  }
  // Leaning: the collider slides towards the lean and widens with it.
  float z = tr->localEulerAngles().z;
  // Euler angles may come as 0 to 360, so a lean of 350 is read as -10; otherwise a slight lean to
  // one side would count as a huge one to the other.
  if (z >= 180.f) z -= 360.f;
  const float a = z / 50.f;
  // At -10 degrees the share is -0.2: the centre moves 0.2 towards positive x and the radius grows
  // by the factor 0.2 * 1.3 + 1 = 1.26.
  capsule->set_center(capsuleColliderCenter + a * Vector3(-1.f, 0.f, 0.f));
  capsule->set_radius((std::fabs(a) * 1.3f + 1.f) * capsuleColliderRadius);
}

void PlayerManager::SetPlayerFrontLight(platform::Transform* light) {
  frontLight.Reset(light);
}

void PlayerManager::SetLightOn(bool on, const platform::Color& color) {
  platform::Transform* light = frontLight.get();
  if (!light) return;
  light->gameObject()->SetActive(on);
  // The colour is written only when the light goes on; switching it off leaves the material as it
  // was.
  if (on && frontLightMaterial) frontLightMaterial->SetColor("_Color", color);
}

void PlayerManager::ShadowInit(platform::Transform* shadowTransform) {
  shadow.Reset(shadowTransform);
}

void PlayerManager::SetVisualParent(platform::Transform* parent) {
  if (auto* root = visualEffectRoot.get()) root->SetParent(parent, true);
}

}  // namespace game

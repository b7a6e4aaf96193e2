/*
 * Runs what happens when a bike, rival or car touches a trigger on the road: pickups, width
 * changes, check points, the finish and overtakes. Flags on the component select the kind, and
 * OnTriggerEnter passes the contact to one handler, then adds the optional slow motion, animation
 * and sound. It stores the touching bike in player and isPlayer first, because the handlers read
 * them. A width change lasts longer than one call: entering sets roadWidthFlag, Update blends the
 * limits while it is set, and leaving ends it.
 */
#include "gameplay/world/TriggerController.h"

#include <algorithm>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/MatchBase.h"
#include "foundation/utility/MuRandom.h"
#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/BentWorldOffsetController.h"
#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"

NL_REGISTER_COMPONENT(game::TriggerController, "TriggerController");

namespace game {

using platform::GameObject;
using platform::Vector3;

namespace {

// The bike the manager holds, which need not be the one that touched the trigger; that one is kept
// in player.
PlayerManager* LocalBike() {
  Manager* manager = Manager::Instance();
  return manager ? manager->player.get() : nullptr;
}

constexpr float kEffectLifetime = 3.f;

}  // namespace

// ---------------------------------------------------------------- lifecycle

void TriggerController::OnEnable() {
  // A randomized nitro switches itself off on about half of the enables. The draw is made only for
  // those triggers, so other kinds do not advance the random sequence.
  if (nitro && randomEnabled && MuRandom::Value() > 0.5f) {
    gameObject()->SetActive(false);
    return;
  }
  if (syncRaceEnabled) {
    const MatchBase* match = GameRaceGroup::Match();
    // Powerups are removed only if the match has both CustomSetting and NoPowerup set.
    if (match && match->CustomSetting && match->NoPowerup) {
      gameObject()->SetActive(false);
      return;
    }
  }
  if (RunAnimate) {
    // Held still until contact; AnimateProcess enables the animators again and starts them.
    if (platform::Animator* a = animtorObject.get()) a->set_enabled(false);
    if (platform::Animator* a = animtorObjectExt.get()) a->set_enabled(false);
  }
}

void TriggerController::Start() {
  player.Reset(LocalBike());
  // The blend in SetPlayerMoveMentLimitedRational measures this transform, which is fixed here and
  // not changed by later contacts.
  playerTransform.Reset(player ? player->transform() : nullptr);
  if (roadWidthChange) {
    colliderBox.Reset(GetComponent<platform::BoxCollider>());
    if (platform::Transform* parent = transform()->parent()) {
      // The piece whose width and offset the zone leads to is searched from the trigger's parent.
      // A zone without a parent leaves it unset, and the blend then does nothing.
      newRoadPack.Reset(parent->gameObject()->GetComponentInParent<RoadPackController>(true));
      roadLoclZscale = parent->localScale().z;
    }
  }
  if (shield || coin || nitro || collectItem) {
    if (platform::Renderer* r = gameObject()->GetComponentInChildren<platform::Renderer>())
      if (VelocitySmear* blur = VelocitySmear::Instance()) blur->AddMaskObject(r);
  }
}

void TriggerController::Update() {
  // The limits follow the bike's position, so they are recomputed each frame while it is inside
  // the zone.
  if (roadWidthFlag) SetPlayerMoveMentLimitedRational();
}

// ---------------------------------------------------------------- contacts

void TriggerController::OnTriggerEnter(platform::Collider& other) {
  GameObject* touching = other.gameObject();
  if (touching->CompareTag(PLAYER)) {
    PlayerManager* bike = touching->GetComponentInParent<PlayerManager>();
    player.Reset(bike);
    // Another rider's bike carries the same tag, so the tag alone does not mean the local player.
    // Handlers that get false still use up the item but give the local player no reward.
    isPlayer = bike && bike->PStatus == PlayerStatus::Player;
    // A one-time trigger turns off its colliders before its handler runs, so a second contact
    // cannot collect it again. Width zones keep theirs because OnTriggerExit has to fire, and the
    // finish keeps them for the riders still to come.
    if (!reUsable && !roadWidthChange && !endPackRoad) {
      for (platform::Collider* own : gameObject()->GetComponents<platform::Collider>())
        own->set_enabled(false);
      BentWorldOffsetController::DisableOn(gameObject());
    }
    // The first flag that is set wins: a trigger marked both shield and coin acts as a shield
    // only. New kinds therefore need a deliberate place in this chain.
    if (shield) {
      Shield(isPlayer);
    } else if (coin) {
      Coin(isPlayer);
    } else if (collectItem) {
      CollectItem();
    } else if (specialMovement) {
      SpecialMovement(isPlayer);
    } else if (specialBrake) {
      SpecialBrake(isPlayer);
    } else if (health) {
      HealthSpell(isPlayer);
    } else if (nitro) {
      Nitro(isPlayer);
    } else if (roadWidthChange) {
      if (isPlayer) ChangeLaneWdithCheck();
    } else if (checkPoint) {
      if (isPlayer) CheckPointTimeTrial();
    } else if (endPackRoad) {
      Manager* manager = Manager::Instance();
      if (manager && manager->gameMode == Manager::GameType::Multiplayer) {
        EndMultiPlayerGameRaceGroup();
      } else {
        EndGameRaceGroup();
      }
    }
    // These extras do not depend on the kind and run after it. Several handlers have already
    // called DestroyMe by now, so this part relies on the object staying usable until the contact
    // has been handled.
    if (slowMotion && isPlayer) SlowProcces();
    if (RunAnimate) AnimateProcess();
    if (SFX && sfxSound) {
      if (AudioManager* audio = AudioManager::Instance()) audio->Play(sfxSound, 1.f);
    }
    if (destroyItem) {
      if (Manager* manager = Manager::Instance()) manager->DestroyedItem(1, gameObject()->name);
    }
    return;
  }

  if (touching->CompareTag(ENEMY)) {
    // Rivals take nitro and shields only where the trigger's world z is below 100; farther along
    // the road those items stay in place. The other kinds have no such limit, and coins,
    // collectables and check points do not react to rivals.
    const bool near = transform()->position().z < 100.f;
    if (roadWidthChange) {
      SetEnemyMoveMentLimited(touching);
    } else if (nitro && near) {
      EnemyNitroProcces(touching);
    } else if (specialMovement) {
      EnemySpecialMoveProcces(touching);
    } else if (specialBrake) {
      EnemySpecialBrakeProcces(touching);
    } else if (health) {
      EnemyHealthProcces(touching);
    } else if (shield && near) {
      EnemyShieldProcces(touching);
    } else if (endPackRoad) {
      EnemyRaceProcess(touching);
    }
  }
}

void TriggerController::OnTriggerExit(platform::Collider& other) {
  GameObject* leaving = other.gameObject();
  if (overTake && leaving->CompareTag(CAR)) OverTake(other);
  if (roadWidthChange && roadWidthFlag && leaving->CompareTag(PLAYER)) {
    PlayerManager* bike = leaving->GetComponentInParent<PlayerManager>();
    // Only the local bike ends the blend. The final limits are then set straight from the piece,
    // so they are exact even if the last blended frame stopped short of the end.
    if (bike && bike->PStatus == PlayerStatus::Player) {
      roadWidthFlag = false;
      bike->changingWeidthState = false;
      if (Manager* manager = Manager::Instance()) manager->SetPlayerLimited(newRoadPack.get());
    }
  }
}

// ---------------------------------------------------------------- the kinds

void TriggerController::Shield(bool local) {
  // The bike gets the shield only if it is the local one, but the effect and the removal happen
  // for any bike.
  if (PlayerManager* bike = player.get(); local && bike) bike->UseShield(1);
  InstansiateVFX(shieldReciveVfx);
  DestroyMe();
}

void TriggerController::Coin(bool local) {
  if (local) {
    if (Manager* manager = Manager::Instance()) manager->InGameCoinProcces(coinAmount);
  }
  InstansiateVFX(coinRecieveVfx);
  DestroyMe();
}

// Takes no local flag, so a contact by any bike raises the count.
void TriggerController::CollectItem() {
  if (Manager* manager = Manager::Instance()) {
    ++manager->CollectedItem;
    if (HUDPage* hud = HUDPage::Instance()) hud->collectItem.set_CollectedItems(manager->CollectedItem);
    const MatchBase* match = GameRaceGroup::Match();
    // Tested for equality, so the completion sound plays when the count reaches the target and not
    // for items collected beyond it.
    if (match && manager->CollectedItem == match->CollectItemTarget) {
      if (AudioManager* audio = AudioManager::Instance()) audio->SFX.PlayCollectAllItems();
    }
  }
  InstansiateVFX(collectItemRecieveVfx);
  DestroyMe();
}

void TriggerController::SpecialMovement(bool local) {
  if (local)
    if (HUDPage* hud = HUDPage::Instance()) hud->SpecialMovementBtnAdd(1);
  // The effect is attached to the manager's bike, or gets no parent when there is none.
  PlayerManager* bike = LocalBike();
  InstansiateVFX(specialMovementVfx, bike ? bike->transform() : nullptr);
  DestroyMe();
}

void TriggerController::SpecialBrake(bool local) {
  if (local)
    if (HUDPage* hud = HUDPage::Instance()) hud->EnableSpecialBrakeBtn(true);
  PlayerManager* bike = LocalBike();
  InstansiateVFX(specialBrakeVfx, bike ? bike->transform() : nullptr);
  DestroyMe();
}

void TriggerController::HealthSpell(bool local) {
  if (local) {
    if (PlayerManager* bike = player.get()) bike->HealthSpell(static_cast<float>(healthAmount));
    if (PlayerManager* bike = player.get()) bike->HealthVisualEffect();
    Manager* manager = Manager::Instance();
    // The catch animation is skipped once the game has finished, while the health itself is still
    // given.
    if (manager && !manager->finishedGame) EventCatchAnimator();
  }
  PlayerManager* bike = LocalBike();
  InstansiateVFX(healthoReciveVfx, bike ? bike->transform() : nullptr);
  DestroyMe();
}

void TriggerController::Nitro(bool local) {
  if (local) {
    if (PlayerManager* bike = player.get()) bike->NitroProcces(nitroPower, nitroTime);
    // The timer takes the bike's own particle colour, or white without a bike, and its alpha is
    // then set to 0.7 in either case.
    platform::Color color = player ? player->nitroParticleColor : platform::Color::white();
    color.a = 0.7f;
    if (FeedbackPopUp* feedback = FeedbackPopUp::Instance())
      feedback->NitroTimer(static_cast<float>(nitroTime), color);
  }
  InstansiateVFX(nitroReciveVfx);
  DestroyMe();
}

void TriggerController::ChangeLaneWdithCheck() {
  roadWidthFlag = true;
  if (PlayerManager* bike = player.get()) bike->changingWeidthState = true;
  // The width and offset in force on entry are the starting point of the blend, so they are copied
  // once here and not read again each frame.
  if (Manager* manager = Manager::Instance()) previousRoadPackParameter = manager->previousRoadPackParam;
}

// Moves the limits from the old piece's values to the new ones in step with the bike's progress
// through the zone. With a span of 20 centred at z 50 the zone ends at 60; a bike at 45 gives t =
// 1 - 15/20 = 0.25. A width going from 8 to 12 is then 9, and an offset going from 0 to 2 is 0.5.
void TriggerController::SetPlayerMoveMentLimitedRational() {
  Manager* manager = Manager::Instance();
  RoadPackController* piece = newRoadPack.get();
  platform::Transform* bike = playerTransform.get();
  if (!manager || !piece || !bike) return;
  const float span = (colliderBox ? colliderBox->size().z : 0.f) * roadLoclZscale;
  // A zone without a measurable length applies the new limits in full and avoids a division by
  // zero.
  float t = 1.f;
  if (span > 0.f) {
    const float zoneEnd = transform()->position().z + span * 0.5f;
    t = std::clamp(1.f - (zoneEnd - bike->position().z) / span, 0.f, 1.f);
  }
  const float oldWidth = previousRoadPackParameter.x;
  const float oldOffset = previousRoadPackParameter.y;
  // The manager takes half the width here, so a blended width of 9 is passed as 4.5.
  manager->SetPlayerLimited((oldWidth + t * (piece->width - oldWidth)) * 0.5f,
                            oldOffset + t * (piece->offset - oldOffset));
}

// Applies the piece's limits at once, without the blend.
void TriggerController::SetPlayerMoveMentLimited() {
  if (Manager* manager = Manager::Instance()) manager->SetPlayerLimited(newRoadPack.get());
}

void TriggerController::CheckPointTimeTrial() {
  if (PlayerManager* bike = player.get()) bike->HealthSpell(10.f);
  if (PlayerManager* bike = player.get()) bike->TollAnimate();
  if (Manager* manager = Manager::Instance()) {
    manager->PassedCheckpoint();
    manager->GameTimeTrialDistanceScore();
  }
  // The factor is 1 up to a speed of 120 and falls as the bike goes faster: 180 gives (1 - 1.5) *
  // 0.5 + 1 = 0.75, and from 240 on it stays at 0.5.
  const float factor = std::clamp((1.f - Manager::VisualSpeedNow() / 120.f) * 0.5f + 1.f, 0.5f, 1.f);
  if (Manager* m = Manager::Instance()) m->SlowMoation(0.2f, 3.f, factor, false);
}

void TriggerController::EndMultiPlayerGameRaceGroup() {
  // The local bike ends the race through the group. A remote bike only has its steering marked
  // finished and its own race ended, so the local race goes on.
  if (isPlayer) {
    if (GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get()) race->EndRaceGroup(player.get());
  } else {
    if (PlayerManager* remote = player.get()) {
      if (PlayerControllerSmooth* steering = remote->controllerSmooth.get()) steering->Finished = true;
      remote->EndRace();
    }
  }
  // Incremented before it is logged, so the first bike to pass is reported as 1.
  const int passed = ++GameRaceGroup::MultiPlayersPassed;
  platform::LogLine(platform::LogLevel::Info, "New player passed '", player ? player->gameObject()->name : "",
                    "' ", passed);
}

void TriggerController::EndGameRaceGroup() {
  if (GameRaceGroup* race = GameRaceGroup::Instance.get()) race->EndRaceGroup(player.get());
}

void TriggerController::SlowProcces() {
  PlayerManager* bike = player.get();
  Manager* manager = Manager::Instance();
  // Slow motion is refused without a bike or manager, during a jump and in Multiplayer. CanDoSlow
  // has the last word.
  if (!bike || bike->jumpingState || !manager || manager->gameMode == Manager::GameType::Multiplayer) return;
  if (!bike->CanDoSlow()) return;
  if (Manager* m = Manager::Instance()) m->SlowMoation(timerStart, timerEnd, slowValue, true);
}

void TriggerController::AnimateProcess() {
  // Created under this trigger and not through InstansiateVFX, so it gets no timed removal of its
  // own.
  if (!animationIntroVFX.empty()) platform::Resources::Instantiate(animationIntroVFX.path, transform());
  // Playback speeds up with the bike: 120 or less plays at 1, 240 at 1.4, and from 420 on it stays
  // at 2.
  const float speed = std::clamp((Manager::VisualSpeedNow() - 120.f) / 120.f * 0.4f + 1.f, 1.f, 2.f);
  for (platform::Animator* a : {animtorObject.get(), animtorObjectExt.get()}) {
    if (!a) continue;
    a->set_speed(speed);
    a->set_enabled(true);
    a->Play(0);
  }
}

// ---------------------------------------------------------------- rivals

void TriggerController::SetEnemyMoveMentLimited(GameObject* rival) {
  // Rivals get the new width, offset and height in one step on entry. The piece was found in
  // Start, so nothing happens for a zone that has none.
  if (RoadPackController* piece = newRoadPack.get())
    if (EnemyController* rider = EnemyController::Of(rival))
      rider->SetLimitRoadWidth(piece->width, piece->offset, piece->heightFromFloor);
}

void TriggerController::EnemyNitroProcces(GameObject* rival) {
  if (EnemyController* rider = EnemyController::Of(rival)) rider->NitroProcces();
  InstansiateVFX(nitroReciveVfx);
  DestroyMe();
}

// The rival gains nothing from this item, but it is used up all the same, as with the special
// brake below.
void TriggerController::EnemySpecialMoveProcces(GameObject*) {
  InstansiateVFX(specialMovementVfx);
  DestroyMe();
}

void TriggerController::EnemySpecialBrakeProcces(GameObject*) {
  InstansiateVFX(specialBrakeVfx);
  DestroyMe();
}

void TriggerController::EnemyHealthProcces(GameObject* rival) {
  if (EnemyController* rider = EnemyController::Of(rival)) rider->HealthProcces();
  InstansiateVFX(healthoReciveVfx);
  DestroyMe();
}

void TriggerController::EnemyShieldProcces(GameObject* rival) {
  if (EnemyController* rider = EnemyController::Of(rival)) rider->ShieldProcces();
  InstansiateVFX(shieldReciveVfx);
  DestroyMe();
}

// The rider's own race ends before the group is told that it passed.
void TriggerController::EnemyRaceProcess(GameObject* rival) {
  if (EnemyController* rider = EnemyController::Of(rival)) rider->EndRace();
  if (GameRaceGroup* race = GameRaceGroup::Instance.get()) race->EnemyPassRaceEnding(rival);
}

// ---------------------------------------------------------------- overtake, effects

void TriggerController::OverTake(platform::Collider& car) {
  PlayerManager* bike = LocalBike();
  Manager* manager = Manager::Instance();
  // Remembered before the combo call, because the difference afterwards shows whether the run
  // counted this overtake. Going from 7 to 8 adds 1 to the summary, and staying at 7 adds nothing.
  const int counted = manager ? manager->overTake : 0;
  if (bike && !bike->carHit) bike->AddOverTakeCombo();
  // The combo skips overtakes in the air; the summary counts what the run counted.
  if (manager && manager->overTake > counted) RoadPackManager::overtakes += manager->overTake - counted;
  platform::BoxCollider* box = dynamic_cast<platform::BoxCollider*>(&car);
  if (!box) box = car.gameObject()->GetComponent<platform::BoxCollider>();
  // The length is in world units, and the absolute value covers mirrored scales. A box of 4 scaled
  // by 1.5 is 6 long and gets the medium horn; exactly 6.5 is still medium, and a car without a
  // box counts as 0 and gets the light one.
  const float carLength = box ? box->size().z * std::abs(box->transform()->lossyScale().z) : 0.f;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (carLength > 6.5f) {
    audio->SFX.trafficCar.PlayHornHeavy();
  } else if (carLength > 5.f) {
    audio->SFX.trafficCar.PlayHornMedium();
  } else {
    audio->SFX.trafficCar.PlayHornLight();
  }
}

// Places the effect one unit further along z than the trigger and unrotated, and returns null when
// no effect is set. It is not made a child of the trigger, so it can outlast the DestroyMe that
// usually follows.
GameObject* TriggerController::InstansiateVFX(const platform::Prefab& vfx, platform::Transform* parent) {
  if (vfx.empty()) return nullptr;
  const Vector3 at = transform()->position() + Vector3(0.f, 0.f, 1.f);
  GameObject* go = platform::Resources::Instantiate(vfx.path, at, platform::Quaternion(1, 0, 0, 0), parent);
  // Effects are one-shots and nothing else removes them.
  if (go) platform::Destroy(go, kEffectLifetime);
  return go;
}

void TriggerController::DestroyMe() {
  // Callers start their effect before this, because its position is read from this object.
  platform::Destroy(gameObject());
}

void TriggerController::EventCatchAnimator() {
  if (PlayerManager* bike = player.get()) bike->EvectCatchAnimate();
}

}  // namespace game

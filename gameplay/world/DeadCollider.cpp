/*
 * Turns contact with a vehicle's lethal zone into deaths, and moves a hit car along for a while.
 * Both physics callbacks first find the bike concerned and stop if there is none, if it is a ghost
 * or if the game has finished. They then go by the tag of what touched: a player's bike dies by
 * KillBike, a traffic car is wrecked through its Health, and a rival other than the boss dies
 * head-on. CarHitAnimateSyncSpeed works on its own, driven by its timer.
 */
#include <string>

#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/ObstacleProperty.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

NL_REGISTER_COMPONENT(game::DeadCollider, "DeadCollider");
NL_REGISTER_COMPONENT(game::CarHitAnimateSyncSpeed, "CarHitAnimateSyncSpeed");

namespace game {

using platform::GameObject;

namespace {

// The bike a collider belongs to in an online race: a remote rider's through its network
// face, else the local bike's own.
PlayerManager* RiderOfCollider(platform::Collider& collider) {
  GameObject* go = collider.gameObject();
  // The network face is looked for first, so a remote rider is found whatever the mode; its bike
  // reference may be empty, which is why callers test the result.
  if (const MultiplayerPlayersController* face = go->GetComponentInParent<MultiplayerPlayersController>())
    return face->playerManagerServer.get();
  if (!Manager::MultiPlayerMode) return nullptr;
  return go->GetComponentInParent<PlayerManager>();
}

void KillBike(PlayerManager* bike, GameObject* vehicle) {
  const std::string name = vehicle ? vehicle->name : std::string();
  // The match is case-sensitive and anywhere in the name: "BigTruck2" gives a side death, while
  // "truck" or a missing vehicle gives a frontal one.
  if (name.find("Truck") != std::string::npos) {
    bike->SideDeath(vehicle);
  } else {
    bike->FrontDead(vehicle);
  }
}

void WreckCar(GameObject* car) {
  // Stay callbacks can ask for this step after step; Health::Dead acts on the first call and
  // ignores the rest.
  if (Health* h = car->GetComponentInParent<Health>()) h->Dead();
}

// A rival rider (not the boss) that rides into a car's lethal zone dies head-on.
void FrontDeadUnlessBoss(GameObject* touching) {
  if (EnemyController* rider = EnemyController::Of(touching); rider && !rider->Boss) rider->FrontDead();
}

}  // namespace

// Falls back from the nearest ObstacleProperty to the direct parent, then to the zone itself, so
// the result is never null and callers may read its name.
GameObject* DeadCollider::Vehicle() const {
  if (ObstacleProperty* vehicle = gameObject()->GetComponentInParent<ObstacleProperty>())
    return vehicle->gameObject();
  return gameObject()->parentObject() ? gameObject()->parentObject() : gameObject();
}

void DeadCollider::OnTriggerStay(platform::Collider& other) {
  Manager* manager = Manager::Instance();
  if (!manager) return;
  // Offline the player's bike is used whatever touched the zone, so traffic cars and rivals get
  // past the next check. Online, a collider that belongs to no rider yields null and ends the call
  // there.
  PlayerManager* bike = Manager::MultiPlayerMode ? RiderOfCollider(other) : manager->player.get();
  if (!bike || bike->GhostMode || manager->finishedGame) return;

  GameObject* touching = other.gameObject();
  ++counter;
  // A bike must stay inside for three physics steps; a glancing touch is not a death.
  if (counter >= 3 && touching->CompareTag(PlayerTag) && !manager->finishedGame) {
    GameObject* vehicle = Vehicle();
    // The zone goes off before the death is handled, so it does not go on reporting the same bike.
    gameObject()->SetActive(false);
    platform::Log::Info(vehicle->name);
    KillBike(bike, vehicle);
  } else if (touching->CompareTag(TrafficCarTag)) {
    WreckCar(touching);
  }
  if (touching->CompareTag(EnemyTag)) FrontDeadUnlessBoss(touching);
}

void DeadCollider::OnCollisionEnter(const platform::Collision& collision) {
  Manager* manager = Manager::Instance();
  if (!manager || manager->finishedGame || !collision.collider) return;
  // Offline this is null unless the collider has a network face, so a solid contact normally has
  // an effect only in online races. Unlike the trigger, it kills on first contact.
  PlayerManager* bike = RiderOfCollider(*collision.collider);
  if (!bike || bike->GhostMode) return;
  GameObject* touching = collision.collider->gameObject();
  if (touching->CompareTag(PlayerTag)) {
    KillBike(bike, Vehicle());
  } else if (touching->CompareTag(TrafficCarTag)) {
    WreckCar(touching);
  }
  if (touching->CompareTag(EnemyTag)) FrontDeadUnlessBoss(touching);
}

void CarHitAnimateSyncSpeed::Start() {
  // Picks one of four animation variants, 0 to 3.
  if (platform::Animator* a = animator.get())
    a->SetInteger(RandomAnim, platform::UnseededRandom::Range(0, 4));
}

void CarHitAnimateSyncSpeed::Update() {
  // Nothing moves until the timer is above zero. While it runs the car goes forward at half the
  // manager's real speed: at 40 and a 0.02 s frame, 40 * 0.5 * 0.02 = 0.4 units. Without a manager
  // the timer still runs down but the car stands still.
  if (timer <= 0.f) return;
  const float dt = platform::Time::deltaTime();
  timer -= dt;
  Manager* manager = Manager::Instance();
  const float speed = manager ? manager->getRealSpeed() * 0.5f : 0.f;
  platform::Transform* t = transform();
  t->set_position(t->position() + t->forward() * (speed * dt));
}

}  // namespace game

// What happens when the bike touches something: damage and speed loss, push-off, shield
// smashes that throw cars and obstacles off the road, and the deaths.
#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/audio/AudioTables.h"
#include "gameplay/hazards/EnemyDroppedObstacle.h"
#include "gameplay/player/BikeCamera.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/BentWorldOffsetController.h"
#include "gameplay/world/Health.h"
#include "gameplay/world/ObstacleProperty.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "services/analytics/AnalyticsManager.h"

namespace game {

using platform::Vector3;

namespace {

constexpr float kRad2Deg = 57.29577951308232f;

// The object a contact is with: the one carrying the hit points when there are any (a
// car's colliders may sit on its children), else the rigid body's, else the collider's.
platform::GameObject* ContactObject(const platform::Collision& c) {
  // Looking upwards makes all colliders of one car give the same object, which the repeat-contact
  // test in OnCollisionEnter relies on.
  if (c.gameObject)
    if (Health* h = c.gameObject->GetComponentInParent<Health>()) return h->gameObject();
  if (c.transform) return c.transform->gameObject();
  return c.gameObject;
}

// Accepts null, so Damage can test tags without knowing whether there was an object.
bool Tagged(platform::GameObject* go, const char* tag) {
  return go && go->CompareTag(tag);
}

}  // namespace

// The rider's hit shout, by gender.
static void HitShout(const PlayerManager& bike) {
  AudioManager::PlayRandomSFX(
      bike.maleGender ? &audiodata::SFXDataClass::PlayerHitMale : &audiodata::SFXDataClass::PlayerHitFemale,
      bike.transform());
}

// ---------------------------------------------------------------- contacts

void PlayerManager::OnCollisionEnter(const platform::Collision& collision) {
  // No contact counts without a manager, once the game is finished, during a ramp wheelie or in
  // ghost mode.
  Manager* manager = Manager::Instance();
  if (!manager || manager->finishedGame || WheeleRampaingState || GhostMode) return;
  platform::GameObject* object = ContactObject(collision);
  if (!object) return;
  platform::Transform* t = object->transform();
  // Contacts with the same object inside the collision window cost nothing.
  if (hitMomentTime > 0.f && hitLastCollision.get() == t) return;
  // Opens the collision window and remembers the object. This happens before the special-move
  // branch, so a contact that ends in a wheelie also keeps the same object from counting again at
  // once.
  hitMomentTime = 1.f;
  hitLastCollision.Reset(t);

  platform::Collider* other = collision.collider;
  // During a special move, touching anything but an enemy or a ramp goes to the wheelie and costs
  // no health. The tag is read from the collider itself, and a missing collider counts as anything
  // else.
  if (SpecialMovementState && !(other && (other->CompareTag(ENEMYTAG) || other->CompareTag(RAMPTAG)))) {
    SpecialMovementWheele();
    return;
  }

  carHit = true;
  // Stored before Damage runs, because Damage and DamageAnimate read the field. A collision
  // without contact points counts as head-on, 0.
  hitSign = collision.contacts.empty() ? 0 : ComputeCollsionSideHit(collision.contacts.front().point);
  Health* health = Health::Of(object);
  // Null for things without hit points; OnCollisionStay uses it to choose how to push the bike
  // off.
  collidedHitHealth.Reset(health);

  if (!shieldState) {
    Damage(object, hitSign, 1.f);
    bike_camera::HitShake(*this, 1.f, 1.f);
    return;
  }
  if (!health) return;
  health->playerhitSign = static_cast<float>(hitSign);
  const Health::Type type = health->type;
  // The blow grows with the shield count: 2 gives 200 points. Objects of other types take no
  // damage here.
  if (type == Health::Type::TrafficCar || type == Health::Type::Obstacle)
    health->Damage(static_cast<float>(shieldActivateCount) * 100.f, false, false);
  // Also true for an object that was dead before this contact, which is then thrown off the road
  // as well.
  if (health->dead()) {
    // The tag is read before ThroughOutObstacles, which destroys a traffic car's object.
    if (!nitroState && object->CompareTag(TRAFFICCAR)) NitroProcces(5, 0);
    ThroughOutObstacles(health->transform(), static_cast<int>(type));
  }
}

// Keeps a touching bike from sinking in. The kind of push depends on the health remembered by
// OnCollisionEnter, not on the object in this contact.
void PlayerManager::OnCollisionStay(const platform::Collision& collision) {
  if (GhostMode || isDead()) return;
  platform::GameObject* object = ContactObject(collision);
  if (!object) return;
  Health* health = collidedHitHealth.get();
  platform::GameObject* rival = health ? health->gameObject() : nullptr;
  if (!health) {
    // Walls and anything else without hit points push the bike off gently.
    PushFromObstacle(collision, 0.02f);
    // Renewed on every call, so the window stays open while the contact lasts.
    hitMomentTime = 0.5f;
  } else if (rival && rival->GetComponent<EnemyController>()) {
    hitMomentTime = 1.f;
    const float rivalX = rival->transform()->position().x;
    const float bikeX = tr->position().x;
    const float rivalWidth = collision.collider ? collision.collider->bounds().size().x : 0.f;
    // Half of each width minus the distance between centres. For a rival 2 wide, a bike 1 wide and
    // centres 1 apart, the overlap is 1 + 0.5 - 1 = 0.5.
    const float overlap = rivalWidth * 0.5f + playerWidth * 0.5f - std::fabs(rivalX - bikeX);
    const float away = bikeX < rivalX ? -1.f : 1.f;
    // Closes 90 % of the overlap per call, 0.45 in that example, along the world's x and away from
    // the rival. With equal x the bike goes to the positive side.
    tr->Translate(Vector3(away * 0.9f * overlap, 0.f, 0.f), platform::Space::World);
  } else {
    PushFromObstacle(collision, 0.1f);
    hitMomentTime = 0.5f;
  }
  const bool right = !collision.contacts.empty() && collision.contacts.front().point.x > tr->position().x;
  // 1 for a contact on the right; -1 for one on the left, and also when there are no contact
  // points.
  if (auto* steering = controllerSmooth.get()) steering->SideLock = right ? 1 : -1;
  // Each branch above has just set hitMomentTime above zero, so this comes down to whether the
  // object is the one last recorded. Only a different object brings the shake and the damage pose.
  if (hitMomentTime > 0.f && hitLastCollision.get() == object->transform()) return;
  if (SpecialMovementState || WheeleRampaingState || shieldState) return;
  bike_camera::HitShake(*this, 1.f, 1.f);
  DamageAnimate();
}

// Gives 0 for ahead, 1 for right, -1 for left and -2 for behind. Height is ignored and the bike's
// own heading does not matter: a point 1 to the right and 1 ahead is at 45 degrees, so 1. A point
// at the bike's own position counts as ahead.
int PlayerManager::ComputeCollsionSideHit(const Vector3& contactPoint) const {
  const Vector3 v = contactPoint - tr->position();
  // Signed angle from the world's forward axis around its up axis, positive to the right.
  const float a = (v.x == 0.f && v.z == 0.f) ? 0.f : std::atan2(v.x, v.z) * kRad2Deg;
  if (a > -10.f && a <= 10.f) return 0;
  if (a > 10.f && a < 135.f) return 1;
  if (a > -135.f && a < -10.f) return -1;
  return -2;
}

void PlayerManager::Damage(platform::GameObject* collidedObject, int sign, float deltaVelocity) {
  if (GhostMode) return;
  // A stronger body lets less through: motorBodyPower 40 gives 0.6, so a head-on hit costs 12 *
  // 0.6 = 7.2, or 5.04 against an enemy and 14.4 against a boss obstacle.
  const float k = (100.f - motorBodyPower) / 100.f;
  // The cost is taken from the hitSign field, while the branches below use the sign parameter.
  // OnCollisionEnter passes the same value for both; another caller has to keep them in step.
  float c = (hitSign == 0 ? 12.f : 4.f) * deltaVelocity;
  if (Health::Of(collidedObject)) {
    HitSFX();
    if (Tagged(collidedObject, BOSSOBSTACLE)) {
      c *= 2.f;
    } else if (Tagged(collidedObject, ENEMYTAG)) {
      c *= 0.7f;
    }
    HealthCalculate(k * c);
  } else if (!shieldState) {
    // Without hit points on the other side the body factor counts twice: at 0.6 a head-on hit
    // costs 0.36 * 12 = 4.32, and with no object at all 40 % of that. A shield cancels it.
    HealthCalculate(k * k * c * (collidedObject ? 1.f : 0.4f));
    HitSFX();
  }

  if (sign == 0) {
    if (Tagged(collidedObject, ENEMYTAG)) {
      if (!shieldState) {
        HitSFX();
        HeavyBrakeAnimate();
        gameSpeed *= 0.8f;
      }
    } else if (!shieldState) {
      HitSFX();
      HeavyBrakeAnimate();
      if (!Tagged(collidedObject, PLAYERTAG) && palyerSpeedMaxConst > 0.f) {
        // The faster the bike, the larger the share it loses. With a maximum of 200, a speed of 80
        // drops to 40, 160 keeps 0.35 and drops to 56, and 200 drops to 50. Both formulas give 0.5
        // at half speed, so there is no jump between them.
        const float r = gameSpeed / palyerSpeedMaxConst;
        gameSpeed *= r < 0.5f ? 0.5f : 0.25f + 0.5f * (1.f - std::min(r, 1.f));
      }
    }
    // Tested only after the health has been reduced above, so the hit that uses up the last of it
    // also starts the death.
    if (isDead()) {
      // A truck rolls the bike over sideways even head-on.
      if (collidedObject && collidedObject->name.find("Truck") != std::string::npos) {
        SideDeath(collidedObject);
      } else {
        FrontDead(collidedObject);
      }
    }
    HitShout(*this);
    return;
  }

  if (isDead()) {
    SideDeath(collidedObject);
    return;
  }
  // A side hit the bike survives takes a tenth of its speed, but only above the minimum speed and
  // only when there is an object.
  if (collidedObject && gameSpeed > static_cast<float>(playerMinSpeed())) gameSpeed *= 0.9f;
  if (!shieldState) HitSFX();
}

void PlayerManager::PushFromObstacle(const platform::Collision& collision, float pushPower) {
  const bool right = !collision.contacts.empty() && collision.contacts.front().point.x > tr->position().x;
  const float d = right ? 1.f : -1.f;
  // Harder the faster the local rider goes (mirrors included, as the game always did).
  const PlayerManager* local = Instance();
  const float speed = local ? local->gameSpeed : 0.f;
  tr->Translate(Vector3(-1.f, 0.f, 0.f) * (d * (1.f + speed / 250.f) * pushPower), platform::Space::Self);
}

// Replaces a smashed car or obstacle with an instance of the crash template that carries it away.
// With no template, or if creating it fails, the obstacle is left untouched.
void PlayerManager::ThroughOutObstacles(platform::Transform* obstacle, int healthType) {
  const auto type = static_cast<Health::Type>(healthType);
  if (!obstacle || (type != Health::Type::TrafficCar && type != Health::Type::Obstacle)) return;
  if (TrafficCarCrashAnim.empty()) {
    platform::Log::Error("PlayerManager: no crash carrier template; the smashed object stays where it is");
    return;
  }
  platform::GameObject* crash = platform::Resources::Instantiate(TrafficCarCrashAnim, obstacle->parent());
  if (!crash) return;  // the loader has logged why
  crash->transform()->set_position(obstacle->position());
  // Read before any change of parent, then applied again under the carrier, so the object keeps
  // the local angles it had.
  const Vector3 euler = obstacle->localEulerAngles();

  if (!hitTrafficSplashFX.empty()) {
    if (platform::GameObject* splash = platform::Resources::Instantiate(hitTrafficSplashFX, nullptr)) {
      const Vector3 at = crash->transform()->position() + Vector3(0.f, 2.f, 0.f) + Vector3(0.f, 0.f, 2.f);
      splash->transform()->set_position(at);
      splash->transform()->SetParent(crash->transform(), true);
    }
  }

  // The template's first child does the carrying; if there is none, the template's root takes its
  // place.
  platform::Transform* carrier =
      crash->transform()->childCount() > 0 ? crash->transform()->GetChild(0) : nullptr;
  if (!carrier) {
    platform::Log::Error("PlayerManager: the crash carrier template has no child to carry the object");
    carrier = crash->transform();
  }
  AudioManager* audio = AudioManager::Instance();
  if (type == Health::Type::TrafficCar) {
    if (obstacle->childCount() > 0) {
      platform::Transform* model = obstacle->GetChild(0);
      model->SetParent(carrier, true);
      model->set_localEulerAngles(euler);
    }
    // Only the model, the car's first child, moves to the carrier. It has to be moved before this
    // line, or it would go with the rest of the car.
    platform::Destroy(obstacle->gameObject());
    // Runs after the model has been attached, so the search covers the model as well as the
    // template.
    BentWorldOffsetController::DestroyIn(crash);
    if (auto* car = crash->GetComponentInChildren<ObstacleProperty>(true)) car->ShadowDeactivate();
    if (audio) audio->SFX.trafficCar.PlayAccidentHitBig();
  } else {
    // An obstacle moves as a whole and is not destroyed, so its dropped-obstacle behaviour is
    // disabled below.
    obstacle->SetParent(carrier, true);
    obstacle->set_localEulerAngles(euler);
    EnemyDroppedObstacle::DisableIn(crash);
    BentWorldOffsetController::DestroyIn(crash);
    if (audio) audio->SFX.trafficCar.PlayAccidentHitSmall();
  }
}

// ---------------------------------------------------------------- deaths

std::string PlayerManager::DeathReason(platform::GameObject* collided) {
  platform::GameObject* go = collided;
  // Climbs from the object hit through at most eight parents and stops at the first name with two
  // separators.
  for (int level = 0; go && level <= 8; ++level, go = go->parentObject()) {
    // An instantiated object's name carries "(Clone)"; its template's name is what was hit.
    const std::string& n = go->templateName.empty() ? go->name : go->templateName;
    size_t first = n.find_first_of("_-");
    if (first == std::string::npos) continue;
    size_t second = n.find_first_of("_-", first + 1);
    if (second == std::string::npos) continue;
    // Keeps what stands before the second separator: "Car_Red_03" gives "Car_Red". A name with one
    // separator, such as "Car_Red", is passed over in favour of its parent.
    return n.substr(0, second);
  }
  return {};
}

namespace {

// The death type is sent even when no reason is found. The cast goes by number, so the two
// DeathMode enums must keep the same values.
void ReportDeath(PlayerManager::DeathMode mode, platform::GameObject* collided) {
  AnalyticsManager* analytics = AnalyticsManager::Instance();
  if (!analytics) return;
  analytics->EventDeathType(static_cast<AnalyticsManager::DeathMode>(mode));
  const std::string reason = PlayerManager::DeathReason(collided);
  if (!reason.empty()) analytics->EventDeathAccidentReason(reason);
}

}  // namespace

// A mirror returns at once; its death is handled by MultiPlayerDead.
void PlayerManager::FrontDead(platform::GameObject* collidedObj) {
  if (isMirror()) return;
  // The first recorded kind and cause stand; a later death call does not overwrite them.
  if (deathKind.empty()) {
    deathKind = "head-on";
    deathCause = collidedObj ? collidedObj->name : "";
  }
  // Backs the bike one unit out of what it hit. This must precede DeathFrontAnimate, which
  // replaces the rotation that the bike's own axes depend on.
  tr->Translate(Vector3(0.f, 0.f, -1.f), platform::Space::Self);
  DeathFrontAnimate();
  ReportDeath(DeathMode::Front, collidedObj);
  playerHealth = 0.f;
  GameOver();
  HitShout(*this);
  bike_camera::DeathView(*this);
}

// Unlike FrontDead, it also does nothing once the manager's game is finished.
void PlayerManager::SideDeath(platform::GameObject* collidedObj) {
  if (isMirror()) return;
  Manager* manager = Manager::Instance();
  if (manager && manager->finishedGame) return;
  if (deathKind.empty()) {
    deathKind = "side";
    deathCause = collidedObj ? collidedObj->name : "";
  }
  tr->Translate(Vector3(0.f, 0.f, -1.f), platform::Space::Self);
  const float x = tr->position().x;
  // True when the bike is left of the object: bike at -1 and car at 2 play the fall as animated.
  // Without an object, the positive half of the road counts as true.
  const bool leftSide = collidedObj ? x < collidedObj->transform()->position().x : x > 0.f;
  DeathSideAnimate(leftSide);
  ReportDeath(DeathMode::Side, collidedObj);
  playerHealth = 0.f;
  GameOver();
  HitShout(*this);
  bike_camera::DeathView(*this);
}

// Records a death as "remote", with no analytics and no change of camera. Setting Finished on the
// steering marks it as done, and the fall is always the unmirrored one.
void PlayerManager::MultiPlayerDead() {
  platform::Log::Info("MultiPlayerDead");
  const MultiplayerPlayersController* face = MultiplayerPlayersController::Of(*gameObject());
  platform::Log::Info("Dead Action: " + (face ? std::to_string(face->Id) : std::string()));
  if (deathKind.empty()) deathKind = "remote";
  playerHealth = 0.f;
  GameOver();
  AudioManager::PlayRandomSFX(&audiodata::SFXDataClass::EnemyHit, tr.get());
  if (auto* steering = controllerSmooth.get()) steering->Finished = true;
  DeathSideAnimate(true);
}

// The pose and sound play for any bike, but only a local one records the kind and reports it. No
// reason is sent, as nothing was hit.
void PlayerManager::OilDeath() {
  OilDeathAnimate();
  if (!isMirror()) {
    if (deathKind.empty()) deathKind = "oil";
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->EventDeathType(AnalyticsManager::DeathMode::Oil);
  }
  GameOver();
}

// Only a local bike tells the manager that the run is over. The effects are switched off for a
// mirror too, and the ramp root goes back under the bike.
void PlayerManager::GameOver() {
  if (!isMirror())
    if (Manager* manager = Manager::Instance()) manager->GameOver(3, 0);
  if (auto* go = nitroVisualEffect.get()) go->SetActive(false);
  ShieldActive(false);
  StreakEffect(false);
  if (auto* ramp = WheeleRampRoot.get()) ramp->SetParent(tr.get(), true);
}

}  // namespace game

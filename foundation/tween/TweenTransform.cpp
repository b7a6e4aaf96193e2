// Tween families of transforms: position, rotation, Euler angles and scale.
#include <sstream>

#include "foundation/tween/Tween.h"
#include "foundation/tween/TweenDrive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

using namespace tweening;
using platform::Quaternion;
using platform::Ref;
using platform::Routine;
using platform::Transform;
using platform::Vector3;
namespace math = platform::math;

namespace {

// Moves, turns and scales transforms over several frames. A starter picks a factory from its
// `lerp` and `worldSpace` flags and passes the resulting routine to `Start`; the factory fills one
// of the family structs below and gives it to `Drive`, which calls the family's methods in order.
// A family carries its own target, speed and timer, so two tweens on one transform meet only in
// the transform itself. The speed families stop once the remaining distance or angle is small
// enough, the timed Euler family once its timer reaches the duration.
constexpr float kNear = 0.01f;  // distance, or degrees, that counts as arrived
// "Exactly there" for a vector read back from a transform: a world position passes through
// the parent's matrices, so landing on the target can read back a few ulps off.
constexpr float kSame = 1e-5f;

// Position (world or local), local scale: which vector of the transform a family drives.
enum class Prop { Position, LocalPosition, LocalScale };

// LocalScale is handled by the default branch so that all paths return. A new Prop value needs its
// own case both here and in Set, or it would silently drive the scale.
Vector3 Get(const Transform& t, Prop p) {
  switch (p) {
    case Prop::Position:
      return t.position();
    case Prop::LocalPosition:
      return t.localPosition();
    default:
      return t.localScale();
  }
}

void Set(Transform& t, Prop p, const Vector3& v) {
  switch (p) {
    case Prop::Position:
      t.set_position(v);
      break;
    case Prop::LocalPosition:
      t.set_localPosition(v);
      break;
    default:
      t.set_localScale(v);
      break;
  }
}

// Used for log text only: a default stream keeps about six significant digits, too few to restore
// the vector.
std::string Describe(const Vector3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// Speed-lerp of a vector; ends within 0.01 and writes the exact target.
struct VectorLerp {
  Ref<Transform> tr;
  Prop prop;
  Vector3 target;
  // A rate, not a distance: the share of the remaining way covered per second. With speed 5 and a
  // frame of 0.1 s the factor is 0.5, so a distance of 10 shrinks to 5, then 2.5, and drops below
  // 0.01 at the tenth step.
  float speed;
  bool scaled;
  Tween::Action endAction;
  bool logSteps;  // the local position lerp reports every step

  bool Alive() const { return static_cast<bool>(tr); }
  bool Begin() {
    Step();
    return true;
  }
  // Starts from the transform's present value, not from a stored start, so movement from elsewhere
  // is taken up at the next step. With a frame time of 0 the factor is 0 and the value holds.
  void Step() {
    Transform& t = *tr;
    Set(t, prop, SpeedLerp(Get(t, prop), target, speed, Dt(scaled)));
    if (logSteps)
      platform::Log::Info(t.gameObject()->name + " / " + Describe(t.localPosition()) + " / " +
                          Describe(target));
  }
  bool Done() const { return math::Distance(Get(*tr, prop), target) < kNear; }
  // The lerp only approaches its target, so the last gap of under 0.01 is closed here. The write
  // comes before the callback so that `endAction` finds the transform at its target.
  void End() {
    Set(*tr, prop, target);
    if (endAction) endAction();
  }
};

// Move-towards of a vector; lands exactly on the target. `nearEnough` ends within 0.01
// instead of on the target itself. The end writes nothing.
struct VectorTowards {
  Ref<Transform> tr;
  Prop prop;
  Vector3 target;
  // Units per second, unlike the factor in VectorLerp: a frame of 0.1 s at speed 5 covers at most
  // 0.5.
  float speed;
  bool scaled;
  Tween::Action endAction;
  bool nearEnough;

  bool Alive() const { return static_cast<bool>(tr); }
  bool Begin() {
    Step();
    return true;
  }
  void Step() { Set(*tr, prop, math::MoveTowards(Get(*tr, prop), target, speed * Dt(scaled))); }
  // Tests the value read back from the transform. The wide limit can stop the tween just short of
  // the target, and since End writes nothing, that small gap then remains.
  bool Done() const {
    const float d = math::Distance(Get(*tr, prop), target);
    return nearEnough ? d < kNear : d < kSame;
  }
  void End() {
    if (endAction) endAction();
  }
};

Quaternion GetRotation(const Transform& t, bool world) {
  return world ? t.rotation() : t.localRotation();
}
void SetRotation(Transform& t, bool world, const Quaternion& q) {
  if (world) {
    t.set_rotation(q);
  } else {
    t.set_localRotation(q);
  }
}

// Quaternion speed-lerp (normalised lerp, factor clamped) or rotate-towards.
struct RotationFamily {
  Ref<Transform> tr;
  bool world;
  Quaternion target;
  // With `lerp` the share of the remaining turn per second, otherwise degrees per second.
  float speed;
  bool scaled;
  bool lerp;

  bool Alive() const { return static_cast<bool>(tr); }
  bool Begin() {
    Step();
    return true;
  }
  void Step() {
    Transform& t = *tr;
    const Quaternion q = GetRotation(t, world);
    const float dt = Dt(scaled);
    SetRotation(t, world,
                lerp ? math::Lerp(q, target, speed * dt) : QuatRotateTowards(q, target, speed * dt));
  }
  // QuatAngle returns 0 once the dot product exceeds 0.999999, and the smallest other angle it
  // gives is about 0.16 degrees. Both tests therefore pass at the same moment, and `kNear` does
  // not make the lerp end any later or earlier.
  bool Done() const {
    const float angle = QuatAngle(GetRotation(*tr, world), target);
    return lerp ? angle < kNear : angle == 0.f;
  }
  // Only the lerp needs the final write, as its steps close in without arriving. Rotate-towards
  // keeps what its last step wrote; QuatRotateTowards returns the target itself when the step
  // covers the remaining angle.
  void End() {
    if (lerp) SetRotation(*tr, world, target);
  }
};

void SetEuler(Transform& t, bool world, const Vector3& e) {
  if (world) {
    t.set_eulerAngles(e);
  } else {
    t.set_localEulerAngles(e);
  }
}
Vector3 GetEuler(const Transform& t, bool world) {
  return world ? t.eulerAngles() : t.localEulerAngles();
}

// Euler angles as three plain numbers. A rotation read back gives its angles in [0, 360)
// and with float noise, so the routine carries the angles it writes from one step to the
// next instead of reading them back: only then do targets outside [0, 360) and the exact
// end of move-towards behave.
struct EulerFamily {
  Ref<Transform> tr;
  bool world;
  Vector3 target;
  float speed;
  bool scaled;
  bool lerp;
  Vector3 angles{0, 0, 0};

  bool Alive() const { return static_cast<bool>(tr); }
  bool Begin() {
    // The only read of the transform's angles. From here on `angles` is the truth, so a rotation
    // set by other code during the tween is overwritten at the next step.
    angles = GetEuler(*tr, world);
    Step();
    return true;
  }
  void Step() {
    const float dt = Dt(scaled);
    angles = lerp ? SpeedLerp(angles, target, speed, dt) : math::MoveTowards(angles, target, speed * dt);
    SetEuler(*tr, world, angles);
  }
  // Compares the carried numbers, not the rotation. For a target of 450 degrees the transform
  // would read back 90 and the distance would stay at 360, while `angles` does reach 450.
  bool Done() const {
    const float d = math::Distance(angles, target);
    return lerp ? d < kNear : d == 0.f;
  }
  void End() {
    if (lerp) SetEuler(*tr, world, target);
  }
};

// Timed Euler lerp: writes the angles first and advances the timer after, so the first
// step writes the start angles.
struct EulerTimed {
  Ref<Transform> tr;
  bool world;
  Vector3 target;
  float duration;
  bool scaled;
  Vector3 start{0, 0, 0};
  float timer = 0;

  bool Alive() const { return static_cast<bool>(tr); }
  bool Begin() {
    start = GetEuler(*tr, world);
    timer = 0;
    // World space only: a start within 1e-5 of the target ends the routine without a write, even
    // if the duration is zero. The comparison uses plain numbers, so 0 and 360 degrees count as
    // different.
    if (world) {
      const Vector3 d = start - target;
      if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return false;  // already there
    }
    // Must come before Step, which divides by the duration.
    if (NoDuration(duration)) {
      End();
      return false;
    }
    Step();
    return true;
  }
  // The three angles are lerped as numbers, so the turn does not look for the shorter way: from 10
  // to 350 the halfway angle is 180. With duration 1 and frames of 0.25 s the steps write factors
  // 0, 0.25, 0.5 and 0.75; the timer is then 1, and the following frame ends the tween.
  void Step() {
    const float f = Clamp01(timer / duration);
    SetEuler(*tr, world, start + (target - start) * f);
    timer += Dt(scaled);
  }
  bool Done() const { return timer / duration >= 1.f; }
  // The steps stop short of factor 1 because the timer advances after the write, so this is what
  // brings the transform to the target.
  void End() { SetEuler(*tr, world, target); }
};

}  // namespace

// --- starters

Tween::Handle Tween::MoveTo(Ref<Transform> tr, Vector3 target, float moveSpeed, bool lerp, bool worldSpace,
                            bool scaledTime, Action EndAction) {
  // The conditional operator evaluates just one branch, so `EndAction` is moved from once although
  // it appears in both. `moveSpeed` changes its meaning with `lerp`: a share of the remaining
  // distance per second, or units per second.
  Tween* t = Instance();
  if (lerp)
    return Start(worldSpace ? t->MoveToLerp(tr, target, moveSpeed, scaledTime, std::move(EndAction))
                            : t->MoveToLerpLocal(tr, target, moveSpeed, scaledTime, std::move(EndAction)));
  return Start(worldSpace ? t->MoveTowards(tr, target, moveSpeed, scaledTime, std::move(EndAction))
                          : t->MoveTowardsLocal(tr, target, moveSpeed, scaledTime, std::move(EndAction)));
}

Tween::Handle Tween::RotateTo(Ref<Transform> tr, Quaternion target, float moveSpeed, bool lerp,
                              bool worldSpace, bool scaledTime) {
  Tween* t = Instance();
  if (lerp)
    return Start(worldSpace ? t->RotateToLerp(tr, target, moveSpeed, scaledTime)
                            : t->RotateToLerpLocal(tr, target, moveSpeed, scaledTime));
  return Start(worldSpace ? t->RotateTowards(tr, target, moveSpeed, scaledTime)
                          : t->RotateTowardsLocal(tr, target, moveSpeed, scaledTime));
}

// Takes the target as Euler numbers and leads to EulerFamily, which can turn through more than a
// full circle. The Quaternion overload has no such count of turns.
Tween::Handle Tween::RotateTo(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool lerp,
                              bool worldSpace, bool scaledTime) {
  Tween* t = Instance();
  if (lerp)
    return Start(worldSpace ? t->RotateToLerp(tr, targetEuler, moveSpeed, scaledTime)
                            : t->RotateToLerpLocal(tr, targetEuler, moveSpeed, scaledTime));
  return Start(worldSpace ? t->RotateTowards(tr, targetEuler, moveSpeed, scaledTime)
                          : t->RotateTowardsLocal(tr, targetEuler, moveSpeed, scaledTime));
}

Tween::Handle Tween::ScaleTo(Ref<Transform> tr, Vector3 target, float moveSpeed, bool lerp, bool scaledTime,
                             Action EndAction) {
  Tween* t = Instance();
  return Start(lerp ? t->ScaleToLerp(tr, target, moveSpeed, scaledTime, std::move(EndAction))
                    : t->ScaleTowards(tr, target, moveSpeed, scaledTime, std::move(EndAction)));
}

// The third argument is a duration here, whereas the four-argument overloads of the same name take
// a speed and return a Routine.
Tween::Handle Tween::RotateToLerp(Ref<Transform> tr, Vector3 targetEuler, float duration, bool worldSpace,
                                  bool scaledTime) {
  return Start(Instance()->RotateToLerpRoutine(tr, targetEuler, duration, worldSpace, scaledTime));
}

// --- factories

Routine Tween::MoveToLerp(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                          Action EndAction) {
  return Drive(VectorLerp{tr, Prop::Position, target, moveSpeed, scaledTime, std::move(EndAction), false});
}
Routine Tween::MoveToLerpLocal(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                               Action EndAction) {
  // The final `true` turns on a log line per step, which the world and scale variants leave off.
  return Drive(
      VectorLerp{tr, Prop::LocalPosition, target, moveSpeed, scaledTime, std::move(EndAction), true});
}
Routine Tween::MoveTowards(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                           Action EndAction) {
  return Drive(VectorTowards{tr, Prop::Position, target, moveSpeed, scaledTime, std::move(EndAction), false});
}
Routine Tween::MoveTowardsLocal(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                                Action EndAction) {
  // The final `true` selects the 0.01 limit; world position and scale use the far tighter `kSame`.
  return Drive(
      VectorTowards{tr, Prop::LocalPosition, target, moveSpeed, scaledTime, std::move(EndAction), true});
}
Routine Tween::RotateToLerp(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime) {
  // The first flag is `world`, the last `lerp`. Both are plain bools set by position, so
  // reordering the struct's fields would still compile and swap their meaning.
  return Drive(RotationFamily{tr, true, target, moveSpeed, scaledTime, true});
}
Routine Tween::RotateToLerpLocal(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime) {
  return Drive(RotationFamily{tr, false, target, moveSpeed, scaledTime, true});
}
Routine Tween::RotateTowards(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime) {
  return Drive(RotationFamily{tr, true, target, moveSpeed, scaledTime, false});
}
Routine Tween::RotateTowardsLocal(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime) {
  return Drive(RotationFamily{tr, false, target, moveSpeed, scaledTime, false});
}
Routine Tween::RotateToLerp(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool scaledTime) {
  return Drive(EulerFamily{tr, true, targetEuler, moveSpeed, scaledTime, true});
}
Routine Tween::RotateToLerpLocal(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool scaledTime) {
  return Drive(EulerFamily{tr, false, targetEuler, moveSpeed, scaledTime, true});
}
Routine Tween::RotateTowards(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool scaledTime) {
  return Drive(EulerFamily{tr, true, targetEuler, moveSpeed, scaledTime, false});
}
Routine Tween::RotateTowardsLocal(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool scaledTime) {
  return Drive(EulerFamily{tr, false, targetEuler, moveSpeed, scaledTime, false});
}
Routine Tween::ScaleToLerp(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                           Action EndAction) {
  return Drive(VectorLerp{tr, Prop::LocalScale, target, moveSpeed, scaledTime, std::move(EndAction), false});
}
Routine Tween::ScaleTowards(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                            Action EndAction) {
  return Drive(
      VectorTowards{tr, Prop::LocalScale, target, moveSpeed, scaledTime, std::move(EndAction), false});
}
Routine Tween::RotateToLerpRoutine(Ref<Transform> tr, Vector3 targetEuler, float duration, bool worldSpace,
                                   bool scaledTime) {
  // `start` and `timer` keep their defaults here; Begin sets them when the routine runs, so the
  // tween starts from the angles of that moment.
  return Drive(EulerTimed{tr, worldSpace, targetEuler, duration, scaledTime});
}

}  // namespace game

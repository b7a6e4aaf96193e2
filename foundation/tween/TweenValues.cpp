// Tween families of single values: camera field of view, sound volume, material colour,
// bloom settings, and colours, numbers and plain waits through callbacks.
#include <cmath>
#include <sstream>

#include "foundation/tween/Tween.h"
#include "foundation/tween/TweenDrive.h"
#include "platform/core/Log.h"

namespace game {

using namespace tweening;
using platform::BloomSettings;
using platform::Camera;
using platform::Color;
using platform::Color32;
using platform::Material;
using platform::Ref;
using platform::Routine;
namespace math = platform::math;

namespace {

// Drives single values over time: properties of cameras, sounds, materials and bloom settings, or
// values handed to a callback. As in the other tween files, a starter passes a factory's routine
// to `Start`, and the factory gives a family struct to `Drive`. Materials and bloom records are
// held by weak pointer, so a tween does not keep them in existence and stops once they expire.
// Several families use an unclamped factor, so their last step can pass the target for one frame
// before End writes the exact value.
constexpr float kNear = 0.01f;
const char* const kColorProperty = "_Color";

// Lets the generic float families drive the field of view; speeds and the `kNear` limit then count
// in degrees.
struct FovAccess {
  Ref<Camera> cam;
  bool Alive() const { return static_cast<bool>(cam); }
  float Get() const { return cam->fieldOfView(); }
  void Set(float v) const { cam->set_fieldOfView(v); }
};

// The two parts are joined without a space: 0.5 and 1 give "AS V : 0.5TARGET : 1".
std::string VolumeLine(float volume, float target) {
  std::ostringstream s;
  s << "AS V : " << volume << "TARGET : " << target;
  return s.str();
}

// The current volume is read again at every step and the factor is not clamped, so the
// step that passes the duration overshoots; the end writes the exact target.
struct VolumeTimed {
  Ref<platform::AudioSource> source;
  float target;
  float duration;
  bool scaled;
  Tween::Action endAction;
  Tween::FloatAction updateAction;
  bool print;
  float timer = 0;

  bool Alive() const { return static_cast<bool>(source); }
  bool Begin() {
    // Logged before the duration test, so a fade that ends at once is reported too.
    if (print) platform::Log::Info(VolumeLine(source->volume(), target));
    if (NoDuration(duration)) {
      End();
      return false;
    }
    timer = 0;
    Step();
    return true;
  }
  // Since the start moves along with the volume, the fade is not linear. From 0 to 1 over 1 s with
  // frames of 0.25 s it sets 0.25, 0.625, 0.90625 and 1. With frames of 0.4 s it sets 0.4, 0.88
  // and then 1.024, which End corrects to 1 in the next frame.
  void Step() {
    const float dt = Dt(scaled);
    timer += dt;
    // The volume is re-read each step, so a step in which no time passes (a pause at time
    // scale 0) would still pull it towards the target: the fade holds instead.
    if (dt > 0.f) source->set_volume(FloatLerpUnclamped(source->volume(), target, timer / duration));
    // Runs on paused frames as well, where it reports the unchanged volume again.
    if (updateAction) updateAction(source->volume());
  }
  bool Done() const { return timer / duration >= 1.f; }
  void End() {
    source->set_volume(target);
    if (endAction) endAction();
  }
};

struct MaterialTimed {
  // Weak, so that `Alive` can notice when the last owner lets go. The other methods lock it
  // without a test and rely on Drive having asked `Alive` first in the same frame.
  std::weak_ptr<Material> material;
  Color target;
  float duration;
  bool scaled;
  Color start;
  float timer = 0;

  bool Alive() const { return !material.expired(); }
  bool Begin() {
    if (NoDuration(duration)) {
      End();
      return false;
    }
    start = material.lock()->GetColor(kColorProperty);
    timer = 0;
    Step();
    return true;
  }
  // Works from the stored start colour, so the steps are linear in time. With duration 1 and the
  // timer at 1.1 a channel going from 0 to 1 is set to 1.1 until End runs in the next frame.
  void Step() {
    timer += Dt(scaled);
    material.lock()->SetColor(kColorProperty, ColorLerpUnclamped(start, target, timer / duration));
  }
  bool Done() const { return timer / duration >= 1.f; }
  void End() { material.lock()->SetColor(kColorProperty, target); }
};

// 8-bit channel from a 0..1 value: clamped, then to the nearest integer with halves to
// the even one.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::nearbyint(Clamp01(v) * 255.f));
}

// Blends in floating point and rounds once at the end. The factor may exceed 1, as ToByte limits
// the result.
Color32 LerpColor32(const Color32& a, const Color32& b, float f) {
  const Color c = ColorLerpUnclamped(a.ToColor(), b.ToColor(), f);
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

struct BloomTimed {
  std::weak_ptr<BloomSettings> settings;
  // A copy of its own, so later changes to the caller's record do not bend a running tween.
  BloomSettings target;
  float duration;
  bool scaled;
  BloomSettings start;
  float timer = 0;

  bool Alive() const { return !settings.expired(); }
  bool Begin() {
    if (NoDuration(duration)) {
      End();
      return false;
    }
    // The start is a copy of the live record's nine fields, taken once.
    start = BloomSettings{};
    // The first argument is the destination, the second the source; End calls it the other way
    // round, to write the target into the live record. The temporary shared pointer lasts until
    // the call returns.
    Tween::SetGlintSettings(&start, settings.lock().get());
    timer = 0;
    Step();
    return true;
  }
  void Step() {
    timer += Dt(scaled);
    const float f = timer / duration;
    // Held in a local so that the record stays in existence while the fields below are written. A
    // field added to BloomSettings needs a line here to be animated.
    auto live = settings.lock();
    live->bloomThreshold = FloatLerpUnclamped(start.bloomThreshold, target.bloomThreshold, f);
    live->bloomIntensity = FloatLerpUnclamped(start.bloomIntensity, target.bloomIntensity, f);
    live->vignetteBeginRadius = FloatLerpUnclamped(start.vignetteBeginRadius, target.vignetteBeginRadius, f);
    live->vignetteExpandRadius =
        FloatLerpUnclamped(start.vignetteExpandRadius, target.vignetteExpandRadius, f);
    live->contrast = FloatLerpUnclamped(start.contrast, target.contrast, f);
    live->brightness = FloatLerpUnclamped(start.brightness, target.brightness, f);
    live->bloomTint = ColorLerpUnclamped(start.bloomTint, target.bloomTint, f);
    live->vignetteColor = ColorLerpUnclamped(start.vignetteColor, target.vignetteColor, f);
    live->colorizeColor = LerpColor32(start.colorizeColor, target.colorizeColor, f);
  }
  bool Done() const { return timer / duration >= 1.f; }
  void End() { Tween::SetGlintSettings(settings.lock().get(), &target); }
};

// CallbackTimed passes `timer / duration` as it is, so the clamp here keeps the last stepped
// colour from passing the target.
Color ClampedColorLerp(const Color& a, const Color& b, float t) {
  return Color::Lerp(a, b, Clamp01(t));
}
// No clamp, unlike the colour version: from 0 to 100 with the timer at 1.1 of 1 s the callback
// receives 110, then 100 from End. The reference parameters match the function type CallbackTimed
// requires.
float NumberLerp(const float& a, const float& b, float t) {
  return FloatLerpUnclamped(a, b, t);
}

// A plain wait with no target object, so `Alive` is constant and only the timer ends it. With
// duration 0.5 and frames of 0.2 s the timer reads 0.2 in the starting frame, then 0.4 and 0.6,
// and the action runs in the frame after that.
struct TimedAction {
  Tween::Action action;
  float duration;
  bool scaled;
  float timer = 0;

  bool Alive() const { return true; }
  bool Begin() {
    // Without a usable duration the action runs inside Begin, with no frame in between.
    if (NoDuration(duration)) {
      End();
      return false;
    }
    timer = 0;
    Step();
    return true;
  }
  void Step() { timer += Dt(scaled); }
  bool Done() const { return timer / duration >= 1.f; }
  void End() {
    if (action) action();
  }
};

}  // namespace

// --- starters

Tween::Handle Tween::FOVMoveTowards(Ref<Camera> cam, float target, float moveSpeed, bool scaledTime,
                                    Action action) {
  return Start(Instance()->FOVMoveTowardsRoutine(cam, target, moveSpeed, scaledTime, std::move(action)));
}
Tween::Handle Tween::FOVLerp(Ref<Camera> cam, float target, float duration, bool scaledTime) {
  return Start(Instance()->FOVLerpRoutine(cam, target, duration, scaledTime));
}
Tween::Handle Tween::LerpVolume(Ref<platform::AudioSource> AS, float volumeTarget, float duration,
                                bool timeScale, Action endAction, FloatAction updateAction, bool print) {
  return Start(Instance()->LerpVolumeRoutine(AS, volumeTarget, duration, timeScale, std::move(endAction),
                                             std::move(updateAction), print));
}
// The shared pointer is moved on to the factory, which keeps only a weak one. The caller must hold
// the material elsewhere for as long as the tween should run.
Tween::Handle Tween::MaterilaLerpTo(std::shared_ptr<Material> material, Color target, float duration,
                                    bool scaledTime) {
  return Start(Instance()->MaterilaLerpToRoutine(std::move(material), target, duration, scaledTime));
}
// `target` arrives by reference but is copied by the factory's value parameter, so the caller's
// record need not outlive this call.
Tween::Handle Tween::GlintRendrerSettingLerpTo(std::shared_ptr<BloomSettings> settings,
                                               const BloomSettings& target, float duration, bool scaledTime) {
  return Start(
      Instance()->GlintRendrerSettingLerpToRoutine(std::move(settings), target, duration, scaledTime));
}
Tween::Handle Tween::LerpTo(ColorAction update, Color start, Color target, float duration, bool scaledTime) {
  return Start(Instance()->LerpToRoutine(std::move(update), start, target, duration, scaledTime));
}
Tween::Handle Tween::LerpTo(FloatAction update, float start, float target, float duration, bool scaledTime) {
  return Start(Instance()->LerpToRoutine(std::move(update), start, target, duration, scaledTime));
}
Tween::Handle Tween::LerpToEndAction(Action EndAction, float duration, bool scaledTime) {
  return Start(Instance()->LerpToEndActionRoutine(std::move(EndAction), duration, scaledTime));
}

// --- factories

Routine Tween::FOVMoveTowardsRoutine(Ref<Camera> cam, float target, float moveSpeed, bool scaledTime,
                                     Action action) {
  // The last braces leave `onChanging` empty, and FloatTowards skips an empty callback.
  return Drive(FloatTowards<FovAccess>{{cam}, target, moveSpeed, scaledTime, std::move(action), {}});
}
Routine Tween::FOVLerpRoutine(Ref<Camera> cam, float target, float duration, bool scaledTime) {
  return Drive(FloatTimed<FovAccess>{{cam}, target, duration, scaledTime, kNear});
}
Routine Tween::LerpVolumeRoutine(Ref<platform::AudioSource> AS, float volumeTarget, float duration,
                                 bool timeScale, Action endAction, FloatAction updateAction, bool print) {
  return Drive(VolumeTimed{AS, volumeTarget, duration, timeScale, std::move(endAction),
                           std::move(updateAction), print});
}
Routine Tween::MaterilaLerpToRoutine(std::shared_ptr<Material> material, Color target, float duration,
                                     bool scaledTime) {
  // An empty weak pointer counts as expired, so Drive leaves at its first `Alive` test and a null
  // material gives a routine that does nothing.
  if (!material) return Drive(MaterialTimed{{}, target, duration, scaledTime, {}});
  return Drive(MaterialTimed{material, target, duration, scaledTime, {}});
}
Routine Tween::GlintRendrerSettingLerpToRoutine(std::shared_ptr<BloomSettings> settings, BloomSettings target,
                                                float duration, bool scaledTime) {
  // This is an ordinary function, not a coroutine: its shared pointer is released on return, and
  // the routine holds only the weak one.
  return Drive(BloomTimed{settings, std::move(target), duration, scaledTime, {}});
}
Routine Tween::LerpToRoutine(ColorAction update, Color start, Color target, float duration, bool scaledTime) {
  // The lerp function is a template argument, so the choice between clamped and unclamped is fixed
  // per value type here and not by the caller.
  return Drive(
      CallbackTimed<Color, ClampedColorLerp>{std::move(update), start, target, duration, scaledTime});
}
Routine Tween::LerpToRoutine(FloatAction update, float start, float target, float duration, bool scaledTime) {
  return Drive(CallbackTimed<float, NumberLerp>{std::move(update), start, target, duration, scaledTime});
}
Routine Tween::LerpToEndActionRoutine(Action EndAction, float duration, bool scaledTime) {
  return Drive(TimedAction{std::move(EndAction), duration, scaledTime});
}

}  // namespace game

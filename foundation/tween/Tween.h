#pragma once
// The game's interpolation service. Each request moves a property (a transform's position,
// rotation or scale, a camera's field of view, a sound source's volume, a material colour,
// the bloom settings, a UI graphic, or any colour or number through a callback) towards a
// target over the following frames, as a routine on one shared runner object named
// "TweenHelper". The caller gets the routine's handle and may stop it with StopTween.
//
// Stepping, for every family: the first step runs inside the starter call; then once per
// frame, after the per-frame updates, the family's end test is evaluated first: when it
// passes the family's end runs (usually the exact target and the end callback), otherwise
// one more step. So the end always comes one frame after the step that reached the target.
// A routine whose target is gone ends at its next step without touching anything. A timed
// family given a duration of 0 (or less) ends at once, inside the starter call, with the
// target value and its end callback.
//
// `scaledTime` (`timeScale` for the volume fade) picks the frame time: scaled (stands
// still at time scale 0) or real.
#include <functional>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class Tween : public platform::Behaviour {
 public:
  using Handle = platform::RoutineHandle;
  using Action = std::function<void()>;
  using FloatAction = std::function<void(float)>;
  using ColorAction = std::function<void(platform::Color)>;
  template <class T>
  using Ref = platform::Ref<T>;
  using Transform = platform::Transform;
  using Vector3 = platform::Vector3;
  using Quaternion = platform::Quaternion;
  using Color = platform::Color;

  // The runner; a new "TweenHelper" object when none lives (never made, or destroyed with
  // its scene). Not kept across scene loads.
  static Tween* Instance();

  // Stops every routine on the runner; stopped routines leave their property where their
  // last step put it and call no end callback.
  static void StopAllTween();
  // Stops the routine of `handle` on the runner; an empty or ended handle does nothing.
  static void StopTween(const Handle& handle);

  // --- transforms ---
  // Position, world or local: speed-lerp (`lerp`) or move-towards. EndAction at the end.
  static Handle MoveTo(Ref<Transform> tr, Vector3 target, float moveSpeed, bool lerp, bool worldSpace,
                       bool scaledTime, Action EndAction = {});
  // Rotation, world or local: quaternion speed-lerp or rotate-towards (degrees a second).
  static Handle RotateTo(Ref<Transform> tr, Quaternion target, float moveSpeed, bool lerp, bool worldSpace,
                         bool scaledTime);
  // Euler angles as three plain numbers, no wrapping at 360 degrees.
  static Handle RotateTo(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool lerp, bool worldSpace,
                         bool scaledTime);
  // Local scale.
  static Handle ScaleTo(Ref<Transform> tr, Vector3 target, float moveSpeed, bool lerp, bool scaledTime,
                        Action EndAction = {});
  // Euler angles over `duration` seconds (a timed lerp from the angles at the start).
  static Handle RotateToLerp(Ref<Transform> tr, Vector3 targetEuler, float duration, bool worldSpace,
                             bool scaledTime);

  // --- UI ---
  // The graphic's colour, all four channels.
  static Handle LerpTo(Ref<platform::Image> img, Color target, float duration, bool scaledTime);
  static Handle LerpTo(Ref<platform::Text> txt, Color target, float duration, bool scaledTime);
  // The alpha only; red, green and blue stay those of the start.
  static Handle ChangeAlpha(Ref<platform::Image> img, float target, float duration, bool scaledTime);
  static Handle ChangeAlpha(Ref<platform::Text> txt, float target, float duration, bool scaledTime);
  // Ends within 0.01 of the target, or once 1 s has passed whatever the duration.
  static Handle FillAmountLerp(Ref<platform::Image> img, float target, float duration, bool scaledTime,
                               Action endAction = {}, FloatAction onChaningAction = {});
  static Handle FillAmountMoveTowards(Ref<platform::Image> img, float target, float moveSpeed,
                                      bool scaledTime, Action action = {}, FloatAction onChaningAction = {});
  static Handle SliderValueMoveTowards(Ref<platform::Slider> slider, float target, float moveSpeed,
                                       bool scaledTime, Action action = {}, FloatAction onChaningAction = {});
  static Handle SliderValueLerp(Ref<platform::Slider> slider, float target, float duration, bool scaledTime);

  // --- camera, sound, material, bloom ---
  static Handle FOVMoveTowards(Ref<platform::Camera> cam, float target, float moveSpeed, bool scaledTime,
                               Action action = {});
  static Handle FOVLerp(Ref<platform::Camera> cam, float target, float duration, bool scaledTime);
  // The volume is read again at every step and the factor is not clamped; `print` logs the
  // start once.
  static Handle LerpVolume(Ref<platform::AudioSource> AS, float volumeTarget, float duration, bool timeScale,
                           Action endAction = {}, FloatAction updateAction = {}, bool print = false);
  // The property "_Color".
  static Handle MaterilaLerpTo(std::shared_ptr<platform::Material> material, Color target, float duration,
                               bool scaledTime);
  // The nine fields that SetGlintSettings copies.
  static Handle GlintRendrerSettingLerpTo(std::shared_ptr<platform::BloomSettings> settings,
                                          const platform::BloomSettings& target, float duration,
                                          bool scaledTime);

  // --- callbacks ---
  static Handle LerpTo(ColorAction update, Color start, Color target, float duration, bool scaledTime);
  static Handle LerpTo(FloatAction update, float start, float target, float duration, bool scaledTime);
  static Handle LerpToEndAction(Action EndAction, float duration, bool scaledTime);

  // --- helpers ---
  // start + (Target - start) * step on all four channels; step not clamped.
  Color SetMiddleColor(Color start, Color Target, float step) const;
  // (target - start) * step + start; step not clamped.
  float SetFloat(float start, float target, float step) const;
  // Copies the nine bloom fields the bloom family animates; a missing record: nothing.
  static void SetGlintSettings(platform::BloomSettings* startSet, const platform::BloomSettings* targetSet);

  // --- factories: the same routines, not started ---
  platform::Routine MoveToLerp(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                               Action EndAction = {});
  platform::Routine MoveToLerpLocal(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                                    Action EndAction = {});
  platform::Routine MoveTowards(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                                Action EndAction = {});
  platform::Routine MoveTowardsLocal(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                                     Action EndAction = {});
  platform::Routine RotateToLerp(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime);
  platform::Routine RotateToLerpLocal(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime);
  platform::Routine RotateTowards(Ref<Transform> tr, Quaternion target, float moveSpeed, bool scaledTime);
  platform::Routine RotateTowardsLocal(Ref<Transform> tr, Quaternion target, float moveSpeed,
                                       bool scaledTime);
  platform::Routine RotateToLerp(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool scaledTime);
  platform::Routine RotateToLerpLocal(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed,
                                      bool scaledTime);
  platform::Routine RotateTowards(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed, bool scaledTime);
  platform::Routine RotateTowardsLocal(Ref<Transform> tr, Vector3 targetEuler, float moveSpeed,
                                       bool scaledTime);
  platform::Routine ScaleToLerp(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                                Action EndAction = {});
  platform::Routine ScaleTowards(Ref<Transform> tr, Vector3 target, float moveSpeed, bool scaledTime,
                                 Action EndAction = {});
  platform::Routine RotateToLerpRoutine(Ref<Transform> tr, Vector3 targetEuler, float duration,
                                        bool worldSpace, bool scaledTime);
  platform::Routine LerpToRoutine(Ref<platform::Image> img, Color target, float duration, bool scaledTime);
  platform::Routine LerpToRoutine(Ref<platform::Text> txt, Color target, float duration, bool scaledTime);
  platform::Routine ChangeAlphaLerp(Ref<platform::Image> img, float target, float duration, bool scaledTime);
  platform::Routine ChangeAlphaLerp(Ref<platform::Text> txt, float target, float duration, bool scaledTime);
  platform::Routine FillAmountLerpRoutine(Ref<platform::Image> img, float target, float duration,
                                          bool scaledTime, Action endAction = {},
                                          FloatAction onChaningAction = {});
  platform::Routine FillAmountMoveTowardsRoutine(Ref<platform::Image> img, float target, float moveSpeed,
                                                 bool scaledTime, Action action = {},
                                                 FloatAction onChaningAction = {});
  platform::Routine SliderValueMoveTowardsRoutine(Ref<platform::Slider> slider, float target, float moveSpeed,
                                                  bool scaledTime, Action action = {},
                                                  FloatAction onChaningAction = {});
  platform::Routine SliderValueLerpRoutine(Ref<platform::Slider> slider, float target, float duration,
                                           bool scaledTime);
  platform::Routine FOVMoveTowardsRoutine(Ref<platform::Camera> cam, float target, float moveSpeed,
                                          bool scaledTime, Action action = {});
  platform::Routine FOVLerpRoutine(Ref<platform::Camera> cam, float target, float duration, bool scaledTime);
  platform::Routine LerpVolumeRoutine(Ref<platform::AudioSource> AS, float volumeTarget, float duration,
                                      bool timeScale, Action endAction = {}, FloatAction updateAction = {},
                                      bool print = false);
  platform::Routine MaterilaLerpToRoutine(std::shared_ptr<platform::Material> material, Color target,
                                          float duration, bool scaledTime);
  platform::Routine GlintRendrerSettingLerpToRoutine(std::shared_ptr<platform::BloomSettings> settings,
                                                     platform::BloomSettings target, float duration,
                                                     bool scaledTime);
  platform::Routine LerpToRoutine(ColorAction update, Color start, Color target, float duration,
                                  bool scaledTime);
  platform::Routine LerpToRoutine(FloatAction update, float start, float target, float duration,
                                  bool scaledTime);
  platform::Routine LerpToEndActionRoutine(Action EndAction, float duration, bool scaledTime);

 private:
  static Handle Start(platform::Routine routine);
  static inline platform::Ref<Tween> m_instance;
};

}  // namespace game

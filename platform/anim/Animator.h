#pragma once
// The animator component: runs an AnimatorController's state machine on its object and,
// where the controller has transform curves, poses the named children.
//
// Timing: the AnimatorSystem advances every active, enabled animator once per frame in
// the animation phase (after Update and routines) by the scaled frame time (Normal) or
// the real frame time (UnscaledTime), or once per physics step by the fixed step
// (AnimatePhysics; nothing moves while the game is paused). The step is multiplied by
// `speed`. In each advance the states' times move first, then transitions are tried:
// any-state ones, then the current state's; at most one starts per layer, and none while a
// layer is in a transition (transitions are not interrupted). A trigger stays set until a
// transition that tests it starts (or ResetTrigger).
//
// Play takes effect at once (the state info reads the new state straight away); it cuts
// any transition. Its normalizedTime -infinity means: keep the time when the state is
// already the current one, otherwise start at 0.
//
// Activation (the object becoming active or the animator enabled) and Rebind put every
// layer back in its default state at time 0, every parameter and layer weight back to
// its default, and bind the curves to the children found by path now (the rest pose is
// what they hold then; animated properties go back to it on the next Rebind). A child
// that is missing is reported once and skipped.
//
// Names that the controller lacks (parameters, states, layers) give one warning each per
// animator and are otherwise ignored.
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
  static std::span<const char* const> names();
};

struct AnimatorStateInfo {
  int fullPathHash = 0;   // of "Layer.State"
  int shortNameHash = 0;  // of "State"
  int tagHash = 0;
  std::string name, tag;
  float normalizedTime = 0;   // grows past 1 as loops go by
  float length = 0;           // clip length in seconds (at speed 1)
  float speed = 1;            // the state's speed
  float speedMultiplier = 1;  // its speed parameter's value (1 without one)
  bool loop = false;
  // True for "State" or "Layer.State".
  bool IsName(std::string_view n) const;
  bool IsTag(std::string_view t) const;
};

struct AnimatorClipInfo {
  std::string clipName;
  float length = 0;
  float weight = 1;  // share of the layer's pose (1 - transition progress while leaving)
};

class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  template <class V>
  void Fields(V& v) {
    v("runtimeAnimatorController", controllerName_);
    v("speed", speed_);
    v("updateMode", updateMode_);
  }

  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // --- controller ---
  const std::string& runtimeAnimatorController() const { return controllerName_; }
  // Loads the controller by name (cached; "" removes it) and rebinds.
  void set_runtimeAnimatorController(const std::string& name);
  // Uses a controller built in code; runtimeAnimatorController() reads its name.
  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // --- parameters ---
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;  // a trigger reads whether it is set
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  // --- playback ---
  // layer -1: the first layer that has the state.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // By name hash (StringToHash of "State" or "Layer.State"); hash 0 is the layer's
  // current state.
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void set_updateMode(AnimatorUpdateMode m) { updateMode_ = m; }
  void Rebind();

  // --- state ---
  int layerCount() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being entered during a transition; an empty info (hashes 0) otherwise.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // The current state's clip (none for a state without a clip).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  // Stored as given; blending uses it clamped to [0, 1].
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Moves the state machine on by `dt` seconds (before `speed`) and poses the children.
  // The AnimatorSystem calls this; a test may call it directly.
  void Advance(float dt);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class AnimatorSystem;
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRun {
    int current = 0;
    double time = 0;      // normalised
    bool entered = true;  // the time has not moved since the state was entered
    int next = -1;        // -1: not in a transition
    double nextTime = 0;
    double elapsed = 0, duration = 0;
    float weight = 1;
  };
  struct Bound {
    Ref<Transform> target;
    AnimatedProperty property = AnimatedProperty::Position;
    Vector3 restVector{0, 0, 0};
    Quaternion restRotation{1, 0, 0, 0};
  };

  bool EnsureController();
  void ResetState();
  void RestoreRestPose();
  void Bind();
  void ApplyPose();
  const AnimatorLayer* Layer(int index, const char* caller) const;
  int Param(std::string_view name, AnimatorParameterType type, const char* caller) const;
  void Warn(const std::string& key, const std::string& message) const;
  bool Ready(const char* caller) const;
  double StateSpeed(const AnimatorState& s) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, double t0, double t1, bool inclusive) const;
  void StartTransition(LayerRun& run, const AnimatorTransition& t);
  void PlayState(int layer, int state, float normalizedTime);
  AnimatorStateInfo Info(int layer, int state, double time) const;

  std::string controllerName_;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

  std::string loadedName_;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParamValue> params_;
  std::vector<LayerRun> layers_;
  std::vector<Bound> bound_;
  mutable std::set<std::string, std::less<>> warned_;
  std::vector<Vector3> poseVector_;  // scratch of ApplyPose
  std::vector<Quaternion> poseRotation_;
  bool listed_ = false;  // in the AnimatorSystem's list
};

}  // namespace platform

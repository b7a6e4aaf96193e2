/*
 * Plays a controller's state machine on a game object and writes the resulting pose to its child
 * transforms. Rebind restores the rest pose, resets parameters and layers, and binds the animated
 * children; Advance then moves each layer's time, starts transitions whose exit time and
 * conditions are met, and calls ApplyPose to blend the layers over the rest pose. Parameters,
 * layers and bindings are kept in the controller's order and addressed by index, so they must be
 * rebuilt whenever the controller changes. Public calls with a bad name, type or layer warn once
 * and do nothing or return a default.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

NL_REGISTER_COMPONENT(platform::Animator, "Animator");

namespace platform {

namespace {
constexpr const char* kUpdateModeNames[] = {"Normal", "AnimatePhysics", "UnscaledTime"};

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Clip seconds of a normalised time: looping clips wrap, others hold their ends.
float ClipTime(const AnimatorState& s, double normalized) {
  double f = s.loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
  return static_cast<float>(f * s.length);
}

// Null means that the state does not animate this binding; ApplyPose then uses the rest value.
const TransformCurve* CurveFor(const AnimatorState& s, int binding) {
  for (const auto& c : s.curves)
    if (c.binding == binding) return &c;
  return nullptr;
}
}  // namespace

std::span<const char* const> EnumNames<AnimatorUpdateMode>::names() {
  return kUpdateModeNames;
}

bool AnimatorStateInfo::IsName(std::string_view n) const {
  int h = AnimatorHash(n);
  // Accepts the short name or the full path. A name that hashes to 0 is never a match.
  return h != 0 && (h == shortNameHash || h == fullPathHash);
}

bool AnimatorStateInfo::IsTag(std::string_view t) const {
  return AnimatorHash(t) == tagHash;
}

Animator::Animator() = default;
Animator::~Animator() = default;

// --- controller and binding ---

void Animator::set_runtimeAnimatorController(const std::string& name) {
  controllerName_ = name;
  // Forgetting the loaded name forces a fresh load even when the same name is set again. With an
  // empty name the two are equal, nothing is loaded and the controller stays null.
  loadedName_.clear();
  controller_.reset();
  EnsureController();
  Rebind();
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Both names are set alike so that EnsureController does not load another controller over the
  // one handed in.
  controllerName_ = loadedName_ = controller_ ? controller_->name() : std::string();
  Rebind();
}

bool Animator::EnsureController() {
  if (controllerName_ != loadedName_) {
    // Recorded before the load, so a name that fails to load is not tried again on every call.
    loadedName_ = controllerName_;
    controller_ = AnimatorController::Load(controllerName_);
  }
  return controller_ != nullptr;
}

// The order matters. Bind records the transforms' present values as the rest pose, so the old rest
// values must be written back first, or an animated pose would become the new rest. Clearing the
// list drops old targets, which a missing child would otherwise leave in place.
void Animator::Rebind() {
  RestoreRestPose();
  bound_.clear();
  ResetState();
  Bind();
}

// Entry i of params_ and layers_ belongs to parameter and layer i of the controller; conditions
// and speed parameters index them directly. Without a controller both stay empty.
void Animator::ResetState() {
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // Only a Bool takes its default here; a trigger starts unset.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    params_.push_back(v);
  }
  for (const auto& l : controller_->layers()) {
    LayerRun r;
    r.current = l.defaultState;
    r.weight = l.defaultWeight;
    layers_.push_back(r);
  }
}

void Animator::RestoreRestPose() {
  for (const Bound& b : bound_) {
    Transform* t = b.target.get();
    // A target that no longer exists, or was never found, is skipped.
    if (!t) continue;
    switch (b.property) {
      case AnimatedProperty::Position:
        t->set_localPosition(b.restVector);
        break;
      case AnimatedProperty::Rotation:
        t->set_localRotation(b.restRotation);
        break;
      case AnimatedProperty::Scale:
        t->set_localScale(b.restVector);
        break;
    }
  }
}

void Animator::Bind() {
  if (!controller_ || !gameObject()) return;
  const auto& bindings = controller_->bindings();
  // One entry for each controller binding, found or not, so that the indices keep matching. A
  // missing child leaves an empty target, which ApplyPose passes over.
  bound_.resize(bindings.size());
  for (size_t i = 0; i < bindings.size(); ++i) {
    bound_[i].property = bindings[i].property;
    Transform* t = transform()->Find(bindings[i].path);
    if (!t) {
      Warn("child:" + bindings[i].path, "no child \"" + bindings[i].path + "\" to animate");
      continue;
    }
    bound_[i].target.Reset(t);
    if (bindings[i].property == AnimatedProperty::Rotation) {
      bound_[i].restRotation = t->localRotation();
    } else {
      bound_[i].restVector =
          bindings[i].property == AnimatedProperty::Position ? t->localPosition() : t->localScale();
    }
  }
}

void Animator::OnActivated() {
  Behaviour::OnActivated();
  EnsureController();
  // Each activation starts afresh: parameters return to their defaults and every layer to its
  // default state.
  Rebind();
  if (AnimatorSystem* sys = AnimatorSystem::Current()) sys->Register(this);
}

void Animator::OnDeactivated() {
  Behaviour::OnDeactivated();
}

// --- diagnostics ---

void Animator::Warn(const std::string& key, const std::string& message) const {
  // The key, not the text, decides what counts as a repeat, so a mistake made every frame is
  // logged once for this animator.
  if (!warned_.insert(key).second) return;
  LogLine(LogLevel::Warning, "Animator on \"", gameObject() ? gameObject()->name : std::string("?"), "\" (",
          controllerName_.empty() ? std::string("no controller") : controllerName_, "): ", message);
}

bool Animator::Ready(const char* caller) const {
  if (controller_) return true;
  Warn("nocontroller", std::string(caller) + ": no controller is playing");
  return false;
}

// Checks the index for the public calls; a null result means that the caller must not touch
// layers_[index].
const AnimatorLayer* Animator::Layer(int index, const char* caller) const {
  if (!Ready(caller)) return nullptr;
  if (index < 0 || index >= static_cast<int>(layers_.size())) {
    Warn("layer:" + std::to_string(index), std::string(caller) + ": no layer " + std::to_string(index) +
                                               " (" + std::to_string(layers_.size()) + " layers)");
    return nullptr;
  }
  return &controller_->layers()[static_cast<size_t>(index)];
}

// Returns the parameter's index, or -1 after a warning. Setters ignore -1 and getters turn it into
// false or 0.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* caller) const {
  if (!Ready(caller)) return -1;
  int p = controller_->FindParameter(name);
  if (p < 0) {
    Warn("param:" + std::string(name), std::string(caller) + ": no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  AnimatorParameterType actual = controller_->parameters()[static_cast<size_t>(p)].type;
  // A trigger can be read as a bool; otherwise the kinds must match.
  bool fits =
      actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger &&
                         std::string_view(caller) == "GetBool");
  if (!fits) {
    Warn("type:" + std::string(name),
         std::string(caller) + ": \"" + std::string(name) + "\" is a " + TypeName(actual) + " parameter");
    return -1;
  }
  return p;
}

// --- parameters ---

void Animator::SetTrigger(std::string_view name) {
  int p = Param(name, AnimatorParameterType::Trigger, "SetTrigger");
  if (p >= 0) params_[static_cast<size_t>(p)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  int p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger");
  if (p >= 0) params_[static_cast<size_t>(p)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  int p = Param(name, AnimatorParameterType::Bool, "SetBool");
  if (p >= 0) params_[static_cast<size_t>(p)].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  int p = Param(name, AnimatorParameterType::Int, "SetInteger");
  if (p >= 0) params_[static_cast<size_t>(p)].i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  int p = Param(name, AnimatorParameterType::Float, "SetFloat");
  if (p >= 0) params_[static_cast<size_t>(p)].f = value;
}
bool Animator::GetBool(std::string_view name) const {
  int p = Param(name, AnimatorParameterType::Bool, "GetBool");
  return p >= 0 && params_[static_cast<size_t>(p)].b;
}
int Animator::GetInteger(std::string_view name) const {
  int p = Param(name, AnimatorParameterType::Int, "GetInteger");
  return p >= 0 ? params_[static_cast<size_t>(p)].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
  int p = Param(name, AnimatorParameterType::Float, "GetFloat");
  return p >= 0 ? params_[static_cast<size_t>(p)].f : 0.f;
}

// --- playback ---

void Animator::PlayState(int layer, int state, float normalizedTime) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  // Negative infinity means "no time given": a state already playing goes on from where it is,
  // while another state starts at 0.
  bool keep = std::isinf(normalizedTime) && normalizedTime < 0 && r.current == state;
  if (std::isnan(normalizedTime)) normalizedTime = 0;
  if (!keep) {
    r.time = std::isinf(normalizedTime) ? 0.0 : normalizedTime;
    // Marks a fresh start, so that an exit point lying exactly on the start time still counts in
    // Advance.
    r.entered = true;
  }
  r.current = state;
  r.next = -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!Ready("Play")) return;
  int first = layer, last = layer;
  // A negative layer searches all layers from 0 upwards; the first one that has the state plays
  // it, and the others are left as they are.
  if (layer < 0) {
    first = 0;
    last = static_cast<int>(layers_.size()) - 1;
  } else if (!Layer(layer, "Play")) {
    return;
  }
  for (int l = first; l <= last; ++l) {
    int s = controller_->layers()[static_cast<size_t>(l)].FindState(stateName);
    if (s >= 0) return PlayState(l, s, normalizedTime);
  }
  Warn("state:" + std::string(stateName),
       "Play: no state \"" + std::string(stateName) + "\"" +
           (layer < 0 ? std::string() : " in layer " + std::to_string(layer)));
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  if (!Ready("Play")) return;
  // Hash 0 stands for the layer's current state, and a negative layer then means layer 0 rather
  // than a search.
  if (stateNameHash == 0) {
    int l = layer < 0 ? 0 : layer;
    if (!Layer(l, "Play")) return;
    return PlayState(l, layers_[static_cast<size_t>(l)].current, normalizedTime);
  }
  int first = layer, last = layer;
  if (layer < 0) {
    first = 0;
    last = static_cast<int>(layers_.size()) - 1;
  } else if (!Layer(layer, "Play")) {
    return;
  }
  for (int l = first; l <= last; ++l) {
    int s = controller_->layers()[static_cast<size_t>(l)].FindStateByHash(stateNameHash);
    if (s >= 0) return PlayState(l, s, normalizedTime);
  }
  Warn("hash:" + std::to_string(stateNameHash), "Play: no state with hash " + std::to_string(stateNameHash));
}

// State speed times its float parameter, if it has one: speed 2 with a parameter of 0.5 plays at
// 1. A parameter of 0 freezes the state.
double Animator::StateSpeed(const AnimatorState& s) const {
  double m = s.speedParameter >= 0 ? params_[static_cast<size_t>(s.speedParameter)].f : 1.0;
  return s.speed * m;
}

// All conditions must hold, and an empty list holds at once. If and IfNot read the bool, which
// also stores triggers; the other modes compare numbers, with Equals and NotEqual exact.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
    AnimatorParameterType type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
    double value = type == AnimatorParameterType::Int ? static_cast<double>(v.i) : static_cast<double>(v.f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = value == static_cast<double>(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        ok = value != static_cast<double>(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Tells whether playback from t0 to t1 reached the exit point. The start t0 counts only when
// inclusive, so that a point hit exactly at the end of one frame is not hit again in the next.
bool Animator::ExitTimeReached(const AnimatorTransition& t, double t0, double t1, bool inclusive) const {
  const double e = t.exitTime;
  // An exit time of 1 or more is a single point counted in whole plays: 2.5 is reached in the
  // middle of the third play and stays reached.
  if (e >= 1) return t1 >= e;
  // Below 1 the exit point comes back every loop: e, e + 1, e + 2, ...
  double k = std::max(0.0, std::ceil(t0 - e));
  double point = e + k;
  if (!inclusive && point <= t0) point += 1;
  return point <= t1;
}

void Animator::StartTransition(LayerRun& r, const AnimatorTransition& t) {
  // Triggers are used up only when a transition that requires them starts; until then they stay
  // set, unless ResetTrigger or a reset clears them.
  for (const auto& c : t.conditions) {
    if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger &&
        c.mode == AnimatorConditionMode::If)
      params_[static_cast<size_t>(c.parameter)].b = false;  // used up
  }
  // Without a duration the switch happens at once, and next stays -1. Therefore next is set only
  // together with a duration above 0, which the divisions by duration rely on.
  if (t.duration <= 0) {
    r.current = t.to;
    r.time = 0;
    r.entered = true;
    r.next = -1;
    return;
  }
  r.next = t.to;
  r.nextTime = 0;
  r.elapsed = 0;
  r.duration = t.duration;
}

// Moves every layer by dt and then writes the pose, which happens even when dt is 0.
void Animator::Advance(float dt) {
  if (!controller_) return;
  const double d = static_cast<double>(dt) * speed_;
  const auto& layers = controller_->layers();
  for (size_t li = 0; li < layers.size() && li < layers_.size(); ++li) {
    const AnimatorLayer& L = layers[li];
    LayerRun& r = layers_[li];
    const AnimatorState& cur = L.states[static_cast<size_t>(r.current)];
    if (r.next >= 0) {
      const AnimatorState& nx = L.states[static_cast<size_t>(r.next)];
      // Times are normalised, so seconds are divided by the clip length: 0.5 s at speed 1 in a 2 s
      // clip adds 0.25.
      r.time += d * StateSpeed(cur) / cur.length;
      r.nextTime += d * StateSpeed(nx) / nx.length;
      // The fade runs on the animator's speed but not on the states' speeds. The absolute value
      // lets it finish during backward playback too.
      r.elapsed += std::abs(d);
      if (r.elapsed >= r.duration) {
        r.current = r.next;
        // The new state keeps the time it gained during the fade instead of starting again at 0.
        r.time = r.nextTime;
        r.next = -1;
        r.entered = false;
      }
      // No transition is looked for while one runs, so a trigger set during a fade waits until it
      // is over.
      continue;
    }
    const double t0 = r.time;
    r.time += d * StateSpeed(cur) / cur.length;
    const double t1 = r.time;
    const bool inclusive = r.entered;
    // While time stands still, the mark stays, and the start point can still count once playback
    // moves.
    if (t1 != t0) r.entered = false;

    auto tryStart = [&](int index) {
      const AnimatorTransition& t = L.transitions[static_cast<size_t>(index)];
      // A negative source marks an any-state transition. Unless it may lead to itself, it is
      // refused while its target is playing, or it would restart that state for as long as its
      // conditions held.
      if (t.from < 0 && !t.canTransitionToSelf && t.to == r.current) return false;
      if (t.hasExitTime && !ExitTimeReached(t, t0, t1, inclusive)) return false;
      if (!ConditionsHold(t)) return false;
      StartTransition(r, t);
      return true;
    };
    bool started = false;
    // Any-state transitions come before the state's own, and within each list the first that fits
    // wins. At most one starts per layer and frame.
    for (int i : L.anyStateTransitions)
      if ((started = tryStart(i))) break;
    if (!started)
      for (int i : cur.transitions)
        if (tryStart(i)) break;
  }
  ApplyPose();
}

// Builds the pose in buffers first and writes it once at the end. Every bound property is written,
// including those that no layer animates, so outside changes to them are replaced by the rest
// value.
void Animator::ApplyPose() {
  if (bound_.empty() || !controller_) return;
  const auto& bindings = controller_->bindings();
  const size_t n = std::min(bound_.size(), bindings.size());
  poseVector_.resize(n);
  poseRotation_.resize(n);
  for (size_t b = 0; b < n; ++b) {
    // Starting from rest each time keeps additive layers from piling up from frame to frame.
    poseVector_[b] = bound_[b].restVector;
    poseRotation_[b] = bound_[b].restRotation;
  }
  const auto& layers = controller_->layers();
  for (size_t li = 0; li < layers.size() && li < layers_.size(); ++li) {
    const AnimatorLayer& L = layers[li];
    const LayerRun& r = layers_[li];
    const float w = std::clamp(r.weight, 0.f, 1.f);
    if (w <= 0) continue;
    const AnimatorState& cur = L.states[static_cast<size_t>(r.current)];
    const AnimatorState* nx = r.next >= 0 ? &L.states[static_cast<size_t>(r.next)] : nullptr;
    // The share of the next state in the fade: 0.1 s into 0.4 s gives 0.25.
    const float tw = nx ? static_cast<float>(std::clamp(r.elapsed / r.duration, 0.0, 1.0)) : 0.f;
    const bool additive = L.blending == AnimatorLayerBlending::Additive;
    for (int bi : L.bindings) {
      const auto b = static_cast<size_t>(bi);
      if (b >= n || !bound_[b].target) continue;
      const Bound& rest = bound_[b];
      // A state without a curve for this binding contributes the rest value, so a fade into it
      // moves the property back to rest.
      const TransformCurve* cc = CurveFor(cur, bi);
      const TransformCurve* nc = nx ? CurveFor(*nx, bi) : nullptr;
      if (bindings[b].property == AnimatedProperty::Rotation) {
        Quaternion qa = cc ? math::Euler(cc->Sample(ClipTime(cur, r.time))) : rest.restRotation;
        Quaternion q = qa;
        if (nx)
          q = math::Slerp(qa, nc ? math::Euler(nc->Sample(ClipTime(*nx, r.nextTime))) : rest.restRotation,
                          tw);
        if (additive) {
          // The inverse product is the turn from rest to this layer's rotation. Slerp from the
          // identity scales it by the weight, and it is then applied on top of what lower layers
          // gave.
          poseRotation_[b] =
              poseRotation_[b] * math::Slerp(math::Identity(), glm::inverse(rest.restRotation) * q, w);
        } else {
          poseRotation_[b] = math::Slerp(poseRotation_[b], q, w);
        }
      } else {
        Vector3 va = cc ? cc->Sample(ClipTime(cur, r.time)) : rest.restVector;
        Vector3 v = va;
        if (nx) v = math::Lerp(va, nc ? nc->Sample(ClipTime(*nx, r.nextTime)) : rest.restVector, tw);
        if (additive) {
          poseVector_[b] += (v - rest.restVector) * w;
        } else {
          // For a rest value of 1, a layer value of 3 at weight 0.5 gives 2. An additive layer
          // above with value 1.5 at weight 1 adds its 0.5 distance from rest, giving 2.5.
          poseVector_[b] = math::Lerp(poseVector_[b], v, w);
        }
      }
    }
  }
  for (size_t b = 0; b < n; ++b) {
    Transform* t = bound_[b].target.get();
    if (!t) continue;
    switch (bindings[b].property) {
      case AnimatedProperty::Position:
        t->set_localPosition(poseVector_[b]);
        break;
      case AnimatedProperty::Rotation:
        t->set_localRotation(poseRotation_[b]);
        break;
      case AnimatedProperty::Scale:
        t->set_localScale(poseVector_[b]);
        break;
    }
  }
}

// --- state queries ---

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
  AnimatorStateInfo info;
  const AnimatorState& s =
      controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.shortNameHash;
  info.tagHash = s.tagHash;
  info.name = s.name;
  info.tag = s.tag;
  // Not wrapped: 2.25 means two full plays and a quarter of the third.
  info.normalizedTime = static_cast<float>(time);
  info.length = s.length;
  info.speed = s.speed;
  info.speedMultiplier = s.speedParameter >= 0 ? params_[static_cast<size_t>(s.speedParameter)].f : 1.f;
  info.loop = s.loop;
  return info;
}

int Animator::layerCount() const {
  return static_cast<int>(layers_.size());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!Layer(layer, "GetCurrentAnimatorStateInfo")) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return Info(layer, r.current, r.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!Layer(layer, "GetNextAnimatorStateInfo")) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  // Outside a transition there is no next state, and the caller gets a default-constructed info.
  if (r.next < 0) return {};
  return Info(layer, r.next, r.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  if (!Layer(layer, "IsInTransition")) return false;
  return layers_[static_cast<size_t>(layer)].next >= 0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  const AnimatorLayer* L = Layer(layer, "GetCurrentAnimatorClipInfo");
  if (!L) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  const AnimatorState& s = L->states[static_cast<size_t>(r.current)];
  // A state without a clip gives an empty list, so callers must not assume a first element.
  if (s.clip.empty()) return {};
  float weight = 1;
  // Only the current state's clip is listed, and its weight falls during a fade: 0.1 s into 0.4 s
  // leaves 0.75. The layer's own weight is not included.
  if (r.next >= 0) weight = 1.f - static_cast<float>(std::clamp(r.elapsed / r.duration, 0.0, 1.0));
  return {AnimatorClipInfo{s.clip, s.length, weight}};
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!Layer(layer, "SetLayerWeight")) return;
  // NaN and infinity become 0 so that they cannot spread into the pose. Other values are stored as
  // given and limited to 0..1 only in ApplyPose, so GetLayerWeight can return 1.5.
  layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? weight : 0.f;
}

float Animator::GetLayerWeight(int layer) const {
  if (!Layer(layer, "GetLayerWeight")) return 0;
  return layers_[static_cast<size_t>(layer)].weight;
}

}  // namespace platform

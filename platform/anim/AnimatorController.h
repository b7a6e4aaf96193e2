#pragma once
// An animator controller: the authored state machine an Animator runs. Controllers are
// JSON under resources/, loaded by name ("Rider" is resources/anim/Rider.json; a name with
// a '/' is a resource path of its own, "Bikes/Anim/Rider") and cached.
//
//   { "parameters": [ {"name": "Go", "type": "trigger"},
//                     {"name": "Fast", "type": "bool", "default": false},
//                     {"name": "Index", "type": "int", "default": 0},
//                     {"name": "Mult", "type": "float", "default": 1} ],
//     "layers": [ {
//       "name": "Base Layer", "weight": 1, "blending": "override", "defaultState": "Idle",
//       "states": [ {"name": "Idle", "tag": "Calm", "clip": "Idle", "length": 2, "speed": 1,
//                    "loop": true, "speedParameter": "Mult",
//                    "curves": [ {"path": "Body/Head", "property": "rotation",
//                                 "keys": [ {"time": 0, "value": [0, 0, 0]},
//                                           {"time": 1, "value": [0, 30, 0]} ]} ]} ],
//       "transitions": [ {"from": "Idle", "to": "Run", "hasExitTime": true, "exitTime": 0.75,
//                         "duration": 0.25,
//                         "conditions": [ {"parameter": "Go", "mode": "If"} ]},
//                        {"from": "Any State", "to": "Dead", "canTransitionToSelf": false,
//                         "conditions": [ {"parameter": "Index", "mode": "Equals", "threshold": 3} ]} ]
//     } ] }
//
// States: "length" is the clip's length in seconds (default 1, must be > 0); "clip" names
// the clip playing in the state (default: the state's name; "" for a state without one);
// "speed" (default 1) times the optional float "speedParameter"; "loop" (default false).
// Normalised time is clip time over length and keeps growing past 1 (1.5 = halfway into
// the second loop, or 0.5 s past the end of a one-shot clip, which holds its last pose).
// Curves: transforms of named children (paths below the animator's object), "position"
// and "scale" keys as vectors, "rotation" keys as Euler degrees; linear between keys,
// held outside them; key times in clip seconds.
//
// Transitions: "from" a state name or "Any State"; conditions all must hold: "If"/"IfNot"
// on bool or trigger, "Greater"/"Less"/"Equals"/"NotEqual" against "threshold" on int or
// float. "duration" is in seconds of animator time (default 0: a cut). With
// "hasExitTime" (default false) the transition may start only when the state's
// normalised time reaches "exitTime" (default 1): an exitTime below 1 recurs every loop
// (0.75, 1.75, ...; checked when the time passes it), an exitTime of 1 or more opens once
// and stays open. A transition with neither conditions nor exit time is an error.
// Any-state transitions are tried first, then the current state's, in file order; the
// first whose conditions hold starts. "canTransitionToSelf" (default true) lets an
// any-state transition restart the state it leads to.
// Layers: "weight" default 1; "blending" "override" (the layer's pose replaces the ones
// below, by its weight) or "additive" (its offset from the rest pose is added, by weight).
//
// Bad content logs one error naming the file and the item, and that item is left out (a
// bad default state falls back to the layer's first state).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Hash of a state, tag or parameter name (32-bit FNV-1a); "" hashes to 0.
int AnimatorHash(std::string_view s);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;  // index into parameters()
  float threshold = 0;
};

enum class AnimatedProperty { Position, Rotation, Scale };

struct TransformCurve {
  struct Key {
    float time = 0;
    Vector3 value{0, 0, 0};
  };
  int binding = -1;       // index into bindings()
  std::vector<Key> keys;  // sorted by time, at least one
  Vector3 Sample(float clipTime) const;
};

struct AnimatorTransition {
  int from = -1;  // state index in the layer; -1: any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool canTransitionToSelf = true;
};

struct AnimatorState {
  std::string name, tag, clip;
  int shortNameHash = 0, fullPathHash = 0, tagHash = 0;
  float length = 1;
  float speed = 1;
  bool loop = false;
  int speedParameter = -1;  // float parameter index, -1: none
  std::vector<TransformCurve> curves;
  std::vector<int> transitions;  // indices into the layer's transitions, in order
};

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // indices into transitions, in order
  std::vector<int> bindings;             // bindings any state of this layer animates

  int FindState(std::string_view name) const;  // -1 when missing
  int FindStateByHash(int hash) const;         // short or full-path hash; -1 when missing
};

// One animated property of one child, shared by every state that animates it.
struct AnimatorBinding {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
};

class AnimatorController {
 public:
  // Loads (or returns the cached) controller; null when missing or unreadable (logged
  // once per name). Content errors are logged and the rest is kept.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name);
  // Builds a controller from JSON; `name` labels error lines.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j, const std::string& name);
  static void ClearCache();
  // Resource path of a controller name: "anim/<name>", or the name itself when it has a '/'.
  static std::string ResourcePath(const std::string& name);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  const std::vector<AnimatorBinding>& bindings() const { return bindings_; }
  int FindParameter(std::string_view name) const;  // -1 when missing
  int errorCount() const { return errors_; }

 private:
  class Parser;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<AnimatorBinding> bindings_;
  int errors_ = 0;
};

}  // namespace platform

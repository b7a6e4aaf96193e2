#pragma once
// The stack of back actions behind the device back key and every back button. A screen
// that opens another pushes the action that undoes it; a back step runs the top action and
// then drops whatever is on top afterwards. With nothing on the stack the back key pauses a
// running game or brings the main menu back, and on the main menu it asks whether to quit.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class BackManager : public platform::Behaviour {
 public:
  using Action = std::function<void()>;

  // The stack; the last element is the top. An empty action is an entry too.
  std::vector<Action> actions;
  bool AllowBack = true;

  // The cached instance, else one found in the loaded scenes, else a new object
  // "BackManager" with the component (not kept across scene loads).
  static BackManager* Instance();

  void AddAction(Action action) { actions.push_back(std::move(action)); }
  // Drops the top entry without running it.
  void RemoveLastAction();
  void RemoveAllActions() { actions.clear(); }
  bool HaveAction() const { return !actions.empty(); }
  // One back step.
  void ApplyBack();

  // The back key (Escape), outside online races and matchmaking.
  void Update() override;

 private:
  static inline platform::Ref<BackManager> instance;
};

}  // namespace game

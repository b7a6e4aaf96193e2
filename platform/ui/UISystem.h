#pragma once
// The UI system: keeps the canvases, runs the pointer event system at the start of each
// frame and, at render time, lays the canvases out for the screen and turns them into
// screen quads: its own list (what a null-backend test inspects), copied into the render
// system's overlay when there is one. While the render system draws nothing, neither
// does the UI (its list stays empty).
//
// Draw order: root canvases by sortingOrder (equal orders in the order they appeared),
// each in hierarchy pre-order. Inactive objects and disabled graphics are skipped;
// CanvasGroup alpha multiplies down the tree and a subtree at alpha 0 draws nothing (it
// still takes pointer hits unless its group stops them).
//
// Keyboard text goes to the focused input field: the app feeds SendText from the
// window's text input events and SendKey for Backspace and Return.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class Canvas;
class Graphic;
class InputField;

class UISystem : public EngineSystem {
 public:
  enum class Key { Backspace, Return };

  UISystem();
  ~UISystem() override;

  // The running engine's UI system, or null.
  static UISystem* Current();

  int order() const override { return 50; }  // before the renderer draws the overlay
  void FrameStart() override;
  void Render() override;

  EventSystem& eventSystem() { return events_; }

  // --- canvases ---
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  // Live root canvases in draw order.
  std::vector<Canvas*> SortedRootCanvases() const;

  // Sizes every root canvas for the screen and places every rectangle (drawing and hit
  // tests do this themselves; call it after changing the screen size to read rects).
  void UpdateLayout();
  // Builds this frame's quads into `out` (appended).
  void BuildDrawList(DrawList2D& out);
  // What the last Render drew (also handed to the render system's overlay).
  const DrawList2D& drawList() const { return ownList_; }

  struct RaycastTarget {
    Ref<Graphic> graphic;
    Vector2 corners[4];  // top-left pixels
    bool hasClip = false;
    Rect clip;
  };
  // Every graphic that can take a pointer hit, in draw order.
  std::vector<RaycastTarget> CollectRaycastTargets();

  // --- keyboard ---
  void SendText(const std::string& utf8);
  void SendKey(Key key);
  InputField* focusedField() const;
  // Null: none. The field that loses the focus ends its edit (onEndEdit) unless
  // `endEdit` is false (it is being destroyed).
  void SetFocus(InputField* field, bool endEdit = true);
  // True while a field is focused: the app turns on the window's text input then.
  bool wantsTextInput() const;

 private:
  struct WalkState;
  void Walk(GameObject* go, WalkState& st, DrawList2D* out, std::vector<RaycastTarget>* targets);
  void WalkCanvases(DrawList2D* out, std::vector<RaycastTarget>* targets);

  EventSystem events_;
  std::vector<Ref<Canvas>> canvases_;
  uint64_t nextRegistration_ = 1;
  DrawList2D ownList_;
  Ref<InputField> focused_;
};

}  // namespace platform

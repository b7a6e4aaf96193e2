#pragma once
// A running engine with the UI system on a 720x1280 screen, and helpers that build small
// canvases in code or from template JSON.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using namespace platform;

class UiTest : public ::testing::Test {
 protected:
  UiTest() : engine(NL_RESOURCES_DIR) {
    Screen::SetSize(720, 1280);
    ui = engine.AddSystem<UISystem>();
  }
  ~UiTest() override { Screen::Reset(); }

  GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->set_sortingOrder(sortingOrder);
    return go;
  }
  // A rectangle placed by anchors, pivot, position and size, in canvas units.
  static RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                              Vector2 pos, Vector2 size) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->set_anchorMin(anchorMin);
    rt->set_anchorMax(anchorMax);
    rt->set_pivot(pivot);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(pos);
    return rt;
  }
  // A centred box of the given size at `pos` from the parent's centre.
  static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                               Color color = Color::white()) {
    GameObject* go = GameObject::Create(name, parent->transform());
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    go->AddComponent<Image>()->set_color(color);
    return go;
  }
  GameObject* Build(const std::string& jsonText) {
    return Resources::Build(json::parse(jsonText), "test", nullptr, nullptr);
  }
  // The centre of an object's rectangle in top-left screen pixels.
  static Vector2 Centre(GameObject* go) {
    Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  Engine engine;
  UISystem* ui;
};

}  // namespace uitest

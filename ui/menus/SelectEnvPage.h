#pragma once
// The environment picker: one of the four locations for a race or a time trial (the main
// menu has set the game type), and today's daily quest.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class SelectEnvPage : public UIPage<SelectEnvPage> {
 public:
  static inline const std::string PageAddress = "SelectEnv";
  static constexpr int kLocations = 4;

  std::vector<platform::Ref<platform::Button>> items;  // city, desert, mountain, the fourth
  platform::Ref<platform::Button> itemMultiplayer;     // does nothing
  platform::Ref<platform::Text> cityTxt, desertTxt, mountainTxt, jungleTxt;
  platform::Ref<platform::GameObject> questRoot;
  platform::Ref<platform::Text> questHeader, questTitle, questDesc, questPrize;

  PagesEnum Page() const override { return PagesEnum::SelectEnv; }

  void Awake() override;
  void Start() override;
  void Show() override;

  // What location button i does before the run opens.
  static void SelectLocation(int index);
  // The start every location button runs after its location.
  static void StartRun();

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("items", items);
    v("itemMultiplayer", itemMultiplayer);
    v("cityTxt", cityTxt);
    v("desertTxt", desertTxt);
    v("mountainTxt", mountainTxt);
    v("jungleTxt", jungleTxt);
    v("questRoot", questRoot);
    v("questHeader", questHeader);
    v("questTitle", questTitle);
    v("questDesc", questDesc);
    v("questPrize", questPrize);
  }
};

}  // namespace game

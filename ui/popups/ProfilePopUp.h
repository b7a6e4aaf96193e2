#pragma once
// The player's card: nickname, experience level and bar, experience score, and a button
// that opens the registration form to edit the profile.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class ProfilePopUp : public UIPageMinimal<ProfilePopUp> {
 public:
  static inline const std::string PageAddress = "ProfilePopUp";

  platform::Ref<platform::Button> updateProfileBtn;
  platform::Ref<platform::Text> nameTxt, levelValue, scoreValue;
  platform::Ref<platform::Image> levelSlider;
  platform::Ref<platform::RectTransform> scoreFrame;

  void Awake() override;
  void Show() override;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("updateProfileBtn", updateProfileBtn);
    v("nameTxt", nameTxt);
    v("levelValue", levelValue);
    v("scoreValue", scoreValue);
    v("levelSlider", levelSlider);
    v("scoreFrame", scoreFrame);
  }
};

}  // namespace game

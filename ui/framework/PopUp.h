#pragma once
// The one message dialog of the game: a title with an icon, a message, an optional body
// image, and an OK button, a yes/no pair or no button at all. Every Show overload
// overwrites what the previous dialog left and clears the pending end action, so a
// dialog that replaced another never runs the replaced one's action later. The action of
// a button runs once the hide that the button started has finished; a dialog closed any
// other way (its timer, a Hide from elsewhere) runs none.
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

namespace game {

class PopUp : public UIPageMinimal<PopUp> {
 public:
  static inline const std::string PageAddress = "PopUp";

  // Per call, all optional: an empty text or sprite stands for the default.
  struct MessageOptionClass {
    std::string title;
    platform::Sprite icon;
    std::string okLabelBtn;
    std::string yesLabelBtn;
    std::string noLabelBtn;
  };

  platform::Ref<platform::RectTransform> popupGroup;
  platform::Ref<platform::Text> titleTxt;
  platform::Ref<platform::Text> messageTxt;
  platform::Ref<platform::Image> iconImg;
  platform::Ref<platform::Image> BodyIconImg;
  platform::Ref<platform::GameObject> answerBtnsRoot;
  platform::Ref<platform::Button> okBtn;
  platform::Ref<platform::Button> yesBtn;
  platform::Ref<platform::Button> noBtn;
  platform::Ref<platform::Text> okBtnTxt;
  platform::Ref<platform::Text> yesBtnTxt;
  platform::Ref<platform::Text> noBtnTxt;
  std::string okLabel, yesLabel, noLabel, defaultTitle;
  platform::Sprite defaultIcon;
  std::function<void()> okAction;
  std::function<void(bool)> answerAction;
  // Set by a button; run when the hide that the button started has finished.
  std::function<void()> HideEndAction;
  float initPopgroupHeight = 0;

  // ---- the dialogs (each ends with the dialog shown)
  // OK; defaults for title, icon and captions.
  void Show(const std::string& message, std::function<void()> action);
  // OK with a body image; `icon` in the title, then the default options.
  void Show(const std::string& message, const platform::Sprite& bodyIcon, std::function<void()> action,
            const platform::Sprite& icon);
  // OK with a body image and options.
  void Show(MessageOptionClass option, const std::string& message, const platform::Sprite& bodyIcon,
            std::function<void()> action);
  // OK with options; over the HUD the game pauses.
  void Show(MessageOptionClass option, const std::string& message, std::function<void()> action);
  // Yes and no; whichever action is set runs after its button closed the dialog.
  void Show(const std::string& message, std::function<void()> yesAction, std::function<void()> noAction);
  // Yes and no, one answer; captions unchanged.
  void Show(const std::string& message, std::function<void(bool)> answer);
  // OK with `icon` in the title; captions unchanged.
  void Show(const std::string& message, std::function<void()> action, const platform::Sprite& icon);
  // No button; closes itself after `timer` seconds of real time.
  void Show(const std::string& message, float timer);

  // The dialog with options whose title and message are the texts of two keys (the
  // gameplay hints); over the HUD the game pauses. Nothing without a dialog.
  static void ShowTexts(const std::string& titleKey, const std::string& messageKey,
                        std::function<void()> action);
  // The dialog is shown or being shown (false when there is none).
  static bool IsShowing();

  // The panel's show, then the pop-up page marked and every button usable again.
  void Show() override;
  // The panel's hide, then the frame back to its authored height.
  void Hide() override;
  void ShowEndAnimation() override;
  void HideEndAnimation() override;

  // Options (empty fields take the defaults and are written back) or, with none, the
  // defaults: title, icon and the three captions.
  void SetOption(MessageOptionClass* options);
  void Ok();
  void Answer(bool yes);
  platform::Routine CloseDelay(float timer);

  void Awake() override;
  void Start() override;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("popupGroup", popupGroup);
    v("titleTxt", titleTxt);
    v("messageTxt", messageTxt);
    v("iconImg", iconImg);
    v("BodyIconImg", BodyIconImg);
    v("answerBtnsRoot", answerBtnsRoot);
    v("okBtn", okBtn);
    v("yesBtn", yesBtn);
    v("noBtn", noBtn);
    v("defaultIcon", defaultIcon);
  }

 private:
  // The parts every overload shares: the message, which buttons, the body image.
  void Prepare(const std::string& message, bool ok, bool answers, const platform::Sprite* body);
  void SetIcon(const platform::Sprite& sprite);
  void SetFrameHeight(float height);
  void SetButtonsInteractable(bool value);
};

}  // namespace game

/*
 * Fills, shows and closes one shared dialog panel. A Show overload runs Prepare for the message
 * and the visible buttons, sets title and icon, stores the action of its button and ends in the
 * plain Show(), which marks the page in PageChanger. A click goes through Ok or Answer, which hide
 * the panel and leave a `HideEndAction`, and HideEndAnimation then runs that once. Since all
 * dialogs share the same widgets and action fields, an overload has to set whatever it does not
 * want to inherit from the dialog before it.
 */
#include "ui/framework/PopUp.h"

#include <vector>

#include "foundation/utility/Fa.h"
#include "foundation/utility/Utf8Text.h"
#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/Widgets.h"

NL_REGISTER_COMPONENT(game::PopUp, "PopUp");
NL_REGISTER_PAGE(game::PopUp, game::PagesEnum::Popup);

namespace game {

namespace {

// A dialog with options over a run pauses the game.
bool HudShown() {
  // Reads the cached page, so asking about the HUD does not depend on the page being there: no
  // cached HUD counts as not shown.
  UIPageCore* hud = PageRegistry::GetCached(PagesEnum::HUD);
  return hud && hud->show;
}

platform::Text* FirstCaption(const platform::Ref<platform::Button>& button) {
  return button ? button->gameObject()->GetComponentInChildren<platform::Text>(true) : nullptr;
}

using widgets::SetActive;
using widgets::SetText;

}  // namespace

void PopUp::Awake() {
  UIPageMinimal<PopUp>::Awake();
  // The captions must be found before the texts are read below, because `helper->Text` also puts
  // the language's font on the text object it is given.
  okBtnTxt.Reset(FirstCaption(okBtn));
  yesBtnTxt.Reset(FirstCaption(yesBtn));
  noBtnTxt.Reset(FirstCaption(noBtn));
  if (UIHelper* helper = UIHelper::Instance()) {
    okLabel = helper->Text("popupOk", okBtnTxt.get(), false);
    noLabel = helper->Text("popupNo", noBtnTxt.get(), false);
    yesLabel = helper->Text("popupYes", yesBtnTxt.get(), false);
    defaultTitle = helper->Text("popupTitle", titleTxt.get(), false);
    // The message gets its font alone, as its text comes with each dialog.
    helper->SetLanguageFont(messageTxt.get(), false);
  }
  SetText(okBtnTxt, okLabel);
  SetText(noBtnTxt, noLabel);
  SetText(yesBtnTxt, yesLabel);
  if (okBtn) okBtn->onClick.AddListener([this] { Ok(); });
  if (noBtn) noBtn->onClick.AddListener([this] { Answer(false); });
  if (yesBtn) yesBtn->onClick.AddListener([this] { Answer(true); });
  // Measured here, before a dialog with a body image can enlarge the frame, because Hide returns
  // to this value. Without a `popupGroup` it stays 0, which SetFrameHeight ignores.
  if (popupGroup) initPopgroupHeight = popupGroup->rect().height;
}

void PopUp::Start() {
  // The English edition reads left to right: yes on the left, texts centred.
  if (!UIHelper::English()) return;
  if (yesBtn && noBtn) {
    // Through the rectangles: their positions are laid out lazily, the transforms may not
    // hold them yet.
    auto* yes = yesBtn->GetComponent<platform::RectTransform>();
    auto* no = noBtn->GetComponent<platform::RectTransform>();
    if (yes && no) {
      // The position of yes is saved first, since the next line overwrites it. With yes at x = 100
      // and no at x = -100, yes ends at -100 and no at 100. Running this twice would undo the
      // swap.
      const platform::Vector2 yesPos = yes->anchoredPosition();
      yes->set_anchoredPosition(no->anchoredPosition());
      no->set_anchoredPosition(yesPos);
    } else {
      const platform::Vector3 yesPos = yesBtn->transform()->localPosition();
      yesBtn->transform()->set_localPosition(noBtn->transform()->localPosition());
      noBtn->transform()->set_localPosition(yesPos);
    }
  }
  if (titleTxt) titleTxt->set_alignment(platform::TextAnchor::MiddleCenter);
  if (messageTxt) messageTxt->set_alignment(platform::TextAnchor::MiddleCenter);
}

// ---------------------------------------------------------------- overloads

void PopUp::Prepare(const std::string& message, bool ok, bool answers, const platform::Sprite* body) {
  // A replaced dialog's button action must never run later.
  HideEndAction = nullptr;
  // A Persian message is expected to be shaped already: this step breaks lines that are too wide
  // and does no shaping.
  SetText(messageTxt, UIHelper::English() ? message : UIHelper::FitRightToLeft(messageTxt.get(), message));
  if (BodyIconImg) {
    if (body) BodyIconImg->set_sprite(*body);
    // Hiding the image when there is no body keeps the picture of an earlier dialog from showing
    // under a new message.
    BodyIconImg->gameObject()->SetActive(body != nullptr);
  }
  SetActive(answerBtnsRoot.get(), answers);
  if (okBtn) okBtn->gameObject()->SetActive(ok);
}

void PopUp::Show(const std::string& message, std::function<void()> action) {
  Prepare(message, true, false, nullptr);
  SetOption(nullptr);
  okAction = std::move(action);
  Show();
}

void PopUp::Show(const std::string& message, const platform::Sprite& bodyIcon, std::function<void()> action,
                 const platform::Sprite& icon) {
  Prepare(message, true, false, &bodyIcon);
  // The frame grows to one and a half times its authored height to make room for the image: 400
  // becomes 600. Starting from the stored height rather than the current one keeps repeated
  // dialogs from growing it further.
  SetFrameHeight(initPopgroupHeight * 0.5f * 3.f);
  SetIcon(icon);
  // The default options then put the default icon back: the title keeps one look for
  // every unlock dialog.
  SetOption(nullptr);
  okAction = std::move(action);
  Show();
}

void PopUp::Show(MessageOptionClass option, const std::string& message, const platform::Sprite& bodyIcon,
                 std::function<void()> action) {
  Prepare(message, true, false, &bodyIcon);
  SetFrameHeight(initPopgroupHeight * 0.5f * 3.f);
  // `option` is this overload's own copy, so the defaults that SetOption writes back do not reach
  // the caller's struct.
  SetOption(&option);
  okAction = std::move(action);
  Show();
}

void PopUp::Show(MessageOptionClass option, const std::string& message, std::function<void()> action) {
  Prepare(message, true, false, nullptr);
  SetOption(&option);
  okAction = std::move(action);
  Show();
  // The pause comes with this overload and not with the other dialogs. The class has no call that
  // resumes the run.
  if (HudShown())
    if (Manager* manager = Manager::Instance()) manager->PauseGame(true);
}

void PopUp::Show(const std::string& message, std::function<void()> yesAction,
                 std::function<void()> noAction) {
  Prepare(message, false, true, nullptr);
  SetOption(nullptr);
  // Both callbacks are folded into the single yes/no action that Answer runs. Either may be empty,
  // and its button then just closes the dialog.
  answerAction = [yesAction = std::move(yesAction), noAction = std::move(noAction)](bool yes) {
    if (yes && yesAction) yesAction();
    if (!yes && noAction) noAction();
  };
  Show();
}

void PopUp::Show(const std::string& message, std::function<void(bool)> answer) {
  Prepare(message, false, true, nullptr);
  SetText(titleTxt, defaultTitle);
  SetIcon(defaultIcon);
  answerAction = std::move(answer);
  Show();
}

void PopUp::Show(const std::string& message, std::function<void()> action, const platform::Sprite& icon) {
  Prepare(message, true, false, nullptr);
  SetText(titleTxt, defaultTitle);
  SetIcon(icon);
  okAction = std::move(action);
  Show();
}

void PopUp::Show(const std::string& message, float timer) {
  Prepare(message, false, false, nullptr);
  SetText(titleTxt, defaultTitle);
  SetIcon(defaultIcon);
  Show();
  StartCoroutine(CloseDelay(timer));
}

void PopUp::ShowTexts(const std::string& titleKey, const std::string& messageKey,
                      std::function<void()> action) {
  PopUp* popup = Instance();
  if (!popup) return;
  MessageOptionClass option;
  // In the English edition an unknown title key reads as an empty text, which SetOption then
  // replaces with the default title.
  option.title = UIHelper::TextOf(titleKey);
  popup->Show(option, UIHelper::TextOf(messageKey), std::move(action));
}

bool PopUp::IsShowing() {
  PopUp* popup = Cached();
  return popup && popup->show;
}

// ---------------------------------------------------------------- panel

void PopUp::Show() {
  // Whatever a replaced dialog's button left pending must never run.
  HideEndAction = nullptr;
  UIPageMinimal<PopUp>::Show();
  // When this dialog replaces an open one, its page moves to the top of the stack and is not added
  // again.
  PageChanger::ChangePagePopUp(PagesEnum::Popup);
  SetButtonsInteractable(true);
}

void PopUp::Hide() {
  UIPageMinimal<PopUp>::Hide();
  SetFrameHeight(initPopgroupHeight);
}

void PopUp::ShowEndAnimation() {
  UIPageMinimal<PopUp>::ShowEndAnimation();
  SetButtonsInteractable(true);
}

void PopUp::HideEndAnimation() {
  UIPageMinimal<PopUp>::HideEndAnimation();
  if (!HideEndAction) return;
  // The action is moved out and the field cleared before the call, because the action may open
  // another dialog. That would reset `HideEndAction`, and so destroy the function while it is
  // still running.
  std::function<void()> action = std::move(HideEndAction);
  HideEndAction = nullptr;
  action();
}

void PopUp::SetOption(MessageOptionClass* options) {
  if (options) {
    if (options->title.empty()) options->title = defaultTitle;
    if (options->icon.empty()) options->icon = defaultIcon;
    if (options->okLabelBtn.empty()) options->okLabelBtn = okLabel;
    if (options->yesLabelBtn.empty()) options->yesLabelBtn = yesLabel;
    if (options->noLabelBtn.empty()) options->noLabelBtn = noLabel;
    SetText(titleTxt, options->title);
    SetIcon(options->icon);
    SetText(okBtnTxt, options->okLabelBtn);
    SetText(yesBtnTxt, options->yesLabelBtn);
    SetText(noBtnTxt, options->noLabelBtn);
    return;
  }
  SetText(titleTxt, defaultTitle);
  SetIcon(defaultIcon);
  SetText(okBtnTxt, okLabel);
  SetText(yesBtnTxt, yesLabel);
  SetText(noBtnTxt, noLabel);
}

void PopUp::Ok() {
  Hide();
  // The action as it is set when the hide ends, not as it was now.
  HideEndAction = [this] {
    if (okAction) {
      // Runs a copy, since the action may show a new dialog that assigns `okAction` in the middle
      // of the call.
      std::function<void()> action = okAction;
      action();
    }
  };
}

void PopUp::Answer(bool yes) {
  Hide();
  HideEndAction = [this, yes] {
    if (answerAction) {
      std::function<void(bool)> action = answerAction;
      action(yes);
    }
  };
}

platform::Routine PopUp::CloseDelay(float timer) {
  // Real time is counted, so the dialog also closes while the game is paused.
  co_await platform::WaitForSecondsRealtime(timer);
  Hide();
}

void PopUp::SetIcon(const platform::Sprite& sprite) {
  if (!iconImg) return;
  iconImg->set_sprite(sprite);
  // An empty sprite switches the image off, and the next dialog that brings an icon switches it on
  // again.
  iconImg->set_enabled(!sprite.empty());
}

void PopUp::SetFrameHeight(float height) {
  // A height of zero or less is ignored, which keeps the frame as it is when no authored height
  // was measured.
  if (popupGroup && height > 0)
    popupGroup->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
}

void PopUp::SetButtonsInteractable(bool value) {
  for (auto* b : {okBtn.get(), yesBtn.get(), noBtn.get()})
    if (b) b->set_interactable(value);
}

}  // namespace game

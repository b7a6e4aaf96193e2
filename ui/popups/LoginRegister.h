#pragma once
// The registration form: a nickname and a phone number sent to the backend and stored in
// the profile. It stands in the UI scene (it has no template of its own).
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "services/backend/ServerRecords.h"
#include "ui/framework/UIPage.h"
#include "ui/popups/PopupText.h"

namespace game {

class LoginRegister : public UIPageMinimal<LoginRegister> {
 public:
  static inline const std::string PageAddress = "LoginRegisterPopUp";

  platform::Ref<platform::InputField> nickName, phoneNumber;
  platform::Ref<platform::Text> persianName;
  platform::Vector2 nickNameMinMax{8.f, 18.f};
  platform::Vector2 phoneNumberMinMax{9.f, 12.f};
  platform::Ref<platform::Button> registerBtn;
  platform::Ref<platform::Text> messageTxt;
  PopupText loginingMessage, loginErrorMessage;
  PopupText defaultMessage, existingAccount, registeringMessage, registeringError;  // carried; not read
  bool process = false;

  void Awake() override;
  void Show() override;
  void Hide() override;
  void Login();
  // The backend refused a request for authorisation: the typed nickname and phone number
  // become the profile. With nothing typed (the form closed) the stored profile is kept and
  // the form opens so the player can sign in again.
  void ForceCompleteProfile();
  // The length rule: the button is usable exactly when both fields are within their bounds.
  void CheckAllow();

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("nickName", nickName);
    v("phoneNumber", phoneNumber);
    v("persianName", persianName);
    v("nickNameMinMax", nickNameMinMax);
    v("phoneNumberMinMax", phoneNumberMinMax);
    v("registerBtn", registerBtn);
    v("messageTxt", messageTxt);
    v("loginingMessage", loginingMessage);
    v("loginErrorMessage", loginErrorMessage);
    v("defaultMessage", defaultMessage);
    v("existingAccount", existingAccount);
    v("registeringMessage", registeringMessage);
    v("registeringError", registeringError);
  }

 private:
  void SetInteractable(bool value);
  void OnReply(const backend::ServerCallback<backend::ProfileClass>& reply, const std::string& sentName,
               const std::string& sentPhone, int session);
  // Counts the form's closings, so a reply knows whether the form it came from is still up.
  int session_ = 0;
};

}  // namespace game

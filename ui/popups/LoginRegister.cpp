/*
 * Takes a nickname and phone number from typing through submission to the stored profile. Each
 * edit reruns the length check that enables the button; a press goes through Login to the server,
 * and the answer comes back to OnReply, which saves the sent values and leaves the form. Two
 * members guard that round trip: process blocks a second submission while one is pending, and
 * session_ tells a reply whether its form is still the one on screen.
 */
#include "ui/popups/LoginRegister.h"

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "services/backend/ServerManager.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"

NL_REGISTER_COMPONENT(game::LoginRegister, "LoginRegister");
NL_REGISTER_PAGE(game::LoginRegister, game::PagesEnum::Register);

namespace game {

namespace {

// Counts decoded characters, not bytes: a Persian letter takes two bytes in UTF-8, so eight of
// them count as 8 rather than 16.
size_t Chars(const std::string& s) {
  return utf8::Decode(s).size();
}

// Both ends are inclusive. With the default nickname range of 8 to 18, lengths 8 and 18 pass while
// 7 and 19 fail.
bool Within(const std::string& s, const platform::Vector2& range) {
  const float n = static_cast<float>(Chars(s));
  return n >= range.x && n <= range.y;
}

void ApplyBackOnce() {
  if (BackManager* back = BackManager::Instance()) back->ApplyBack();
}

}  // namespace

void LoginRegister::Awake() {
  UIPageMinimal<LoginRegister>::Awake();
  // Sets the button before anything is typed; with empty fields and the default minimums it starts
  // disabled.
  CheckAllow();
  if (nickName)
    nickName->onValueChanged.AddListener([this](const std::string& value) {
      // Only this separate preview gets the shaped text. The input field keeps what was typed, and
      // that raw text is what Login sends.
      if (persianName) persianName->set_text(PersianTextFixHelper::GetStringFixed(value, 5));
      CheckAllow();
    });
  if (phoneNumber) phoneNumber->onValueChanged.AddListener([this](const std::string&) { CheckAllow(); });
  if (registerBtn) registerBtn->onClick.AddListener([this] { Login(); });
}

void LoginRegister::CheckAllow() {
  if (!registerBtn) return;
  const bool ok = nickName && phoneNumber && Within(nickName->text(), nickNameMinMax) &&
                  Within(phoneNumber->text(), phoneNumberMinMax);
  registerBtn->set_interactable(ok);
}

void LoginRegister::Show() {
  UIPageMinimal<LoginRegister>::Show();
  if (platform::Application::internetReachability() ==
      platform::Application::NetworkReachability::NotReachable) {
    if (UIHelper* helper = UIHelper::Instance()) helper->ShowInternetConncetion({});
    // The base Show has already run, so the page must be hidden again and not merely left
    // unfilled.
    Hide();
    return;
  }
  if (messageTxt) messageTxt->set_color(platform::Color::white());
  DatabaseManager* db = DatabaseManager::Instance();
  if (db && db->Profile.completedProfile()) {
    // The stored profile appears as placeholder text only. The fields themselves stay empty, so
    // the length check still waits for real typing. The cast skips a placeholder that is not a
    // Text.
    if (nickName)
      if (auto* p = dynamic_cast<platform::Text*>(nickName->placeholder()))
        p->set_text(PersianTextFixHelper::GetStringFixed(db->Profile.name, 5));
    if (phoneNumber)
      if (auto* p = dynamic_cast<platform::Text*>(phoneNumber->placeholder()))
        p->set_text(db->Profile.phoneNumber);
  }
}

void LoginRegister::Hide() {
  // Read before the base Hide can change it, so that hiding an already hidden form does not count
  // as another closing.
  const bool wasShown = show;
  UIPageMinimal<LoginRegister>::Hide();
  if (wasShown) ++session_;
  // Emptying runs the change handlers, which turn the button off.
  if (nickName) nickName->set_text("");
  if (phoneNumber) phoneNumber->set_text("");
}

void LoginRegister::SetInteractable(bool value) {
  if (nickName) nickName->set_interactable(value);
  if (phoneNumber) phoneNumber->set_interactable(value);
  if (registerBtn) registerBtn->set_interactable(value);
}

void LoginRegister::Login() {
  // Stays in force until OnReply runs, even if the form is closed and reopened in between.
  if (process) return;
  SetInteractable(false);
  process = true;
  if (messageTxt) {
    messageTxt->set_text(loginingMessage.Get());
    messageTxt->set_color(platform::Color(0.f, 1.f, 0.f, 1.f));
  }
  // What was sent is what the profile keeps, whatever the fields hold when the reply comes.
  const std::string sentName = nickName ? nickName->text() : std::string();
  const std::string sentPhone = phoneNumber ? phoneNumber->text() : std::string();
  const int session = session_;
  // The reply may come long after this call, so the callback keeps a Ref and tests it instead of
  // capturing this.
  platform::Ref<LoginRegister> self(this);
  auto reply = [self, sentName, sentPhone, session](const backend::ServerCallback<backend::ProfileClass>& r) {
    if (LoginRegister* form = self.get()) form->OnReply(r, sentName, sentPhone, session);
  };
  ServerManager* server = ServerManager::instance();
  // Sending an empty reply through the same callback lets OnReply unlock the fields and clear
  // process; a bare return would leave the form locked.
  if (!server) {
    // No backend client in this scene: the same as a lost network.
    reply(backend::ServerCallback<backend::ProfileClass>{});
    return;
  }
  // The phone goes first here, while OnReply and UpdateProfile take the name first. Both are
  // strings, so the compiler will not notice a swap.
  server->CommandSendUserProfile(sentPhone, sentName, reply);
}

void LoginRegister::OnReply(const backend::ServerCallback<backend::ProfileClass>& reply,
                            const std::string& sentName, const std::string& sentPhone, int session) {
  // This enables the button whatever the fields hold, so CheckAllow has to follow it to apply the
  // length rule again.
  SetInteractable(true);
  CheckAllow();
  process = false;
  // A reply for a form that has closed since changes no page: the player has moved on.
  const bool stillOpen = show && session == session_;
  if (reply.successful) {
    // Saved even when the form has closed since, because the server accepted these values; only
    // the page changes below depend on stillOpen.
    if (DatabaseManager* db = DatabaseManager::Instance()) db->Profile.UpdateProfile(sentName, sentPhone);
    if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
    if (!stillOpen) return;
    ApplyBackOnce();
    ApplyBack();
    return;
  }
  if (!stillOpen) return;
  // Any failure other than 404 keeps the form open with the server's message in red, so the player
  // can try again. A 404 shows the authored error text and steps back.
  if (reply.statusCode != 404) {
    if (messageTxt) {
      messageTxt->set_text(PersianTextFixHelper::GetStringFixed(reply.message, 30));
      messageTxt->set_color(platform::Color(1.f, 0.f, 0.f, 1.f));
    }
    return;
  }
  if (messageTxt) messageTxt->set_text(loginErrorMessage.Get());
  ApplyBack();
}

void LoginRegister::ForceCompleteProfile() {
  const std::string name = nickName ? nickName->text() : std::string();
  const std::string phone = phoneNumber ? phoneNumber->text() : std::string();
  if (name.empty() || phone.empty()) {
    // Never store empty fields over the profile: ask the player instead.
    if (show) return;
    PageChanger::ChangePagePopUp(PagesEnum::Register);
    Show();
    if (BackManager* back = BackManager::Instance()) {
      platform::Ref<LoginRegister> self(this);
      // Gives the back action something to close, since this path opens the form without the usual
      // opener.
      back->AddAction([self] {
        if (self) self->Hide();
      });
    }
    return;
  }
  if (DatabaseManager* db = DatabaseManager::Instance()) db->Profile.UpdateProfile(name, phone);
  if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
  ApplyBackOnce();
}

}  // namespace game

// The registration form and the profile card against the test backend: the length rule,
// a successful registration closing the form, the server's refusals, a reply that comes
// after the form closed, and a refused account never emptying the stored profile.
#include <algorithm>

#include "PopupFixture.h"

namespace game::testing_popups {
namespace {

using Fault = testsupport::BackendServer::Fault;

// Every test starts with the form open, an empty stored profile and the form's Hide on the back
// stack. Tests that need the form closed first take one back step.
class RegistrationTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // Open pumps the engine, which may not exist if the base set-up failed part way.
    if (HasFatalFailure()) return;
    form = Open<LoginRegister>(PagesEnum::Register);
    ASSERT_NE(form, nullptr) << "the form stands in the UI scene";
  }
  // Setting the texts is enough to update the send button; the tests read it straight afterwards
  // without running a frame.
  void Type(const std::string& name, const std::string& phone) {
    form->nickName->set_text(name);
    form->phoneNumber->set_text(phone);
  }
  bool CanSend() const { return form->registerBtn->interactable(); }

  LoginRegister* form = nullptr;
};

struct LengthCase {
  int name, phone;
  bool allowed;
};

TEST_F(RegistrationTest, TheButtonFollowsTheLengthRule) {
  // Each limit is tried from both sides while the other field stays valid. Names pass from 8 to 18
  // characters (7 and 19 fail with a phone length of 10), and phone numbers from 9 to 12 (8 and 13
  // fail with a name length of 10).
  const LengthCase cases[] = {{7, 10, false}, {8, 10, true}, {18, 10, true}, {19, 10, false},
                              {10, 8, false}, {10, 9, true}, {10, 12, true}, {10, 13, false}};
  for (const LengthCase& c : cases) {
    Type(std::string(static_cast<size_t>(c.name), 'a'), std::string(static_cast<size_t>(c.phone), '1'));
    EXPECT_EQ(CanSend(), c.allowed) << c.name << " / " << c.phone;
  }
  // Persian letters count as one character each, not as their bytes.
  Type("\u0639\u0644\u06cc\u0631\u0636\u0627\u0645\u0645", "0912345678");
  EXPECT_TRUE(CanSend());
}

TEST_F(RegistrationTest, ASuccessfulRegistrationStoresTheProfileAndClosesTheForm) {
  Type("Rider2024", "09123456789");
  form->registerBtn->onClick.Invoke();
  // The process flag is raised by the press itself and drops once the answer has been handled, so
  // it serves both as the lock on the button and as the condition the tests wait for.
  EXPECT_TRUE(form->process);
  EXPECT_FALSE(CanSend());
  form->registerBtn->onClick.Invoke();  // a second press while sending does nothing
  ASSERT_TRUE(Pump([&] { return !form->process; }));
  EXPECT_EQ(db->Profile.name, "Rider2024");
  EXPECT_EQ(db->Profile.phoneNumber, "09123456789");
  // The profile is also written to the preference store, not only changed in memory.
  EXPECT_EQ(platform::PlayerPrefs::GetString("Profile_name", ""), "Rider2024");
  EXPECT_EQ(server.NameOf(User()), "Rider2024");
  EXPECT_FALSE(form->show) << "closed by the back step";
  // The server's list of requested paths shows whether the second press sent anything: exactly one
  // update request may be there.
  const auto paths = server.paths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "users/updateGuestProfile"), 1);
}

TEST_F(RegistrationTest, AServerRefusalShowsItsMessageAndKeepsTheFormOpen) {
  server.Script("users/updateGuestProfile", Fault::ServerError);
  Type("Rider2024", "09123456789");
  form->registerBtn->onClick.Invoke();
  ASSERT_TRUE(Pump([&] { return !form->process; }, 15.0));
  EXPECT_TRUE(form->show);
  // The fixture never fills the profile, so an empty name means the refused values were not
  // stored.
  EXPECT_TRUE(db->Profile.name.empty());
  EXPECT_EQ(form->messageTxt->color(), platform::Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_TRUE(CanSend()) << "editable for another try";
}

TEST_F(RegistrationTest, AReplyAfterTheFormClosedStoresWhatWasSentAndTakesNoBackStep) {
  int sentinelRuns = 0;
  BackManager* back = BackManager::Instance();
  // Holds the answer back for 400 ms, so that the back step below comes before it.
  server.SetSlowMillis(400);
  Type("LateRider", "09120000000");
  form->registerBtn->onClick.Invoke();
  back->ApplyBack();  // the player closes the form before the answer
  ASSERT_FALSE(form->show);
  // A successful registration closes the form with a back step. With the form already closed, such
  // a step would take whatever is on top of the stack, so this action stands there to catch it: it
  // must not run and must still be waiting at the end.
  back->AddAction([&] { ++sentinelRuns; });
  ASSERT_TRUE(Pump([&] { return !form->process; }));
  Wait(0.5f);
  EXPECT_EQ(db->Profile.name, "LateRider") << "the values that were sent, not the emptied fields";
  EXPECT_EQ(db->Profile.phoneNumber, "09120000000");
  EXPECT_EQ(sentinelRuns, 0) << "no back step for a closed form";
  EXPECT_TRUE(back->HaveAction());
}

TEST_F(RegistrationTest, ARefusedAccountNeverEmptiesTheStoredProfile) {
  db->Profile.UpdateProfile("StoredName", "09121111111");
  BackManager::Instance()->ApplyBack();
  ASSERT_FALSE(form->show);
  server.RevokeAccount(User());
  server.ExpireAccessTokens();
  // Any request meets the refusal; the leaderboard's score submission is one.
  bool answered = false;
  // The callback sets the flag whatever the result is, so the wait ends on a refusal as well as on
  // a success.
  sm->CommandSendScore("score", User(), "StoredName", 10,
                       [&](const backend::ServerCallback<>&) { answered = true; });
  ASSERT_TRUE(Pump([&] { return answered; }, 15.0));
  EXPECT_EQ(db->Profile.name, "StoredName");
  EXPECT_EQ(db->Profile.phoneNumber, "09121111111");
  EXPECT_TRUE(form->show) << "the form opens so the player can sign in again";
}

TEST_F(RegistrationTest, TheProfileCardShowsTheStoredPlayerAndItsEditButtonOpensTheForm) {
  // The form from SetUp is closed first, so that finding it open later can only be the work of the
  // edit button.
  BackManager::Instance()->ApplyBack();
  Wait(0.8f);
  db->Profile.UpdateProfile("CardRider", "09122222222");
  db->CurrencyProfile.Score.SetValue(12345);
  ProfilePopUp* card = Open<ProfilePopUp>(PagesEnum::Profile);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->scoreValue->text(), "12,345");
  EXPECT_EQ(card->levelValue->text(), std::to_string(db->CurrencyProfile.CurrentXPLevel()));
  card->updateProfileBtn->onClick.Invoke();
  Wait(0.8f);
  EXPECT_FALSE(card->show);
  EXPECT_TRUE(form->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Register);
  // The placeholder is reached through a more general type, so it is cast to Text before its
  // string can be read; the assertion below catches a placeholder of another kind.
  auto* placeholder = dynamic_cast<platform::Text*>(form->phoneNumber->placeholder());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->text(), "09122222222");
  EXPECT_TRUE(form->nickName->text().empty()) << "editable, with the stored values as placeholders";
}

}  // namespace
}  // namespace game::testing_popups

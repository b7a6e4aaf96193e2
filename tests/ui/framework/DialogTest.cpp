// The message dialog's overloads and its end-action rule, and the standard dialogs on it:
// buying tests the coins when the player answers, a replaced dialog never runs the replaced
// one's action, and the editions' button layouts.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIPage.h"

namespace game::uitest {
namespace {

using platform::Sprite;

// A bare panel that takes the shop's place, so a test can tell from its `show` flag whether the
// shop was opened.
class ShopProbe : public UIPageMinimal<ShopProbe> {};

class DialogTest : public UiFixture {
 protected:
  PopUp* popup = nullptr;
  UIHelper* texts = nullptr;
  // The registry's own Shop entry, kept while the probe replaces it; it means something only once
  // shopRegistered is true.
  PageRegistry::Saved oldShop;
  bool shopRegistered = false;

  void SetUp() override {
    UiFixture::SetUp();
    texts = UIHelper::Instance();
    ASSERT_NE(texts, nullptr);
    popup = PopUp::Instance();
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(1);  // the dialog's first frame
  }
  void TearDown() override {
    // The registry outlives the test, so the probe's entry must not stay behind for the next one.
    if (shopRegistered) PageRegistry::Restore(PagesEnum::Shop, oldShop);
    UiFixture::TearDown();
  }

  // Builds the panel in code. The animator sits on a child that starts inactive, so the shop
  // begins hidden, and the registry hands out this probe for PagesEnum::Shop until TearDown.
  ShopProbe* RegisterShop() {
    platform::GameObject* go = platform::GameObject::Create("Shop");
    platform::GameObject* content = platform::GameObject::Create("Content", go->transform());
    content->SetActive(false);
    ShopProbe* shop = go->AddComponent<ShopProbe>();
    shop->animator.Reset(content->AddComponent<platform::Animator>());
    // The lookup holds a Ref, which turns empty when its object is destroyed, so a late lookup
    // gives null and not a dangling pointer.
    platform::Ref<ShopProbe> ref(shop);
    oldShop = PageRegistry::Replace(PagesEnum::Shop, [ref] { return static_cast<UIPageCore*>(ref.get()); });
    shopRegistered = true;
    return shop;
  }

  void SetCoins(int coins) { db->CurrencyProfile.Coin.SetValue(coins); }
  int Coins() const { return db->CurrencyProfile.Coin.Value(); }
  bool OkShown() const { return popup->okBtn->gameObject()->activeSelf(); }
  bool AnswersShown() const { return popup->answerBtnsRoot->activeSelf(); }
  bool BodyShown() const { return popup->BodyIconImg->gameObject()->activeSelf(); }
  float FrameHeight() const { return popup->popupGroup->rect().height; }
  std::string Message() const { return popup->messageTxt->text(); }
};

// Runs the overloads through one table on the same dialog. Each row shows, checks and hides, so a
// button, body image or frame height left over from the row before would make the next one fail.
TEST_F(DialogTest, EachOverloadPicksItsButtonsBodyAndFrame) {
  const float h = popup->initPopgroupHeight;
  ASSERT_GT(h, 0.f);
  Sprite body;
  body.name = "Body";
  body.texture = "UI/Icons/Trophy";
  Sprite icon;
  icon.texture = "UI/Icons/Coin";
  PopUp::MessageOptionClass options;
  options.title = "Custom";
  const std::function<void()> none;

  struct Case {
    const char* name;
    std::function<void()> show;
    bool ok, answers, body;
    float height;
  };
  // The two rows with a body image expect a frame half as tall again. The timed row expects
  // neither OK nor yes and no, since its timer closes it.
  const Case cases[] = {
      {"message, action", [&] { popup->Show("a", none); }, true, false, false, h},
      {"body image", [&] { popup->Show("b", body, none, icon); }, true, false, true, h * 1.5f},
      {"options, body image", [&] { popup->Show(options, "c", body, none); }, true, false, true, h * 1.5f},
      {"options", [&] { popup->Show(options, "d", none); }, true, false, false, h},
      {"yes and no", [&] { popup->Show("e", none, none); }, false, true, false, h},
      {"answer", [&] { popup->Show("f", std::function<void(bool)>()); }, false, true, false, h},
      {"icon", [&] { popup->Show("g", none, icon); }, true, false, false, h},
      {"timed", [&] { popup->Show("h", 5.f); }, false, false, false, h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    EXPECT_TRUE(popup->show);
    EXPECT_EQ(OkShown(), c.ok);
    EXPECT_EQ(AnswersShown(), c.answers);
    EXPECT_EQ(BodyShown(), c.body);
    EXPECT_NEAR(FrameHeight(), c.height, 0.5f);
    EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Popup);
    popup->Hide();
    EXPECT_NEAR(FrameHeight(), h, 0.5f);
    // The frame height is back as soon as Hide returns, but the hide itself takes about 0.7 s;
    // waiting it out lets the next row start from a closed dialog.
    RunReal(0.7);
  }

  // Options fill their empty fields with the defaults; the icon shows when it has a sprite.
  PopUp::MessageOptionClass partial;
  // Only the OK caption is set; SetOption writes the defaults for the title and the yes label into
  // this same object, which the checks then read back.
  partial.okLabelBtn = "Go";
  popup->SetOption(&partial);
  EXPECT_EQ(partial.title, popup->defaultTitle);
  EXPECT_EQ(partial.yesLabelBtn, popup->yesLabel);
  EXPECT_EQ(popup->okBtnTxt->text(), "Go");
  EXPECT_TRUE(popup->iconImg->enabled());
  partial.icon = Sprite();
  popup->defaultIcon = Sprite();
  // Null options mean the defaults, and the default icon was just emptied, so no sprite is left
  // and the image is switched off.
  popup->SetOption(nullptr);
  EXPECT_FALSE(popup->iconImg->enabled());
}

// The text reaches the dialog already shaped into display order, where the word read first stands
// at the right end of its line. Wrapping it like left-to-right text would put the end of the
// sentence on the top line, so the test checks both the line widths and which words stand at the
// outer ends.
TEST_F(DialogTest, LongPersianMessagesBreakBetweenWordsInReadingOrder) {
  // Ten words "bazi1 ... bazi10" (the number keeps each word apart).
  std::string sentence;
  for (int i = 1; i <= 10; ++i)
    sentence += (i > 1 ? " " : "") + std::string("\u0628\u0627\u0632\u06CC") + std::to_string(i);
  const std::string shaped = UIHelper::LanguageString{sentence, ""}.GetText();
  popup->Show(shaped, std::function<void()>());
  const std::string shown = Message();
  ASSERT_NE(shown.find('\n'), std::string::npos) << "one line cannot hold ten words";
  const float width = popup->messageTxt->rectTransform()->rect().width;
  size_t start = 0;
  std::vector<std::string> lines;
  // Splits at the newlines. For "ab\ncd" (size 5) the pieces start at 0 and 3, then start becomes
  // 6 and the loop ends; the <= keeps an empty last piece if the text ends in a newline.
  while (start <= shown.size()) {
    size_t end = shown.find('\n', start);
    if (end == std::string::npos) end = shown.size();
    lines.push_back(shown.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& line : lines) {
    // Measuring on the dialog's own text component uses its real font and size. It overwrites the
    // message, which is why `shown` was copied first.
    popup->messageTxt->set_text(line);
    EXPECT_LE(popup->messageTxt->preferredWidth(), width) << line;
  }
  // The first line ends (on the right) with the first word; the last holds the last one.
  const std::string first = UIHelper::LanguageString{std::string("\u0628\u0627\u0632\u06CC1"), ""}.GetText();
  const std::string last = UIHelper::LanguageString{std::string("\u0628\u0627\u0632\u06CC10"), ""}.GetText();
  // The comparison is on bytes: the end of the top line against the first word shaped alone, then
  // the start of the bottom line against the last word.
  EXPECT_EQ(lines.front().substr(lines.front().size() - first.size()), first);
  EXPECT_EQ(lines.back().substr(0, last.size()), last);
  // The words are all there, once each.
  size_t words = 0;
  // A line of n words has n - 1 spaces. Lines of 6 and 4 words give (5 + 1) + (3 + 1) = 10; a
  // break that kept its space would push the total to 11.
  for (const std::string& line : lines)
    words += static_cast<size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
  EXPECT_EQ(words, 10u);
}

// Nothing in this test has shown a dialog before, so this Show itself has to put the captions in
// place, even with an empty icon.
TEST_F(DialogTest, TheFirstDialogShowsTheDefaultOkCaption) {
  popup->Show("hello", std::function<void()>(), Sprite());
  EXPECT_EQ(popup->okBtnTxt->text(), texts->Text("popupOk"));
  EXPECT_EQ(popup->titleTxt->text(), texts->Text("popupTitle"));
}

// Pressing a button closes the dialog at once as far as `show` tells, but its action waits for the
// end of the hide. The checks bracket that moment: not yet at 0.6 s, done at 0.7 s.
TEST_F(DialogTest, AButtonsActionRunsOnceWhenTheHideHasFinished) {
  int oks = 0;
  std::vector<bool> answers;
  TimeManager::Pause();  // dialogs work while the game is paused
  popup->Show("ok?", [&] { ++oks; });
  RunReal(0.7);
  popup->okBtn->onClick.Invoke();
  EXPECT_FALSE(popup->show);
  EXPECT_EQ(oks, 0);
  RunReal(0.6);
  EXPECT_EQ(oks, 0);
  RunReal(0.1);
  EXPECT_EQ(oks, 1);
  // A further second shows that the finished action is not kept and run again.
  RunReal(1.0);
  EXPECT_EQ(oks, 1);

  // One callback serves both buttons: yes passes true and no passes false, in the order pressed.
  popup->Show("yes?", [&](bool yes) { answers.push_back(yes); });
  popup->yesBtn->onClick.Invoke();
  RunReal(0.7);
  popup->Show("no?", [&](bool yes) { answers.push_back(yes); });
  popup->noBtn->onClick.Invoke();
  RunReal(0.7);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));

  // Closed otherwise (a Hide from elsewhere): no action.
  popup->Show("ok?", [&] { ++oks; });
  popup->Hide();
  RunReal(1.0);
  EXPECT_EQ(oks, 1);
  TimeManager::Resume();
}

// The press on yes leaves the purchase pending until the hide ends. A new Show on the same panel
// before then must drop it, or the player would pay behind an unrelated message.
TEST_F(DialogTest, AConfirmedPurchaseReplacedByATimedMessageBuysNothing) {
  SetCoins(1000);
  int bought = 0;
  texts->BuyItem([&] { ++bought; }, 300);
  popup->yesBtn->onClick.Invoke();
  // Another dialog takes the panel before the hide is over; its timer closes it.
  popup->Show("saved", 1.f);
  // Long enough for the message's 1 s and the 0.7 s hide after it, so a purchase still pending
  // would have run by now.
  RunReal(2.0);
  EXPECT_FALSE(popup->show);
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(Coins(), 1000);
}

// BuyItem asks first and compares coins with the price only after the answer, so the balance when
// the dialog opened does not count.
TEST_F(DialogTest, BuyingTestsTheCoinsWhenThePlayerAnswers) {
  int bought = 0;
  // Too little for the price of 300, yet the question still has to appear.
  SetCoins(50);
  texts->BuyItem([&] { ++bought; }, 300);
  SetCoins(300);  // exactly enough by the time of the answer
  popup->yesBtn->onClick.Invoke();
  EXPECT_EQ(bought, 0);  // the spend waits for the hide
  RunReal(0.7);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(Coins(), 0);

  // One coin short: nothing is bought, the balance stays whole, and the same panel reopens with
  // the message about missing coins.
  SetCoins(299);
  texts->BuyItem([&] { ++bought; }, 300);
  popup->yesBtn->onClick.Invoke();
  RunReal(0.7);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(Coins(), 299);
  EXPECT_TRUE(popup->show);
  EXPECT_EQ(Message(), texts->Text("popUpForNeededCurrency"));

  // No: nothing.
  popup->Hide();
  // Lets that message close fully before the next question takes the panel.
  RunReal(0.7);
  SetCoins(1000);
  texts->BuyItem([&] { ++bought; }, 300);
  popup->noBtn->onClick.Invoke();
  RunReal(0.7);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(Coins(), 1000);
}

TEST_F(DialogTest, NotEnoughCoinsOpensTheShopInThePersianEditionOnly) {
  ShopProbe* shop = RegisterShop();
  RecordAnalytics();
  texts->ShowPopUpNeededCurrency();
  popup->okBtn->onClick.Invoke();
  RunReal(0.7);
  EXPECT_TRUE(shop->show);
  EXPECT_EQ(ShopEntries(), (std::vector<std::string>{"NeedCoinToBuy"}));
  // Opening the shop left exactly one back action, and running it closes the shop again.
  ASSERT_EQ(BackManager::Instance()->actions.size(), 1u);
  BackManager::Instance()->ApplyBack();
  EXPECT_FALSE(shop->show);

  // In English the dialog has its own text and OK only closes it. The shop entries still number
  // one, the one recorded in the Persian part above.
  English(true);
  texts->ShowPopUpNeededCurrency();
  EXPECT_EQ(Message(), texts->Get("popUpForNeededCurrency").englishText);
  popup->okBtn->onClick.Invoke();
  RunReal(0.7);
  EXPECT_FALSE(shop->show);
  EXPECT_EQ(ShopEntries().size(), 1u);
}

// The layout is settled when a dialog starts, so the test compares two dialogs: the fixture's,
// started in Persian, and one placed after the switch to English.
TEST_F(DialogTest, TheEnglishEditionSwapsYesAndNoAndCentresTheTexts) {
  auto pos = [](PopUp* p, bool yes) {
    return (yes ? p->yesBtn : p->noBtn)->GetComponent<platform::RectTransform>()->anchoredPosition();
  };
  const platform::Vector2 yesPersian = pos(popup, true);
  const platform::Vector2 noPersian = pos(popup, false);
  // If both buttons stood at one spot, a swap could not be seen.
  ASSERT_NE(yesPersian, noPersian);

  English(true);
  // Placed directly, because PopUp::Instance() would return the dialog already in the scene.
  platform::GameObject* placed = platform::Resources::Instantiate("Pages/PopUp");
  PopUp* english = placed->GetComponent<PopUp>();
  engine->RunFrames(1);
  EXPECT_EQ(pos(english, true), noPersian);
  EXPECT_EQ(pos(english, false), yesPersian);
  EXPECT_EQ(english->messageTxt->alignment(), platform::TextAnchor::MiddleCenter);
  EXPECT_EQ(english->titleTxt->alignment(), platform::TextAnchor::MiddleCenter);
  EXPECT_EQ(english->okBtnTxt->text(), "OK");
  // The Persian one keeps the authored layout.
  EXPECT_EQ(pos(popup, true), yesPersian);
}

// Two messages follow each other, each with a 1 s delay. The second is shown 1.2 s after the
// first, while the first one's hide is still running, and has to last its own full second.
TEST_F(DialogTest, TimedMessagesKeepTheirOwnTimesAndAStaleTimerStillCloses) {
  popup->Show("one", 1.f);
  RunReal(1.05);
  EXPECT_FALSE(popup->show);
  RunReal(0.15);  // 1.2 s after the first
  popup->Show("two", 1.f);
  RunReal(0.9);
  EXPECT_TRUE(popup->show);
  EXPECT_EQ(Message(), "two");
  // 1.1 s after the second Show, its own delay is over.
  RunReal(0.2);
  EXPECT_FALSE(popup->show);
  RunReal(0.7);

  // A dialog shown while a timed message's delay runs is closed when that delay ends.
  int oks = 0;
  popup->Show("timed", 1.f);
  RunReal(0.5);
  popup->Show("other", [&] { ++oks; });
  EXPECT_TRUE(PopUp::IsShowing());
  // 0.5 + 0.55 = 1.05 s after the timed message, so its delay has run out and closes the dialog
  // now on the panel, though that one has no timer.
  RunReal(0.55);
  EXPECT_FALSE(popup->show);
  // No button was pressed, so the action stays unrun even after the hide is over.
  RunReal(1.0);
  EXPECT_EQ(oks, 0);
}

TEST_F(DialogTest, TheStandardDialogsShowTheirTexts) {
  const std::function<void()> none;
  struct Case {
    const char* name;
    std::function<void()> show;
    std::string message;
    bool answers;
  };
  // Messages with a placeholder are expected through the same Format call, with the price as plain
  // digits. Only the rating question offers yes and no.
  const Case cases[] = {
      {"rate us", [&] { texts->ShowPopRateUs(); }, texts->Text("rateUs"), true},
      {"first location", [&] { texts->ShowPopForceFirstLocation(); }, texts->Text("raceGameLock"), false},
      {"next update", [&] { texts->ShowPopNextUpdate(); }, texts->Text("nextUpdate"), false},
      {"locked rider", [&] { texts->LockedCharacter("Sara"); },
       UIHelper::Format(texts->Text("popUpForLockedCharacter"), "Sara"), false},
      {"unlock weapon", [&] { texts->UnlockWeapon("Bat", none, Sprite()); },
       UIHelper::Format(texts->Text("popUpForUnlockWeapon"), "Bat"), false},
      {"unlock price", [&] { texts->UnlockItem(none, 250); },
       UIHelper::Format(texts->Text("popUpForUnlockItemPrice"), "250"), false},
      {"no internet", [&] { texts->ShowInternetConncetion(none); }, texts->Text("popInternetConncetion"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    EXPECT_TRUE(popup->show);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(AnswersShown(), c.answers);
    popup->Hide();
    RunReal(0.7);
  }
  // The no-internet dialog stays away from online races and the English quick play.
  GameHooks::gameMode = [] { return 2; };
  // The loop left the dialog closed, so `show` staying false means that this call opened nothing.
  texts->ShowInternetConncetion(none);
  EXPECT_FALSE(popup->show);
  // Mode 0 again, so that only the English edition with QuickPlay can hold the dialog back in the
  // second check.
  GameHooks::gameMode = [] { return 0; };
  English(true);
  db->settings.QuickPlay = true;
  texts->ShowInternetConncetion(none);
  EXPECT_FALSE(popup->show);
}

}  // namespace
}  // namespace game::uitest

// The bilingual text store: the edition picks the text and the font, Persian comes out
// shaped for display, index lookups stay inside their tables, and the shipped store holds
// every text in both editions with matching placeholders.
#include <regex>
#include <set>
#include <string>

#include "UiFixture.h"
#include "foundation/utility/Fa.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIHelper.h"

namespace game::uitest {
namespace {

class TextsTest : public UiFixture {
 protected:
  UIHelper* texts = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    texts = UIHelper::Instance();
    ASSERT_NE(texts, nullptr);
  }
  void WriteTemplates() override {
    resDir.Write("TestTexts/Bad.json", R"({"name": "Bad", "components": [ { "type": "UIHelper",
      "texts": { "popupOk": { "persianText": "x" }, "Play": 3 },
      "arrays": { "RaceMissionTypes": { "persianText": ["a"], "englishText": "b" } } } ] })");
  }
  static std::set<std::string> Placeholders(const std::string& s) {
    std::set<std::string> out;
    static const std::regex slot(R"(\{\d\})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), slot); it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  }
};

TEST_F(TextsTest, TheEditionPicksTheTextAndTheFont) {
  const UIHelper::LanguageString salam{utf8::Encode(U"\u0633\u0644\u0627\u0645"), "Hello"};
  platform::GameObject* go = platform::GameObject::Create("Label");
  auto* label = go->AddComponent<platform::Text>();

  // Persian: shaped for display, in the Persian fonts.
  EXPECT_EQ(salam.GetText(label, false), utf8::Encode(U"\u0645\uFE8E\uFEE0\uFEB3"));
  EXPECT_EQ(label->font()->name(), texts->persianFont.name);
  EXPECT_FALSE(label->font()->bold());
  salam.GetText(label, true);
  EXPECT_TRUE(label->font()->bold());
  EXPECT_EQ(texts->GetLanguageFont(true), texts->persianFontBold);
  EXPECT_EQ(salam.Raw(), salam.persianText);

  // English: the English text in the English font, bold or not.
  English(true);
  EXPECT_EQ(salam.GetText(label, true), "Hello");
  EXPECT_EQ(label->font()->name(), texts->englishFont.name);
  EXPECT_EQ(label->font()->bold(), texts->englishFont.bold);
  EXPECT_EQ(texts->GetLanguageFont(true), texts->englishFont);
  EXPECT_EQ(texts->GetLanguageFont(false), texts->englishFont);
  EXPECT_EQ(texts->Text("popupOk"), "OK");
  EXPECT_EQ(texts->GetArray("RaceMissionTypes").GetText(0), "Race");

  // The Arabic Yeh is shown as the Farsi one: "ali" with either Yeh reads the same.
  English(false);
  const UIHelper::LanguageString arabicYeh{utf8::Encode(U"\u0639\u0644\u064A"), ""};
  const UIHelper::LanguageString farsiYeh{utf8::Encode(U"\u0639\u0644\u06CC"), ""};
  EXPECT_EQ(arabicYeh.GetText(), farsiYeh.GetText());
}

TEST_F(TextsTest, PersianFormatsReadRightToLeftOnceFilled) {
  // sekke (coins): Seen initial, Keheh medial, Heh final, in visual order.
  const std::u32string sekke = U"\uFEEA\uFB91\uFEB3";
  EXPECT_EQ(UIHelper::Format(texts->Text("QuestRewardTitleCoin"), "300"), utf8::Encode(sekke + U" 300"));
  EXPECT_EQ(UIHelper::Format(texts->Text("hudComboCoin"), "5"), utf8::Encode(U"+5 " + sekke));
  // A catalogue name in reading order lands shaped: "shab" (night) is Sheen initial, Beh final
  // in visual order, and shaping a shaped name again leaves it as it is.
  const std::string shab = utf8::Encode(U"\u0634\u0628");
  const std::string shabShaped = utf8::Encode(U"\uFE90\uFEB7");
  EXPECT_EQ(UIHelper::ContentText(shab), shabShaped);
  EXPECT_EQ(UIHelper::ContentText(shabShaped), shabShaped);
  EXPECT_EQ(UIHelper::ContentText("Bat 2"), "Bat 2");
  const std::string locked = UIHelper::Format(texts->Text("popUpForLockedMotor"), shab);
  EXPECT_NE(locked.find(shabShaped), std::string::npos) << locked;
  EXPECT_EQ(locked.find(shab), std::string::npos) << locked;
  English(true);
  EXPECT_EQ(UIHelper::Format(texts->Text("hudComboCoin"), "5"), "+5 coins");
  EXPECT_EQ(UIHelper::ContentText(shab), shab);
}

TEST_F(TextsTest, IndexLookupsStayInsideTheirTables) {
  const UIHelper::LanguageStringArray& types = texts->GetArray("RaceMissionTypes");
  EXPECT_EQ(types.GetText(-1), "");
  EXPECT_EQ(types.GetText(5), "");
  EXPECT_FALSE(types.GetText(4).empty());
  EXPECT_EQ(texts->GetArray("NoSuchList").GetText(0), "");
  EXPECT_EQ(texts->Text("NoSuchText"), "");

  ASSERT_GE(texts->degreeSprs.size(), 2u);
  EXPECT_EQ(texts->GetDegreeSpr(-3), texts->degreeSprs.front());
  EXPECT_EQ(texts->GetDegreeSpr(99), texts->degreeSprs.back());
  EXPECT_EQ(texts->GetDegreeSpr(1), texts->degreeSprs[1]);
  EXPECT_TRUE(texts->GetMissionTypeSpr(-1).empty());
  EXPECT_TRUE(texts->GetMissionTypeSpr(static_cast<int>(texts->MissionTypeIcons.size())).empty());
  EXPECT_EQ(texts->GetMissionTypeSpr(2).name, "MissionType_2");
  EXPECT_FALSE(texts->GetResourceSpr(3).empty());
  EXPECT_TRUE(texts->GetResourceSpr(40).empty());
}

TEST_F(TextsTest, TheShippedStoreHasEveryTextInBothEditions) {
  EXPECT_TRUE(texts->contentErrors.empty());
  const auto& letters = Fa::charStorage();
  for (const std::string& key : UIHelper::RequiredKeys()) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(texts->Has(key));
    const UIHelper::LanguageString& s = texts->Get(key);
    EXPECT_FALSE(s.persianText.empty());
    EXPECT_FALSE(s.englishText.empty());
    EXPECT_EQ(Placeholders(s.persianText), Placeholders(s.englishText));
    bool hasPersianLetter = false;
    for (char32_t c : utf8::Decode(s.persianText)) {
      if (!Fa::isFarsi(c) || Fa::isFarsiDigit(c) || c == 0x060C || c == 0x061F) continue;
      // Every Persian letter is one the shaper joins (no Arabic Kaf or stray marks).
      EXPECT_TRUE(letters.count(c)) << std::hex << static_cast<unsigned>(c);
      hasPersianLetter = true;
    }
    EXPECT_TRUE(hasPersianLetter);
    for (char32_t c : utf8::Decode(s.englishText)) EXPECT_FALSE(Fa::isFarsi(c));
    // A format still has its placeholders after shaping, ready to be filled.
    EXPECT_EQ(Placeholders(s.GetText()), Placeholders(s.persianText));
  }
  for (const std::string& key : UIHelper::RequiredArrays()) {
    const UIHelper::LanguageStringArray& a = texts->GetArray(key);
    EXPECT_EQ(a.persianText.size(), 5u) << key;
    EXPECT_EQ(a.englishText.size(), 5u) << key;
  }
}

TEST_F(TextsTest, BadContentIsReportedByFileAndField) {
  platform::GameObject* go = platform::Resources::Instantiate("TestTexts/Bad");
  ASSERT_NE(go, nullptr);
  UIHelper* bad = go->GetComponent<UIHelper>();
  ASSERT_NE(bad, nullptr);
  std::string all;
  for (const std::string& e : bad->contentErrors) all += e + "\n";
  EXPECT_NE(all.find("texts.popupOk"), std::string::npos) << all;
  EXPECT_NE(all.find("texts.Play"), std::string::npos) << all;
  EXPECT_NE(all.find("arrays.RaceMissionTypes"), std::string::npos) << all;
  EXPECT_NE(all.find("missing texts"), std::string::npos) << all;
  EXPECT_EQ(bad->Text("popupOk"), "");
}

}  // namespace
}  // namespace game::uitest

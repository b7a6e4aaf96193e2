#pragma once
// The store of every UI text in both editions (Persian 0, English 1), of the fonts per
// edition and of a few shared sprites, and the standard dialogs built on the message
// dialog. Built from "Managers/UIHelper" on first use; not looked up in the scene, not
// parented and not kept across scene loads.
//
// Texts are authored in reading order. A Persian text is shaped for display (letters
// joined, right to left, brackets mirrored) when it is read through GetText; a "{0}" in a
// format survives shaping as it stands, so callers fill it after reading the text.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Text;
}

namespace game {

class UIHelper : public platform::Behaviour {
 public:
  static inline const std::string ResourceAddress = "Managers/UIHelper";
  // The animator state names used across the UI.
  static inline const std::string ShowStateAnimation = "Show";
  static inline const std::string HideStateAnimation = "Hide";
  static inline const std::string RepeatStateAnimation = "Repeat";

  // A font by name and weight (see platform Font: "" or "DejaVuSans" is DejaVu Sans).
  struct FontRef {
    std::string name;
    bool bold = false;
    void ApplyTo(platform::Text* text) const;
    bool operator==(const FontRef&) const = default;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("bold", bold);
    }
  };

  // One text in both editions.
  struct LanguageString {
    std::string persianText;
    std::string englishText;
    // The edition's text, ready for display; when `text` is given its font becomes the
    // edition's (bold or regular).
    std::string GetText(platform::Text* text = nullptr, bool bold = false) const;
    // The edition's text as authored (reading order, not shaped).
    const std::string& Raw() const;
  };

  // A list of texts in both editions, read by index (empty text outside the list).
  struct LanguageStringArray {
    std::vector<std::string> persianText;
    std::vector<std::string> englishText;
    std::string GetText(int index) const;
  };

  FontRef persianFont{"DejaVuSans", false};
  FontRef persianFontBold{"DejaVuSans", true};
  FontRef englishFont{"DejaVuSansCondensed", false};
  std::vector<platform::Sprite> degreeSprs;
  std::vector<platform::Sprite> MissionTypeIcons;
  std::vector<platform::Sprite> resourceSprs;

  // The cached helper, else one built from the template (null, logged, without it).
  static UIHelper* Instance();
  // The live one, without building (tests and teardown).
  static UIHelper* Cached() { return instance.get(); }
  // True in the English edition (Settings.language 1).
  static bool English();

  // The text of `key`; an unknown key logs one error and reads as an empty text.
  const LanguageString& Get(const std::string& key) const;
  bool Has(const std::string& key) const { return texts_.count(key) != 0; }
  // Get(key).GetText(text, bold).
  std::string Text(const std::string& key, platform::Text* text = nullptr, bool bold = false) const;
  // The edition's text of `key` through the live store (built when needed); empty without
  // a store.
  static std::string TextOf(const std::string& key);
  // A text array by key ("RaceMissionTypes", "RaceDescriptionTypes").
  const LanguageStringArray& GetArray(const std::string& key) const;

  // English: always englishFont; Persian: persianFontBold when bold, else persianFont.
  const FontRef& GetLanguageFont(bool bold) const;
  void SetLanguageFont(platform::Text* text, bool bold) const;

  // Entry `rate` of degreeSprs, clamped into the table (empty sprite without one).
  platform::Sprite GetDegreeSpr(int rate) const;
  // Entry `value` of MissionTypeIcons; empty sprite outside the table.
  platform::Sprite GetMissionTypeSpr(int value) const;
  // Entry `index` of resourceSprs; empty sprite outside the table.
  platform::Sprite GetResourceSpr(int index) const;

  // ---- standard dialogs
  void ShowPopExitGame(std::function<void()> cancel);
  void ShowInternetConncetion(std::function<void()> action);
  void ShowPopUpNeededCurrency();
  void BuyItem(std::function<void()> buyAction, int price);
  void BuyItemSimple(std::function<void()> buyAction, int price);
  void UnlockItem(std::function<void()> buyAction, int price);
  void Race(std::function<void()> action, int price);
  void LockedCharacter(const std::string& name);
  void LockedWeapon(const std::string& name);
  void UnlockMotor(const std::string& name, std::function<void()> action, const platform::Sprite& image);
  void UnlockCharacter(const std::string& name, std::function<void()> action, const platform::Sprite& image);
  void UnlockWeapon(const std::string& name, std::function<void()> action, const platform::Sprite& image);
  void ShowPopRateUs();
  void ShowPopForceFirstLocation();
  void ShowPopNextUpdate();
  void ShowPopchapterFinishedReward(std::function<void()> clickAction);

  // A catalogue or content text (names, quest titles) as it is drawn: in the Persian edition
  // a text with Persian letters in reading order is shaped like the store's texts; English
  // texts, numbers and already shaped texts come back unchanged.
  static std::string ContentText(const std::string& text);
  // Shaped Persian for `text`, broken into lines between words where it is too wide, the
  // first words of the sentence on the first line (the text's own wrapping would break a
  // right-to-left line in the wrong order). Leaves `text` as it was; English comes back as is.
  static std::string FitRightToLeft(platform::Text* text, const std::string& shaped);
  // Replaces "{0}" (and "{1}") in a format read from the store; the values go through
  // ContentText, so a Persian name lands in a shaped format the way it is drawn.
  static std::string Format(std::string format, const std::string& arg0, const std::string& arg1 = {});

  // The keys every edition must have; the template is checked against them when built.
  static const std::vector<std::string>& RequiredKeys();
  static const std::vector<std::string>& RequiredArrays();
  // What the check of the template found (empty when it passed).
  std::vector<std::string> contentErrors;

  void Awake() override;

  // The pictures of catalogue items made so far, by model (see widgets::ItemPicture).
  std::unordered_map<std::string, platform::Sprite> itemPictures;

  template <class V>
  void Fields(V& v) {
    v("persianFont", persianFont);
    v("persianFontBold", persianFontBold);
    v("englishFont", englishFont);
    v("degreeSprs", degreeSprs);
    v("MissionTypeIcons", MissionTypeIcons);
    v("resourceSprs", resourceSprs);
    v("texts", textsJson_);
    v("arrays", arraysJson_);
  }

 private:
  // The yes of BuyItem: the coins are tested now, not when the dialog opened.
  void Purchase(const std::function<void()>& buyAction, int price);
  void LoadTexts();

  static inline platform::Ref<UIHelper> instance;
  platform::json textsJson_ = platform::json::object();
  platform::json arraysJson_ = platform::json::object();
  std::unordered_map<std::string, LanguageString> texts_;
  std::unordered_map<std::string, LanguageStringArray> arrays_;
};

}  // namespace game

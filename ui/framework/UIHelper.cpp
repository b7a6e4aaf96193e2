/*
 * Turns text keys into strings ready for display in the player's language, and hands out fonts and
 * shared icons. Awake loads the two JSON tables through LoadTexts, and lookups then go from Get or
 * GetArray to GetText, which returns English as authored and Persian shaped for drawing. Shaped
 * text is in drawing order, so later steps must respect that: FitRightToLeft breaks its lines from
 * the right, and ContentText avoids shaping it a second time. Missing keys, icons or templates are
 * logged and give empty results.
 */
#include "ui/framework/UIHelper.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/Fa.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

NL_REGISTER_COMPONENT(game::UIHelper, "UIHelper");

namespace game {

using platform::Log;

namespace {

const UIHelper::LanguageString& EmptyString() {
  // The lookups return references, so the fallback has to outlive the call. One static object
  // serves every missing key.
  static const UIHelper::LanguageString empty;
  return empty;
}

const UIHelper::LanguageStringArray& EmptyArray() {
  static const UIHelper::LanguageStringArray empty;
  return empty;
}

// Persian as the player reads it: Farsi Yeh, letters joined, right to left, one shaped
// line per authored line.
std::string ShapePersian(const std::string& text) {
  std::string fixed = text;
  // The Arabic Yeh U+064A (D9 8A) becomes the Farsi Yeh U+06CC (DB 8C), in place.
  for (size_t i = 0; i + 1 < fixed.size(); ++i) {
    // The casts matter where char is signed: a raw byte of 0xD9 would then compare as a negative
    // number and never match. Both letters take two bytes, so the string keeps its length.
    if (static_cast<unsigned char>(fixed[i]) == 0xD9 && static_cast<unsigned char>(fixed[i + 1]) == 0x8A) {
      fixed[i] = static_cast<char>(0xDB);
      fixed[i + 1] = static_cast<char>(0x8C);
    }
  }
  return Fa::faConvert(fixed);
}

// Empty parts are kept: "a", a blank line and "b" split at line breaks give three parts, so blank
// lines survive FitRightToLeft. An empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = s.find(sep); at != std::string::npos; at = s.find(sep, start)) {
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(s.substr(start));
  return parts;
}

bool HasPersian(const std::string& s) {
  // Digits do not count, so a text of numbers alone is not treated as right to left.
  for (char32_t c : utf8::Decode(s))
    if (Fa::isFarsi(c) && !Fa::isFarsiDigit(c)) return true;
  return false;
}

bool ReadStringList(const platform::json& j, std::vector<std::string>& out) {
  if (!j.is_array()) return false;
  // On a failure further down, `out` may hold the entries read so far, so a caller must drop it
  // when this returns false.
  out.clear();
  for (const auto& e : j) {
    if (!e.is_string()) return false;
    out.push_back(e.get<std::string>());
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- texts and fonts

void UIHelper::FontRef::ApplyTo(platform::Text* text) const {
  // `bold` here is the flag stored with this font, not the one a caller passed to GetLanguageFont.
  if (text) text->SetFont(name, bold);
}

bool UIHelper::English() {
  DatabaseManager* db = DatabaseManager::instance.get();
  if (!db) db = DatabaseManager::Instance();
  // Without a database the answer is false, which makes Persian the language to fall back on.
  return db && db->settings.English();
}

const std::string& UIHelper::LanguageString::Raw() const {
  // The Persian text comes back unshaped, in reading order. Anything that draws it has to shape it
  // first.
  return English() ? englishText : persianText;
}

std::string UIHelper::LanguageString::GetText(platform::Text* text, bool bold) const {
  const bool english = English();
  if (text) {
    // The font is set as a side effect, and a missing helper skips just that: the string is still
    // returned.
    if (UIHelper* helper = UIHelper::Instance()) helper->SetLanguageFont(text, bold);
  }
  return english ? englishText : ShapePersian(persianText);
}

std::string UIHelper::LanguageStringArray::GetText(int index) const {
  const bool english = English();
  const std::vector<std::string>& list = english ? englishText : persianText;
  // The index is checked against the list of the current language, because the two lists are not
  // required to have equal lengths.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Warning("UIHelper: text index " + std::to_string(index) + " is outside its list of " +
                 std::to_string(list.size()));
    return std::string();
  }
  return english ? list[static_cast<size_t>(index)] : ShapePersian(list[static_cast<size_t>(index)]);
}

UIHelper* UIHelper::Instance() {
  if (instance) return instance.get();
  platform::GameObject* go = platform::Resources::Instantiate(ResourceAddress);
  if (!go) {
    Log::Error("UIHelper: no template \"" + ResourceAddress + "\"; texts read as empty");
    return nullptr;
  }
  UIHelper* helper = go->GetComponent<UIHelper>();
  if (!helper) Log::Error("UIHelper: the template \"" + ResourceAddress + "\" has no UIHelper component");
  // Without the component this stores null, so a later call tries the template again.
  instance.Reset(helper);
  return helper;
}

void UIHelper::Awake() {
  instance.Reset(this);
  LoadTexts();
}

// A bad entry is recorded in `contentErrors` and skipped, so one mistake does not cost the other
// texts. The tables are emptied first, which ends the life of references handed out by Get and
// GetArray before a reload.
void UIHelper::LoadTexts() {
  const std::string file = ResourceAddress + ".json";
  auto error = [&](const std::string& what) {
    contentErrors.push_back(what);
    Log::Error(file + ": " + what);
  };
  texts_.clear();
  arrays_.clear();
  if (!textsJson_.is_object()) {
    error("field \"texts\" is not an object");
  } else {
    for (const auto& [key, value] : textsJson_.items()) {
      // The order of the tests matters: the keys may be read with [] only once the value is known
      // to be an object that contains them.
      if (!value.is_object() || !value.contains("persianText") || !value.contains("englishText") ||
          !value["persianText"].is_string() || !value["englishText"].is_string()) {
        error("field \"texts." + key + "\" needs the strings \"persianText\" and \"englishText\"");
        continue;
      }
      texts_[key] =
          LanguageString{value["persianText"].get<std::string>(), value["englishText"].get<std::string>()};
    }
  }
  if (!arraysJson_.is_object()) {
    error("field \"arrays\" is not an object");
  } else {
    for (const auto& [key, value] : arraysJson_.items()) {
      LanguageStringArray a;
      // A missing list is read as a null value, which ReadStringList rejects because it is not an
      // array. The object test must come first, as value() throws on other types.
      if (!value.is_object() ||
          !ReadStringList(value.value("persianText", platform::json()), a.persianText) ||
          !ReadStringList(value.value("englishText", platform::json()), a.englishText)) {
        error("field \"arrays." + key + "\" needs the string lists \"persianText\" and \"englishText\"");
        continue;
      }
      arrays_[key] = std::move(a);
    }
  }
  // An entry skipped above as malformed is absent from the tables, so if it is required it is
  // reported here too. All missing names go into one message.
  std::vector<std::string> missing;
  for (const std::string& key : RequiredKeys())
    if (!texts_.count(key)) missing.push_back(key);
  for (const std::string& key : RequiredArrays())
    if (!arrays_.count(key)) missing.push_back(key);
  if (!missing.empty()) {
    std::string list;
    for (const std::string& k : missing) list += (list.empty() ? "" : ", ") + k;
    error("missing texts: " + list);
  }
}

const UIHelper::LanguageString& UIHelper::Get(const std::string& key) const {
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  Log::Error("UIHelper: no text \"" + key + "\"");
  return EmptyString();
}

std::string UIHelper::Text(const std::string& key, platform::Text* text, bool bold) const {
  return Get(key).GetText(text, bold);
}

std::string UIHelper::TextOf(const std::string& key) {
  UIHelper* helper = Instance();
  return helper ? helper->Text(key) : std::string();
}

const UIHelper::LanguageStringArray& UIHelper::GetArray(const std::string& key) const {
  auto it = arrays_.find(key);
  if (it != arrays_.end()) return it->second;
  Log::Error("UIHelper: no text list \"" + key + "\"");
  return EmptyArray();
}

const UIHelper::FontRef& UIHelper::GetLanguageFont(bool bold) const {
  // English has a single font, so `bold` chooses between the Persian ones alone.
  if (English()) return englishFont;
  return bold ? persianFontBold : persianFont;
}

void UIHelper::SetLanguageFont(platform::Text* text, bool bold) const {
  GetLanguageFont(bold).ApplyTo(text);
}

platform::Sprite UIHelper::GetDegreeSpr(int rate) const {
  // This test must precede the clamp: an empty list would make `last` -1, and std::clamp needs its
  // upper bound to be no less than the lower one.
  if (degreeSprs.empty()) return {};
  const int last = static_cast<int>(degreeSprs.size()) - 1;
  // Rates beyond the ends take the nearest icon: with five sprites, 7 gives index 4 and -2 gives
  // index 0.
  return degreeSprs[static_cast<size_t>(std::clamp(rate, 0, last))];
}

platform::Sprite UIHelper::GetMissionTypeSpr(int value) const {
  // Here a number outside the list gives an empty sprite and a warning, unlike the clamped degree
  // icons, so no wrong icon stands in for it.
  if (value < 0 || value >= static_cast<int>(MissionTypeIcons.size())) {
    Log::Warning("UIHelper: no mission-type icon " + std::to_string(value));
    return {};
  }
  return MissionTypeIcons[static_cast<size_t>(value)];
}

platform::Sprite UIHelper::GetResourceSpr(int index) const {
  if (index < 0 || index >= static_cast<int>(resourceSprs.size())) {
    Log::Warning("UIHelper: no shared image " + std::to_string(index));
    return {};
  }
  return resourceSprs[static_cast<size_t>(index)];
}

// Shaped Persian is drawn left to right as it stands, so a line that the text wraps by
// itself would break in the wrong order. Lines too wide for the text are broken here
// between words, the first words of the sentence on the first line.
std::string UIHelper::FitRightToLeft(platform::Text* text, const std::string& shaped) {
  platform::RectTransform* rect = text ? text->rectTransform() : nullptr;
  const float width = rect ? rect->rect().width : 0.f;
  // A text without a width has nothing to fit against, and one without Persian letters can be
  // wrapped by the text object itself. Both are returned as they came.
  if (width <= 0.f || !HasPersian(shaped)) return shaped;
  // The text object serves as the measure: each trial line is written into it, so its own content
  // is saved here and put back after the loop.
  const std::string saved = text->text();
  auto fits = [&](const std::string& line) {
    text->set_text(line);
    return text->preferredWidth() <= width;
  };
  // A group of words in reading order, as it is drawn.
  auto visual = [](const std::vector<std::string>& group) {
    std::string line;
    // The group holds the first word read at the front, while drawing needs it at the right end,
    // so the words are joined backwards.
    for (auto it = group.rbegin(); it != group.rend(); ++it) line += (line.empty() ? "" : " ") + *it;
    return line;
  };
  std::vector<std::string> lines;
  for (const std::string& line : Split(shaped, '\n')) {
    if (fits(line)) {
      lines.push_back(line);
      continue;
    }
    const std::vector<std::string> words = Split(line, ' ');
    std::vector<std::string> group;
    // Goes from the last word to the first, which is reading order. If the drawn line is "w4 w3 w2
    // w1" and two words fit, w3 is refused after "w2 w1", and the result is "w2 w1" above "w4 w3".
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
      // Repeated spaces leave empty words, and these are dropped. A line that fits whole keeps its
      // spacing.
      if (it->empty()) continue;
      group.push_back(*it);
      // A single word that is too wide still gets a line of its own. Without the size test it
      // would be taken out again and an empty line stored in its place.
      if (group.size() > 1 && !fits(visual(group))) {
        group.pop_back();
        lines.push_back(visual(group));
        // The refused word starts the next line, so no word is lost.
        group = {*it};
      }
    }
    // The last group has not been stored by the loop. It is empty when the line held nothing but
    // spaces.
    if (!group.empty()) lines.push_back(visual(group));
  }
  text->set_text(saved);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

std::string UIHelper::ContentText(const std::string& text) {
  if (English()) return text;
  // Shaped text holds presentation forms (isolated letters stay as they are); a text with
  // letters of the Arabic block and none of those forms is still in reading order. Shaping
  // shaped text again would turn it around.
  bool letters = false;
  for (char32_t c : utf8::Decode(text)) {
    // One presentation form is enough to treat the whole text as shaped, even if plain letters
    // came before it.
    if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return text;
    if (c >= 0x0621 && c <= 0x06FF && !Fa::isFarsiDigit(c)) letters = true;
  }
  return letters ? ShapePersian(text) : text;
}

std::string UIHelper::Format(std::string format, const std::string& rawArg0, const std::string& rawArg1) {
  // The arguments are shaped as needed, but `format` is used as it stands, so it must already be
  // in drawing order, as GetText returns it.
  const std::string arg0 = ContentText(rawArg0);
  const std::string arg1 = ContentText(rawArg1);
  auto replace = [&](const std::string& token, const std::string& value) {
    // The search resumes behind the inserted value, so an argument that itself contains the token
    // cannot make the loop run forever. Every occurrence is replaced.
    for (size_t at = format.find(token); at != std::string::npos; at = format.find(token, at + value.size()))
      format.replace(at, token.size(), value);
  };
  replace("{0}", arg0);
  replace("{1}", arg1);
  return format;
}

const std::vector<std::string>& UIHelper::RequiredKeys() {
  // LoadTexts compares these names with the content exactly, letter for letter, so a name must be
  // changed here and in the content together. Leaving a key out only removes the check at load
  // time: Get still finds it if the content has it.
  static const std::vector<std::string> keys = {
      // standard dialogs
      "popExitGame", "popInternetConncetion", "popUpForNeededCurrency", "popUpForBuyingItem",
      "popUpForUnlockItem", "popUpForUnlockItemPrice", "popUpForLockedMotor", "popUpForLockedCharacter",
      "popUpForLockedWeapon", "popUpForUnlockMotor", "popUpForUnlockCharacter", "popUpForUnlockWeapon",
      "rateUs", "raceGameLock", "nextUpdate", "chapterFinishedReward",
      // dialog defaults
      "popupYes", "popupNo", "popupOk", "popupTitle",
      // captions
      "Next", "Play", "Previous", "Back", "Mission", "FreeRide", "Multiplayer", "OnlinePlayerCount", "Garage",
      "Character", "Weapon", "Leaderboard", "City", "Desert", "Mountain", "Jungle", "UpgradeGarageSlider",
      "SpeedGarageSlider", "PowerGarageSlider", "WeaponPower", "WeaponLength", "UnlockByWatchingVideoAD",
      // daily gift and quest
      "DailyRewardTodayTitle", "DailyRewardTomorrowTitle", "QuestHeader", "QuestRewardTitleCoin",
      "QuestRewardTitleMotor", "QuestRewardTitleCharacter", "QuestRewardTitleWeapon", "QuestRewardPopup",
      // online race
      "CheckConnection", "FailConnection", "PoorConnection", "FailMatchMaking", "LookingForOnlinePlayer",
      "LookingForNewPlayer", "GetReady",
      // tutorials and hints
      "tutorialControlButtonTitle", "tutorialControlButtonMessage", "tutorialControlSimpleTitle",
      "tutorialControlSimpleMessage", "tutorialControlSimpleHoldMessage", "tutorialControlGyroTitle",
      "tutorialControlGyroMessage", "tutorialWheeleTitle", "tutorialWheeleMessage", "tutorialEnemyHitTitle",
      "tutorialEnemyHitMessage", "tutorialBossHitTitle", "tutorialBossHitMessage", "tutorialShildTitle",
      "tutorialShildMessage", "tutorialShildDoubleMessage", "tutorialCollectLevelTitle",
      "tutorialCollectLevelMessage", "tutorialOilTitle", "tutorialOilMessage", "tutorialGeneralHintTitle",
      "tutorialUpgradeMotorMessage", "tutorialUpgradeWeaponMessage", "tutorialNeedCoinMessage",
      // results
      "ResultTitle", "ScoreTitle", "RewardsTitle", "ResultSuccess", "ResultFail", "ResultNewRecord",
      "Distance", "Jump", "Stunt", "Combo", "Destruction", "ConiGather", "RewardCoin", "RetryLevel",
      "NextLevel", "fastResultWinDesc", "fastResultFailDesc",
      // HUD
      "ContinueTitle", "ContinuePrice", "RaceTitle", "RaceReward", "bossFight", "collectItem",
      "chapterTitleHUD", "hudComboOvertakeMsg", "hudComboStuntMsg", "hudComboDestroyMsg", "hudComboCoin",
      "hudComboNewRecord", "hudKillEnemy", "hudComboNitroMsg", "checkPointTitle", "checkPointDistance",
      "checkPointScore", "checkPointNext",
      // pop-up titles and labels
      "ShopTitle", "ProfileTitle", "RegisterTitle", "RegisterNickname", "RegisterPhone",
      "LeaderboardTabScore", "LeaderboardTabTimeTrial", "LeaderboardTop", "LeaderboardMe",
      "FreeRoundByWatchingVideoAD"};
  return keys;
}

const std::vector<std::string>& UIHelper::RequiredArrays() {
  // Checked like the single texts, but against the table of lists, so a key given under "texts"
  // does not satisfy this.
  static const std::vector<std::string> keys = {"RaceMissionTypes", "RaceDescriptionTypes"};
  return keys;
}

}  // namespace game

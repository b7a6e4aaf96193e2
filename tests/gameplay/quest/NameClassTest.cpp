// The rivals' name pool: draws without repeats, refills, languages, the shipped lists.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GiftFixture.h"
#include "gameplay/run/NameClass.h"

namespace game::testing_quest {

// The tests build a NameClass component in the bare scene from short generated lists, then compare
// its public pool, allName, with what GetAName hands back. Make fills the two lists only after
// AddComponent, so the pool reflects them once a frame has run or InitName is called. The edition
// is read from the shared db->settings.language when InitName runs, so a test changes that first.
// The shipped lists are checked without a component, straight from the scene's JSON.
class NameClassTest : public MenuFixture {
 protected:
  NameClass* Make(std::vector<std::string> persian, std::vector<std::string> english) {
    auto* go = platform::GameObject::Create("Names");
    auto* names = go->AddComponent<NameClass>();
    names->enemiesName = std::move(persian);
    names->enemiesEnglishName = std::move(english);
    return names;
  }
  static std::vector<std::string> Numbered(const std::string& prefix, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i));
    return v;
  }
};

TEST_F(NameClassTest, EightDrawsFromTenNeverRepeatAndThePoolRefills) {
  NameClass* names = Make(Numbered("fa", 10), Numbered("en", 10));
  engine->RunFrames(1);  // first frame fills the pool
  ASSERT_EQ(names->allName.size(), 10u);
  // Eight of ten names are drawn per round, and the pool is back at ten when the eighth draw
  // returns. That is why seen starts empty each round: a name may return after a refill, but not
  // within one round.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
      const std::string n = names->GetAName();
      EXPECT_EQ(n.rfind("fa", 0), 0u);
      EXPECT_TRUE(seen.insert(n).second) << n;
    }
    EXPECT_EQ(names->allName.size(), 10u);  // two were left, so it filled again
  }
}

TEST_F(NameClassTest, TheEditionPicksTheListAndAnEmptyPoolFallsBack) {
  db->settings.language = Settings::Language::English;
  // The pool must be exactly the three English names, with no Persian ones filling the two gaps.
  NameClass* names = Make(Numbered("fa", 5), Numbered("en", 3));  // two English forms missing
  names->InitName();
  EXPECT_EQ(names->allName, (std::vector<std::string>{"en0", "en1", "en2"}));
  EXPECT_EQ(names->GetAName().rfind("en", 0), 0u);

  // Asked before its first frame, with nothing authored: a fixed name, every time.
  NameClass* empty = Make({}, {});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(empty->GetAName(), NameClass::fallbackName);

  // Unknown editions add nothing.
  db->settings.language = static_cast<Settings::Language>(2);
  // Names left from the English draw must go too, so InitName replaces the pool and does not
  // append to it.
  names->InitName();
  EXPECT_TRUE(names->allName.empty());
  EXPECT_EQ(names->GetAName(), NameClass::fallbackName);
}

TEST_F(NameClassTest, TheGameSceneCarriesTwoMatchingListsOfRealNames) {
  std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Game.json");
  // With exceptions off, bad or absent input gives a discarded value, which the next line turns
  // into a failure.
  const platform::json scene = platform::json::parse(in, nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  const platform::json* comp = nullptr;
  for (const auto& obj : scene["objects"]) {
    // Indexing a const JSON object by a key it lacks is undefined, so such objects are skipped
    // first.
    if (!obj.contains("components")) continue;
    for (const auto& c : obj["components"])
      if (c.value("type", "") == "NameClass") comp = &c;
  }
  ASSERT_NE(comp, nullptr);
  const auto fa = (*comp)["enemiesName"].get<std::vector<std::string>>();
  const auto en = (*comp)["enemiesEnglishName"].get<std::vector<std::string>>();
  EXPECT_GE(fa.size(), 20u);
  EXPECT_EQ(fa.size(), en.size());
  // A set drops duplicates, so equal sizes mean no Persian name occurs twice.
  EXPECT_EQ(std::set<std::string>(fa.begin(), fa.end()).size(), fa.size());
  for (size_t i = 0; i < fa.size(); ++i) {
    SCOPED_TRACE(en[i]);
    // Persian script (the Arabic block, two bytes in UTF-8 starting 0xD8..0xDB) and plain letters.
    EXPECT_TRUE(!fa[i].empty() && static_cast<unsigned char>(fa[i][0]) >= 0xD8 &&
                static_cast<unsigned char>(fa[i][0]) <= 0xDB);
    EXPECT_FALSE(en[i].empty());
    for (char ch : en[i]) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(ch)));
  }
}

}  // namespace game::testing_quest

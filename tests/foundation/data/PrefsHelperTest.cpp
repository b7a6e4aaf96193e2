// Typed preference access on the real store: a typed read of a missing key writes its
// default, booleans are "True"/"False" texts read leniently.
#include <gtest/gtest.h>

#include "foundation/utility/PrefsHelper.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace game {
namespace {

using platform::PlayerPrefs;

class PrefsHelperTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir.path())); }
  void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(PrefsHelperTest, TypedReadOfMissingKeyWritesTheDefault) {
  EXPECT_TRUE(PrefsHelper::GetBool("b", true));
  EXPECT_EQ(PlayerPrefs::GetString("b", ""), "True");
  EXPECT_EQ(PrefsHelper::GetEnum("e", 2), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("e", -1), 2);
  EXPECT_EQ(PrefsHelper::GetString("s", "hi"), "hi");
  EXPECT_EQ(PlayerPrefs::GetString("s", ""), "hi");
  EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("f", 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f", -1.f), 0.25f);

  // A stored value wins over a later default, and is not rewritten.
  EXPECT_EQ(PrefsHelper::GetInt("e", 7), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("e", -1), 2);
}

TEST_F(PrefsHelperTest, PointerFormsReadStoredOrWriteCurrent) {
  int i = 5;
  PrefsHelper::GetInt("i", &i);  // missing: current value written, unchanged
  EXPECT_EQ(i, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 5);
  PlayerPrefs::SetInt("i", 9);
  PrefsHelper::GetInt("i", &i);
  EXPECT_EQ(i, 9);

  bool b = false;
  PrefsHelper::GetBool("flag", &b);
  EXPECT_EQ(PlayerPrefs::GetString("flag", ""), "False");
  PrefsHelper::SetBool("flag", true);
  PrefsHelper::GetBool("flag", &b);
  EXPECT_TRUE(b);

  PrefsHelper::GetInt("x", static_cast<int*>(nullptr));  // logged, no crash
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PrefsHelperTest, StoredBooleanTexts) {
  struct Case {
    const char* stored;
    bool expected;
  };
  for (const Case& c : {Case{"True", true}, Case{"true", true}, Case{" TRUE\t", true}, Case{"False", false},
                        Case{"1", false}, Case{"yes", false}, Case{"", false}, Case{"truee", false}}) {
    PlayerPrefs::SetString("k", c.stored);
    EXPECT_EQ(PrefsHelper::GetBool("k", !c.expected), c.expected) << "stored \"" << c.stored << "\"";
  }
}

TEST_F(PrefsHelperTest, DatesInTheUtilityTextForm) {
  const platform::DateTime when{2024, 5, 7, 9, 5, 0};
  EXPECT_EQ(PrefsHelper::GetDateTime("d", when), when);
  EXPECT_EQ(PlayerPrefs::GetString("d", ""), "2024|5|7|9|5|0");
  EXPECT_EQ(PrefsHelper::GetDateTime("d"), when);

  // The one-argument form defaults to the minimum date; "Set" only writes a missing key.
  EXPECT_EQ(PrefsHelper::SetDateTime("m"), PrefsHelper::MinDate());
  EXPECT_EQ(PlayerPrefs::GetString("m", ""), "1|1|1|0|0|0");
  EXPECT_EQ(PrefsHelper::SetDateTime("d", platform::DateTime{2000, 1, 1, 0, 0, 0}), when);

  PlayerPrefs::SetString("bad", "not a date");
  platform::DateTime v = when;
  PrefsHelper::GetDateTime("bad", &v);
  EXPECT_EQ(v, when);
}

TEST_F(PrefsHelperTest, SetTypeWritesTextForms) {
  PrefsHelper::SetType("a", 0.1f);
  PrefsHelper::SetType("b", true);
  PrefsHelper::SetType("c", -42);
  EXPECT_EQ(PlayerPrefs::GetString("a", ""), "0.1");
  EXPECT_EQ(PlayerPrefs::GetString("b", ""), "True");
  EXPECT_EQ(PlayerPrefs::GetString("c", ""), "-42");
}

}  // namespace
}  // namespace game

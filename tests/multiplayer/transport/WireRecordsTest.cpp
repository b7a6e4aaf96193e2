// The match records and payload texts: key order on writing, lenient key order and missing
// keys on reading, and a refusal (one warning, output untouched) for every kind of bad input.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Log.h"

namespace game {
namespace {

using MultiPlayer::Settings;
using MultiPlayer::TimeSpan;
using MultiPlayer::Data::Act;
using MultiPlayer::Data::MultiPlayerAction;

// The records are filled by position, so each test also ties the order of the struct's members to
// the order of the keys. Here 7 lands in XL and false in IB.
TEST(WireRecords, WriteShortKeysInTheirDeclaredOrder) {
  MultiPlayerData d{0, 1, 2, 3, 4, 5, 6, "Guest_1234", 7, false};
  EXPECT_EQ(ToJson(d),
            R"({"I":0,"CI":1,"CCI":2,"MI":3,"MCI":4,"MUI":5,"WI":6,"N":"Guest_1234","XL":7,"IB":false})");
  // Floats are written with the shortest digits that name the same float. Widened to double first,
  // 152.3f would come out as 152.3000030517578.
  EXPECT_EQ(ToJson(MultiPlayerGameState{1001, 152.3f, -1.5f, 96.1f, 12.05f}),
            R"({"Id":1001,"D":152.3,"XP":-1.5,"GS":96.1,"T":12.05})");
  EXPECT_EQ(ToJson(MultiPlayerAction{1001, Act::Shield}), R"({"Id":1001,"A":6})");
  EXPECT_EQ(ToJson(MultiPlayerDelay{5, 0.1f}), R"({"Id":5,"D":0.1})");
  EXPECT_EQ(ToJson(Damage{5, 12.5f}), R"({"UI":5,"DV":12.5})");
  Map m{2, -77, 10, 500};
  EXPECT_EQ(ToJson(m), R"({"LI":2,"MS":-77,"D":10,"R":500})");
  // Map's ToString is its JSON, while MultiPlayerData's, checked at the end of this test, is a
  // readable line that carries only some of the fields.
  EXPECT_EQ(m.ToString(), ToJson(m));
  Settings s;
  // A TimeSpan counts ticks of 100 ns: 905000000 / 10000000 = 90.5 s. A fraction is written with
  // all seven digits.
  s.MatchMakingWaiteTime = TimeSpan(905000000);  // 1:30.5
  s.PingCount = 5;
  s.MaxAcceptablePing = 0.5f;
  EXPECT_EQ(ToJson(s), R"({"MMWT":"00:01:30.5000000","P":5,"MAP":0.5})");
  EXPECT_EQ(d.ToString(), "charcaterId : 1, motorId : 3, motorColorId : 4, motorUpgradeId : 5, weaponId : 6");
}

TEST(WireRecords, ReadAnyKeyOrderAndFillMissingKeys) {
  MultiPlayerData d;
  // The id is past the 32-bit range, so it has to be read as 64 bits. A null XL ends up as 0, just
  // like the absent CI.
  ASSERT_TRUE(FromJson(R"({"IB":true,"N":"Bot","I":9000000000,"MI":2,"XL":null})", d));
  EXPECT_EQ(d, (MultiPlayerData{9000000000, 0, 0, 2, 0, 0, 0, "Bot", 0, true}));
  // Starting from ones shows that missing keys are set to 0 and do not keep what the record held
  // before.
  MultiPlayerGameState s{1, 1, 1, 1, 1};
  ASSERT_TRUE(FromJson(R"({"T":3,"Id":4})", s));
  EXPECT_EQ(s, (MultiPlayerGameState{4, 0, 0, 0, 3}));
  Map m;
  ASSERT_TRUE(FromJson(R"({"MS":123.0,"LI":1})", m));  // a whole number written as a float
  EXPECT_EQ(m, (Map{1, 123, 0, 0}));
  MultiPlayerAction a;
  for (int act : {1, 2, 5}) {  // taken as records; the controller ignores them
    ASSERT_TRUE(FromJson("{\"Id\":3,\"A\":" + std::to_string(act) + "}", a));
    EXPECT_EQ(static_cast<int>(a.Action), act);
  }
  Settings st;
  ASSERT_TRUE(FromJson(R"({"MAP":0.75,"P":3,"MMWT":"00:00:45.9"})", st));
  // The fraction is cut, not rounded: 45.9 s gives 45.
  EXPECT_EQ(st.WaitSeconds(), 45);
  EXPECT_FLOAT_EQ(st.MaxAcceptablePing, 0.75f);
  ASSERT_TRUE(FromJson(R"({"MMWT":"1.00:01:30.5"})", st));
  // The part before the dot is days: 86400 + 60 + 30.5 s, cut to 86490.
  EXPECT_EQ(st.WaitSeconds(), 86490);

  // Round trips.
  MultiPlayerData back;
  MultiPlayerData full{12, 1, 2, 3, 4, 5, 6, "نام: x", 9, true};
  ASSERT_TRUE(FromJson(ToJson(full), back));
  EXPECT_EQ(back, full);
  Settings s2;
  ASSERT_TRUE(FromJson(ToJson(st), s2));
  EXPECT_EQ(s2, st);

  // A name that is not UTF-8 still makes a message (with a replacement character).
  MultiPlayerData bad;
  // The byte 0xff never occurs in UTF-8. The writer turns it into U+FFFD (ef bf bd), whereas the
  // reader refuses the same raw byte, as DecodersRefuseBadInput checks.
  bad.Name = "A\xff";
  ASSERT_TRUE(FromJson(ToJson(bad), back));
  EXPECT_EQ(back.Name, "A\xef\xbf\xbd");
}

// T needs a default value, operator== and a FromJson overload. The fragment is text the warning
// must hold; for a bad field it is the quoted key, so the log shows which field was at fault.
template <class T>
void ExpectRefused(const char* text, const char* fragment) {
  // The capture has to exist before the decode, since the count below expects exactly one warning
  // from this call.
  platform::LogCapture log;
  T out{};
  T before = out;
  EXPECT_FALSE(FromJson(text, out)) << text;
  EXPECT_EQ(out, before) << text;
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1) << text;
  EXPECT_TRUE(log.Contains(fragment, platform::LogLevel::Warning)) << text << " should say " << fragment;
}

TEST(WireRecords, DecodersRefuseBadInput) {
  ExpectRefused<MultiPlayerData>("{\"I\":1,", "malformed JSON");
  ExpectRefused<MultiPlayerData>("", "malformed JSON");
  ExpectRefused<MultiPlayerData>("{\"I\":1} x", "malformed JSON");
  ExpectRefused<MultiPlayerData>("[1,2]", "not a JSON object");
  ExpectRefused<MultiPlayerData>("null", "not a JSON object");
  ExpectRefused<MultiPlayerData>(R"({"CI":"3"})", "\"CI\"");
  // Numbers are checked against the field's own type. 3000000000 is above the int32 limit of
  // 2147483647, and 18446744073709551615 below does not fit a signed 64-bit id.
  ExpectRefused<MultiPlayerData>(R"({"CI":3000000000})", "\"CI\"");
  ExpectRefused<MultiPlayerData>(R"({"I":1.5})", "\"I\"");
  ExpectRefused<MultiPlayerData>(R"({"I":18446744073709551615})", "\"I\"");
  ExpectRefused<MultiPlayerData>(R"({"IB":1})", "\"IB\"");
  ExpectRefused<MultiPlayerData>(R"({"N":7})", "\"N\"");
  ExpectRefused<MultiPlayerData>("{\"N\":\"\xff\"}", "malformed JSON");
  // 1e300 is a valid double but far above the largest float, about 3.4e38.
  ExpectRefused<MultiPlayerGameState>(R"({"D":1e300})", "\"D\"");
  ExpectRefused<MultiPlayerGameState>(R"({"XP":true})", "\"XP\"");
  ExpectRefused<Damage>(R"({"DV":"5"})", "\"DV\"");
  ExpectRefused<Map>(R"({"LI":{}})", "\"LI\"");
  ExpectRefused<MultiPlayerAction>(R"({"Id":1,"A":7})", "unknown action 7");
  ExpectRefused<MultiPlayerAction>(R"({"Id":1,"A":-1})", "unknown action -1");
  ExpectRefused<Settings>(R"({"MMWT":"soon"})", "\"MMWT\"");
  ExpectRefused<Settings>(R"({"MMWT":"00:61:00"})", "\"MMWT\"");
  ExpectRefused<Settings>(R"({"P":"3"})", "\"P\"");
}

TEST(WireRecords, ListsAndMapsRefuseBadEntriesWhole) {
  platform::LogCapture log;
  // The list starts with one entry. In the refused texts below {"I":1} is valid by itself, so a
  // size still at 1 proves that no half-read list was stored.
  std::vector<MultiPlayerData> list{MultiPlayerData{}};
  EXPECT_FALSE(ParsePlayerDataList("null", list));  // e21 of JSON null
  EXPECT_TRUE(log.Contains("JSON null", platform::LogLevel::Warning));
  EXPECT_FALSE(ParsePlayerDataList(R"([{"I":1},{"I":"2"}])", list));
  EXPECT_FALSE(ParsePlayerDataList(R"([{"I":1},3])", list));
  EXPECT_EQ(list.size(), 1u);
  MultiPlayerData one, two;
  one.Id = 1;
  two.Id = 2;
  // Success replaces the old content instead of appending: the size becomes 2, not 3.
  ASSERT_TRUE(ParsePlayerDataList(PlayerDataListJson({one, two}), list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Id, 2);

  std::vector<int64_t> ids{5};
  EXPECT_FALSE(ParseIdList("[1,\"2\"]", ids));
  EXPECT_FALSE(ParseIdList("[1.5]", ids));
  EXPECT_FALSE(ParseIdList("{}", ids));
  EXPECT_EQ(ids, std::vector<int64_t>{5});
  ASSERT_TRUE(ParseIdList(IdListJson({1002, 1001}), ids));
  EXPECT_EQ(ids, (std::vector<int64_t>{1002, 1001}));

  std::map<int64_t, uint32_t> delays{{1, 1}};
  // JSON object keys are text, so each id has to be parsed from its key, and "x" is not a number.
  // The delays are unsigned 32-bit values: 4294967296 is one past the top, and 4294967295 is
  // accepted below.
  EXPECT_FALSE(ParseUsersDelay(R"({"x":1})", delays));
  EXPECT_FALSE(ParseUsersDelay(R"({"1":-1})", delays));
  EXPECT_FALSE(ParseUsersDelay(R"({"1":4294967296})", delays));
  EXPECT_FALSE(ParseUsersDelay(R"({"1":2.5})", delays));
  EXPECT_FALSE(ParseUsersDelay("[]", delays));
  EXPECT_EQ(delays.size(), 1u);
  ASSERT_TRUE(ParseUsersDelay(UsersDelayJson({{1001, 80}, {-3, 4294967295u}}), delays));
  EXPECT_EQ(delays[-3], 4294967295u);
  EXPECT_EQ(delays[1001], 80u);
}

TEST(WireRecords, PlainTextPayloads) {
  int32_t i = 9;
  int64_t l = 9;
  uint32_t u = 9;
  EXPECT_TRUE(ParseIntText("-12", i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(ParseInt64Text("9000000000", l));
  EXPECT_EQ(l, 9000000000);
  EXPECT_TRUE(ParseUIntText("4294967295", u));
  EXPECT_EQ(u, 4294967295u);
  // The whole text must be the number: no spaces, plus sign, fraction or trailing letters.
  // 2147483648 is one past the int32 limit.
  for (const char* bad : {"", "-", "+1", " 1", "1 ", "1.0", "0x10", "12a", "2147483648"})
    EXPECT_FALSE(ParseIntText(bad, i)) << bad;
  for (const char* bad : {"-1", "4294967296", "", "five"}) EXPECT_FALSE(ParseUIntText(bad, u)) << bad;  // e28
  // The refused texts left the last good value in place.
  EXPECT_EQ(i, -12);

  float f = 0;
  EXPECT_EQ(FloatText(0.5f), "0.5");
  EXPECT_EQ(FloatText(12.25f), "12.25");
  // The comparison below is exact, so the written digits must lead back to the same float.
  EXPECT_TRUE(ParseFloatText(FloatText(0.1f), f));
  EXPECT_EQ(f, 0.1f);
  EXPECT_TRUE(ParseFloatText("1E-05", f));
  EXPECT_FLOAT_EQ(f, 1e-5f);
  for (const char* bad : {"", "inf", "nan", "1e40", "1,5", "0.5x"})
    EXPECT_FALSE(ParseFloatText(bad, f)) << bad;

  bool b = false;
  for (const char* t : {"True", "true", "TRUE", "tRuE"}) {
    // Cleared on each round, so that a parse which succeeds without setting the value is caught.
    b = false;
    EXPECT_TRUE(ParseBoolText(t, b));
    EXPECT_TRUE(b);
  }
  EXPECT_TRUE(ParseBoolText("FALSE", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(ParseBoolText("yes", b));
  EXPECT_FALSE(ParseBoolText("1", b));
  EXPECT_EQ(BoolText(true), "True");

  DateTime t;
  // The trailing Z is accepted on reading but not written back.
  ASSERT_TRUE(ParseDateTimeText("2026-12-29T18:30:42.123Z", t));
  EXPECT_EQ(DateTimeText(t), "2026-12-29T18:30:42.123");
  // A space may stand in for the T. 2024 is a leap year, so 29 February exists; the same day in
  // 2023 is refused below.
  ASSERT_TRUE(ParseDateTimeText("2024-02-29 00:00:00", t));
  for (const char* bad : {"2023-02-29T00:00:00", "2026-13-01T00:00:00", "2026-12-29T24:00:00", "yesterday",
                          "2026-12-29T18:30:42.", "2026-12-29T18:30:42.12345678"})
    EXPECT_FALSE(ParseDateTimeText(bad, t)) << bad;

  TimeSpan ts;
  ASSERT_TRUE(ParseTimeSpanText("-00:00:01.5", ts));
  // The sign covers the fraction too: -1.5 s is -15000000 ticks.
  EXPECT_EQ(ts.count(), -15000000);
  EXPECT_EQ(TimeSpanText(ts), "-00:00:01.5000000");
  EXPECT_EQ(TimeSpanText(TimeSpan(0)), "00:00:00");
  // The cast keeps the product in 64 bits, as 86401 * 10000000 overflows a 32-bit int. A zero
  // fraction is left out of the text.
  EXPECT_EQ(TimeSpanText(TimeSpan(int64_t(86400 + 1) * 10000000)), "1.00:00:01");
  for (const char* bad : {"", "1:2", "00:00:60", "00:00:00.12345678", "x.00:00:00", "00:0a:00"})
    EXPECT_FALSE(ParseTimeSpanText(bad, ts)) << bad;
}

TEST(WireRecords, EventNamesAndMessageSplit) {
  // These are views that own no text, so the message must outlive them; the literals used here do.
  std::string_view e, p;
  // The split is at the first colon, so the colons of the time stay in the payload.
  ASSERT_TRUE(MultiPlayer::SplitMessage("e08:2026-12-29T18:30:42.123", e, p));
  EXPECT_EQ(e, "e08");
  EXPECT_EQ(p, "2026-12-29T18:30:42.123");
  ASSERT_TRUE(MultiPlayer::SplitMessage("e12:", e, p));
  EXPECT_EQ(p, "");
  // An empty payload is fine, but a missing colon is not. The name must be a known one in lower
  // case: e00 and e30 are refused.
  for (const char* bad : {"e30:1", "e00:", "e1:", "E01:", "e01", "", ":x"})
    EXPECT_FALSE(MultiPlayer::SplitMessage(bad, e, p)) << bad;
  EXPECT_STREQ(MultiPlayer::EventsKey::UsersDelay, "e29");
  EXPECT_STREQ(MultiPlayer::EventsKey::Login, "e01");
}

TEST(WireRecords, LookupsNeverInsert) {
  std::map<int64_t, int> riders{{1, 10}};
  // A miss gives a null pointer. The map's operator[] would add an entry for 2 instead, and the
  // size below would be 2.
  EXPECT_EQ(FindEntry(riders, int64_t(2)), nullptr);
  ASSERT_NE(FindEntry(riders, int64_t(1)), nullptr);
  EXPECT_EQ(*FindEntry(riders, int64_t(1)), 10);
  EXPECT_EQ(riders.size(), 1u);
}

}  // namespace
}  // namespace game

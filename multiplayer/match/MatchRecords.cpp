/*
 * Turns match records and single values into text and back. Going out, a Write overload builds an
 * ordered JSON object and Dump prints it; coming in, Parse makes the JSON, a Reader pulls typed
 * fields into a temporary, and the caller's output is assigned only when the whole input has
 * passed. Record and list decoders report a refusal once through Refuse, while the plain-text
 * parsers just return false. The functions keep no state between calls. Numbers are held to what
 * their C++ types can store; the game's own limits are tested in MatchLimits.
 */
#include "multiplayer/match/MatchRecords.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace game {
namespace {

using MultiPlayer::Settings;
using MultiPlayer::TimeSpan;
using MultiPlayer::Data::Act;
using MultiPlayer::Data::MultiPlayerAction;
using platform::LogLevel;
using platform::LogLine;
using platform::ordered_json;

// The JSON number that prints as the float's shortest text (0.1f is written 0.1).
double Short(float f) {
  // Widening 0.1f directly would put 0.10000000149011612 in the JSON. Going through the float's
  // own shortest text gives the double 0.1 instead. NaN and infinity end up as JSON null, which
  // Reader takes as 0.
  double d = 0;
  std::string s = FloatText(f);
  std::from_chars(s.data(), s.data() + s.size(), d);
  return d;
}

// A text that is not UTF-8 (a damaged nickname) is written with replacement characters
// rather than failing the whole message.
std::string Dump(const ordered_json& j) {
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

bool Parse(std::string_view text, ordered_json& j) {
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // return line tests.
  j = ordered_json::parse(text.begin(), text.end(), nullptr, false);
  return !j.is_discarded();
}

void Refuse(const char* record, const std::string& why) {
  LogLine(LogLevel::Warning, "Match message refused: ", record, ": ", why);
}

// Reads the keys of one record; the first refusal sticks.
class Reader {
 public:
  // Only a reference is kept, so the JSON object must outlive the Reader.
  explicit Reader(const ordered_json& j) : j_(j) {}
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

  // A missing key gives 0. A value that fails leaves `out` alone and records the reason, so
  // callers test ok() before using the fields.
  template <class T>
  void Int(const char* key, T& out) {
    const ordered_json* v = Get(key);
    if (!v) {
      out = 0;
      return;
    }
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    // The unsigned test comes first because is_number_integer() is true for unsigned values too.
    // Read as int64_t, 18446744073709551615 would wrap to -1; compared as uint64_t it is above the
    // maximum and fails.
    if (v->is_number_unsigned()) {
      auto u = v->get<uint64_t>();
      if (u <= static_cast<uint64_t>(hi)) {
        out = static_cast<T>(u);
        return;
      }
    } else if (v->is_number_integer()) {
      auto s = v->get<int64_t>();
      if (s >= static_cast<int64_t>(lo) && s <= static_cast<int64_t>(hi)) {
        out = static_cast<T>(s);
        return;
      }
    } else if (v->is_number_float()) {
      double d = v->get<double>();
      // A whole number written with a fraction part (3.0) still reads as that number.
      if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
          d <= static_cast<double>(hi) && std::fabs(d) < 9.007199254740992e15) {
        out = static_cast<T>(d);
        return;
      }
    }
    Fail(key, "is not a whole number in range");
  }
  void Float(const char* key, float& out) {
    const ordered_json* v = Get(key);
    if (!v) {
      out = 0;
      return;
    }
    if (v->is_number()) {
      double d = v->get<double>();
      // Converting a double beyond float's range is undefined, so 1e39 is refused before the cast.
      // Whole numbers are taken too: 3 reads as 3.0f.
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        out = static_cast<float>(d);
        return;
      }
    }
    Fail(key, "is not a float");
  }
  void Bool(const char* key, bool& out) {
    const ordered_json* v = Get(key);
    if (!v) {
      out = false;
      return;
    }
    if (v->is_boolean()) {
      out = v->get<bool>();
      return;
    }
    Fail(key, "is not true or false");
  }
  void Text(const char* key, std::string& out) {
    const ordered_json* v = Get(key);
    if (!v) {
      out.clear();
      return;
    }
    if (v->is_string()) {
      out = v->get<std::string>();
      return;
    }
    Fail(key, "is not a text");
  }

 private:
  const ordered_json* Get(const char* key) {
    auto it = j_.find(key);
    if (it == j_.end() || it->is_null()) return nullptr;
    return &*it;
  }
  void Fail(const char* key, const char* what) {
    if (why_.empty()) why_ = std::string("key \"") + key + "\" " + what;
  }
  const ordered_json& j_;
  std::string why_;
};

// Record fields, once for reading and once for writing.
void Read(Reader& r, MultiPlayerData& d) {
  // The keys must match those in Write below. A misspelt key would not be refused; its field would
  // silently read as 0, false or empty.
  r.Int("I", d.Id);
  r.Int("CI", d.CharacterId);
  r.Int("CCI", d.CharacterColorId);
  r.Int("MI", d.MotorId);
  r.Int("MCI", d.MotorColorId);
  r.Int("MUI", d.MotorUpgradeId);
  r.Int("WI", d.WeaponId);
  r.Text("N", d.Name);
  r.Int("XL", d.XpLevel);
  r.Bool("IB", d.IsBot);
}
ordered_json Write(const MultiPlayerData& d) {
  // ordered_json keeps insertion order, so the order of these assignments is the order on the
  // wire. The other Write overloads rely on it too.
  ordered_json j = ordered_json::object();
  j["I"] = d.Id;
  j["CI"] = d.CharacterId;
  j["CCI"] = d.CharacterColorId;
  j["MI"] = d.MotorId;
  j["MCI"] = d.MotorColorId;
  j["MUI"] = d.MotorUpgradeId;
  j["WI"] = d.WeaponId;
  j["N"] = d.Name;
  j["XL"] = d.XpLevel;
  j["IB"] = d.IsBot;
  return j;
}
void Read(Reader& r, MultiPlayerGameState& s) {
  r.Int("Id", s.Id);
  // Keys have meaning only within their record: "D" is the distance here, the delay in
  // MultiPlayerDelay and the difficulty in Map.
  r.Float("D", s.Distance);
  r.Float("XP", s.XPosition);
  r.Float("GS", s.GameSpeed);
  r.Float("T", s.Time);
}
ordered_json Write(const MultiPlayerGameState& s) {
  ordered_json j = ordered_json::object();
  j["Id"] = s.Id;
  j["D"] = Short(s.Distance);
  j["XP"] = Short(s.XPosition);
  j["GS"] = Short(s.GameSpeed);
  j["T"] = Short(s.Time);
  return j;
}
void Read(Reader& r, MultiPlayerDelay& d) {
  r.Int("Id", d.Id);
  r.Float("D", d.Delay);
}
ordered_json Write(const MultiPlayerDelay& d) {
  ordered_json j = ordered_json::object();
  j["Id"] = d.Id;
  j["D"] = Short(d.Delay);
  return j;
}
void Read(Reader& r, Damage& d) {
  r.Int("UI", d.UniqueId);
  r.Float("DV", d.DamageValue);
}
ordered_json Write(const Damage& d) {
  ordered_json j = ordered_json::object();
  j["UI"] = d.UniqueId;
  j["DV"] = Short(d.DamageValue);
  return j;
}
void Read(Reader& r, Map& m) {
  r.Int("LI", m.LocationIndex);
  r.Int("MS", m.MultiplayerSeed);
  r.Int("D", m.Difficulty);
  r.Int("R", m.Reward);
}
ordered_json Write(const Map& m) {
  ordered_json j = ordered_json::object();
  j["LI"] = m.LocationIndex;
  j["MS"] = m.MultiplayerSeed;
  j["D"] = m.Difficulty;
  j["R"] = m.Reward;
  return j;
}
ordered_json Write(const MultiPlayerAction& a) {
  ordered_json j = ordered_json::object();
  j["Id"] = a.Id;
  j["A"] = static_cast<int>(a.Action);
  return j;
}
ordered_json Write(const Settings& s) {
  ordered_json j = ordered_json::object();
  j["MMWT"] = TimeSpanText(s.MatchMakingWaiteTime);
  j["P"] = s.PingCount;
  j["MAP"] = Short(s.MaxAcceptablePing);
  return j;
}

// Fills a fresh temporary through the Read overload for T and copies it to `out` only after ok(),
// so a record that fails halfway changes nothing. Logging is left to the caller, which adds the
// record name or the list index to `why`.
template <class T>
bool ReadObject(const char* record, const ordered_json& j, T& out, std::string& why) {
  if (!j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  Reader r(j);
  T tmp;
  Read(r, tmp);
  if (!r.ok()) {
    why = r.why();
    return false;
  }
  (void)record;
  out = tmp;
  return true;
}

template <class T>
bool Decode(const char* record, std::string_view text, T& out) {
  ordered_json j;
  if (!Parse(text, j)) {
    Refuse(record, "malformed JSON");
    return false;
  }
  std::string why;
  if (!ReadObject(record, j, out, why)) {
    Refuse(record, why);
    return false;
  }
  return true;
}

bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  std::string_view d = text;
  // The sign is dropped only for the digit test; from_chars below reads the original text, sign
  // included. For an unsigned T the '-' stays and fails the test.
  if (std::is_signed_v<T> && !d.empty() && d[0] == '-') d.remove_prefix(1);
  if (!Digits(d)) return false;
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reports overflow in `ec`, so 2147483648 is refused for int32_t and `out` keeps its
  // value.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

// Fixed-width decimal field of `n` digits.
bool Field(std::string_view s, size_t at, size_t n, int& out) {
  // The length test runs first, because substr throws when `at` lies past the end.
  if (at + n > s.size() || !Digits(s.substr(at, n))) return false;
  out = 0;
  for (size_t i = 0; i < n; ++i) out = out * 10 + (s[at + i] - '0');
  return true;
}

}  // namespace

// ---------------------------------------------------------------- texts of records

std::string MultiPlayerData::ToString() const {
  return "charcaterId : " + std::to_string(CharacterId) + ", motorId : " + std::to_string(MotorId) +
         ", motorColorId : " + std::to_string(MotorColorId) +
         ", motorUpgradeId : " + std::to_string(MotorUpgradeId) + ", weaponId : " + std::to_string(WeaponId);
}
std::string Map::ToString() const {
  return ToJson(*this);
}

namespace MultiPlayer {
int Settings::WaitSeconds() const {
  // duration_cast cuts toward zero, so -1.5 s would give -1.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(MatchMakingWaiteTime).count());
}
std::string Settings::ToString() const {
  return ToJson(*this);
}
}  // namespace MultiPlayer

// ---------------------------------------------------------------- records

std::string ToJson(const MultiPlayerData& r) {
  // Each ToJson does the same two steps; the argument type selects the Write overload.
  return Dump(Write(r));
}
std::string ToJson(const MultiPlayerGameState& r) {
  return Dump(Write(r));
}
std::string ToJson(const MultiPlayerDelay& r) {
  return Dump(Write(r));
}
std::string ToJson(const Damage& r) {
  return Dump(Write(r));
}
std::string ToJson(const Map& r) {
  return Dump(Write(r));
}
std::string ToJson(const MultiPlayerAction& r) {
  return Dump(Write(r));
}
std::string ToJson(const Settings& r) {
  return Dump(Write(r));
}

bool FromJson(std::string_view text, MultiPlayerData& out) {
  return Decode("MultiPlayerData", text, out);
}
bool FromJson(std::string_view text, MultiPlayerGameState& out) {
  return Decode("MultiPlayerGameState", text, out);
}
bool FromJson(std::string_view text, MultiPlayerDelay& out) {
  return Decode("MultiPlayerDelay", text, out);
}
bool FromJson(std::string_view text, Damage& out) {
  return Decode("Damage", text, out);
}
bool FromJson(std::string_view text, Map& out) {
  return Decode("Map", text, out);
}

bool FromJson(std::string_view text, MultiPlayerAction& out) {
  ordered_json j;
  // A discarded value is not an object either, so is_discarded() is what tells the two failures
  // apart in the warning.
  if (!Parse(text, j) || !j.is_object()) {
    Refuse("MultiPlayerAction", j.is_discarded() ? "malformed JSON" : "not a JSON object");
    return false;
  }
  Reader r(j);
  int64_t id = 0;
  int32_t act = 0;
  r.Int("Id", id);
  r.Int("A", act);
  if (!r.ok()) {
    Refuse("MultiPlayerAction", r.why());
    return false;
  }
  // Tested before the cast, so that the cast yields a named Act. Shield is the upper end: an
  // action added after it must move this bound. A missing "A" reads as 0 and becomes Nitro.
  if (act < 0 || act > static_cast<int>(Act::Shield)) {
    Refuse("MultiPlayerAction", "unknown action " + std::to_string(act));
    return false;
  }
  out = MultiPlayerAction{id, static_cast<Act>(act)};
  return true;
}

bool FromJson(std::string_view text, Settings& out) {
  ordered_json j;
  if (!Parse(text, j) || !j.is_object()) {
    Refuse("Settings", j.is_discarded() ? "malformed JSON" : "not a JSON object");
    return false;
  }
  Reader r(j);
  Settings s;
  std::string wait;
  r.Text("MMWT", wait);
  r.Int("P", s.PingCount);
  r.Float("MAP", s.MaxAcceptablePing);
  if (!r.ok()) {
    Refuse("Settings", r.why());
    return false;
  }
  // A missing or empty "MMWT" leaves the wait at zero; other text must parse. The result goes into
  // the local `s`, so a failure does not touch `out`.
  if (!wait.empty() && !ParseTimeSpanText(wait, s.MatchMakingWaiteTime)) {
    Refuse("Settings", "key \"MMWT\" is not a time span");
    return false;
  }
  out = s;
  return true;
}

std::string PlayerDataListJson(const std::vector<MultiPlayerData>& list) {
  ordered_json a = ordered_json::array();
  for (auto& d : list) a.push_back(Write(d));
  return Dump(a);
}

bool ParsePlayerDataList(std::string_view text, std::vector<MultiPlayerData>& out) {
  ordered_json j;
  if (!Parse(text, j)) {
    Refuse("MultiPlayerData list", "malformed JSON");
    return false;
  }
  if (!j.is_array()) {
    Refuse("MultiPlayerData list", j.is_null() ? "JSON null" : "not a JSON array");
    return false;
  }
  std::vector<MultiPlayerData> tmp;
  // One bad entry refuses the whole list. Its index, counted from 0, goes into the warning, and
  // the entries read so far are dropped with `tmp`.
  for (size_t i = 0; i < j.size(); ++i) {
    std::string why;
    MultiPlayerData d;
    if (!ReadObject("MultiPlayerData", j[i], d, why)) {
      Refuse("MultiPlayerData list", "entry " + std::to_string(i) + ": " + why);
      return false;
    }
    tmp.push_back(std::move(d));
  }
  out = std::move(tmp);
  return true;
}

std::string IdListJson(const std::vector<int64_t>& ids) {
  return Dump(ordered_json(ids));
}

bool ParseIdList(std::string_view text, std::vector<int64_t>& out) {
  ordered_json j;
  if (!Parse(text, j)) {
    Refuse("player id list", "malformed JSON");
    return false;
  }
  if (!j.is_array()) {
    Refuse("player id list", "not a JSON array");
    return false;
  }
  std::vector<int64_t> tmp;
  for (auto& v : j) {
    // Stricter than Reader::Int: 3.0 is refused. The unsigned test catches 9223372036854775808,
    // which would wrap to a negative id. Ids below 1 and repeated ids pass here;
    // MatchLimits::CheckStartOrder refuses them.
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))) {
      tmp.push_back(v.get<int64_t>());
    } else {
      Refuse("player id list", "an entry is not a 64-bit player id");
      return false;
    }
  }
  out = std::move(tmp);
  return true;
}

std::string UsersDelayJson(const std::map<int64_t, uint32_t>& delays) {
  ordered_json j = ordered_json::object();
  for (auto& [id, d] : delays) j[std::to_string(id)] = d;
  return Dump(j);
}

bool ParseUsersDelay(std::string_view text, std::map<int64_t, uint32_t>& out) {
  ordered_json j;
  if (!Parse(text, j)) {
    Refuse("users delay", "malformed JSON");
    return false;
  }
  if (!j.is_object()) {
    Refuse("users delay", "not a JSON object");
    return false;
  }
  std::map<int64_t, uint32_t> tmp;
  for (auto it = j.begin(); it != j.end(); ++it) {
    int64_t id;
    if (!ParseInt64Text(it.key(), id)) {
      Refuse("users delay", "a key is not a player id");
      return false;
    }
    const auto& v = it.value();
    // The JSON parser stores negative numbers as signed and other whole numbers as unsigned, so
    // each kind needs one comparison: 4294967296 fails the first, -1 the second.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() ? v.get<uint64_t>() > UINT32_MAX : v.get<int64_t>() < 0)) {
      Refuse("users delay", "a delay is not an unsigned 32-bit number");
      return false;
    }
    // Keys "7" and "07" both give id 7; the later one wins.
    tmp[id] = static_cast<uint32_t>(v.get<uint64_t>());
  }
  out = std::move(tmp);
  return true;
}

// ---------------------------------------------------------------- plain texts

bool ParseIntText(std::string_view text, int32_t& out) {
  return ParseWhole(text, out);
}
bool ParseInt64Text(std::string_view text, int64_t& out) {
  return ParseWhole(text, out);
}
bool ParseUIntText(std::string_view text, uint32_t& out) {
  return ParseWhole(text, out);
}

std::string FloatText(float v) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float. It
  // adds no terminating zero, hence the string built from two pointers.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool ParseFloatText(std::string_view text, float& out) {
  if (text.empty() || text.size() > 64) return false;
  // from_chars takes no leading '+' or blanks; neither does the sender write them.
  float v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars understands "inf" and "nan", so isfinite is needed on top of the error test. The
  // end-pointer test refuses trailing characters, as in "1.5x".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string BoolText(bool v) {
  return v ? "True" : "False";
}

bool ParseBoolText(std::string_view text, bool& out) {
  // Only `text` is folded to lower case, so `word` must be given in lower case.
  auto same = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (same("true")) {
    out = true;
    return true;
  }
  if (same("false")) {
    out = false;
    return true;
  }
  return false;
}

std::string DateTimeText(DateTime t) {
  using namespace std::chrono;
  // floor goes to the earlier day even before 1970, so `t - day` is never negative: -1 ms gives
  // 1969-12-31T23:59:59.999. Truncation would pick 1970-01-01 and leave a negative time.
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss<milliseconds> hms{t - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                int(hms.seconds().count()), int(hms.subseconds().count()));
  return buf;
}

bool ParseDateTimeText(std::string_view s, DateTime& out) {
  using namespace std::chrono;
  if (!s.empty() && s.back() == 'Z') s.remove_suffix(1);
  int y, mo, d, h, mi, se, ms = 0;
  // The length test comes first, since the separators are then read by index.
  if (s.size() < 19 || !Field(s, 0, 4, y) || s[4] != '-' || !Field(s, 5, 2, mo) || s[7] != '-' ||
      !Field(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') || !Field(s, 11, 2, h) || s[13] != ':' ||
      !Field(s, 14, 2, mi) || s[16] != ':' || !Field(s, 17, 2, se))
    return false;
  if (s.size() > 19) {
    // Up to seven fraction digits; milliseconds are kept.
    if (s[19] != '.' || s.size() < 21 || s.size() > 27 || !Digits(s.substr(20))) return false;
    std::string frac(s.substr(20));
    // Padding on the right keeps the decimal place: "5" becomes 500 ms. Longer fractions are cut,
    // not rounded, so "1239999" gives 123.
    frac.resize(3, '0');
    ms = std::stoi(frac);
  }
  year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
  // ok() refuses dates such as 30 February or a month 13. A leap second, written as 60, is refused
  // as well.
  if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return false;
  out = sys_days{ymd} + hours{h} + minutes{mi} + seconds{se} + milliseconds{ms};
  return true;
}

std::string TimeSpanText(TimeSpan t) {
  int64_t ticks = t.count();
  std::string sign;
  uint64_t u;
  if (ticks < 0) {
    sign = "-";
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
    // counterpart a signed value can't hold.
    u = uint64_t(0) - static_cast<uint64_t>(ticks);
  } else {
    u = static_cast<uint64_t>(ticks);
  }
  // 905000000 ticks give 90 whole seconds and a rest of 5000000, written 00:01:30.5000000. The day
  // part appears only from 86400 seconds up: 90061 seconds give 1.01:01:01.
  uint64_t frac = u % 10000000, secs = u / 10000000;
  uint64_t days = secs / 86400, h = (secs / 3600) % 24, m = (secs / 60) % 60, s = secs % 60;
  char buf[64];
  int n = 0;
  if (days)
    n = std::snprintf(buf, sizeof buf, "%s%llu.%02llu:%02llu:%02llu", sign.c_str(), (unsigned long long)days,
                      (unsigned long long)h, (unsigned long long)m, (unsigned long long)s);
  else
    n = std::snprintf(buf, sizeof buf, "%s%02llu:%02llu:%02llu", sign.c_str(), (unsigned long long)h,
                      (unsigned long long)m, (unsigned long long)s);
  std::string out(buf, n > 0 ? size_t(n) : 0);
  if (frac) {
    // Leading zeros keep the decimal place: 5 ticks are .0000005. `buf` can be reused because
    // `out` already has its own copy.
    std::snprintf(buf, sizeof buf, ".%07llu", (unsigned long long)frac);
    out += buf;
  }
  return out;
}

bool ParseTimeSpanText(std::string_view s, TimeSpan& out) {
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  if (s.empty() || s.size() > 40) return false;
  int64_t days = 0;
  size_t colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  size_t dot = s.find('.');
  // A dot before the first colon ends the day count ("1.02:03:04"); a dot after it starts the
  // fraction ("00:00:01.5").
  if (dot != std::string_view::npos && dot < colon) {
    // An int64_t holds about 10675199.1 days of ticks, so the largest day count accepted here,
    // plus a time just under 24 hours, still fits.
    if (!ParseWhole(s.substr(0, dot), days) || days > 10675198) return false;
    s.remove_prefix(dot + 1);
  }
  // hh:mm:ss[.fffffff]
  int h, m, sec;
  // Searched again because removing the days has shifted the positions. Two colons are required,
  // so "01:30" is refused.
  size_t c1 = s.find(':');
  size_t c2 = c1 == std::string_view::npos ? c1 : s.find(':', c1 + 1);
  if (c2 == std::string_view::npos) return false;
  std::string_view hs = s.substr(0, c1), ms = s.substr(c1 + 1, c2 - c1 - 1), rest = s.substr(c2 + 1);
  std::string_view ss = rest, fs;
  size_t fd = rest.find('.');
  if (fd != std::string_view::npos) {
    ss = rest.substr(0, fd);
    fs = rest.substr(fd + 1);
    if (!Digits(fs) || fs.size() > 7) return false;
  }
  // Hours may have one digit ("1:30:00"); minutes and seconds need two.
  if (hs.size() > 2 || ms.size() != 2 || ss.size() != 2 || !ParseWhole(hs, h) || !ParseWhole(ms, m) ||
      !ParseWhole(ss, sec) || h > 23 || m > 59 || sec > 59)
    return false;
  int64_t ticks = ((days * 86400) + h * 3600 + m * 60 + sec) * 10000000;
  if (!fs.empty()) {
    std::string f(fs);
    // Padding on the right turns "5" into 5000000 ticks, half a second, so "00:01:30.5" gives
    // 900000000 + 5000000 = 905000000.
    f.resize(7, '0');
    ticks += std::stoll(f);
  }
  // The sign taken off at the start covers days, time and fraction together, so it is applied
  // last.
  out = TimeSpan(neg ? -ticks : ticks);
  return true;
}

}  // namespace game

/*
 * Decodes the text of a backend reply into a typed ServerCallback. Each public ReadReply overload
 * hands its payload type to ReadEnvelope, which parses the text, fills the common envelope and
 * passes `data` to ReadData. ReadData checks the JSON shape and calls the Read overload for the
 * record, and Read copies its members through the Field overloads. Field writes only when a value
 * fits, so a bad member costs that member and not the whole reply.
 */
#include "services/backend/ServerRecords.h"

#include <cmath>
#include <limits>

#include "platform/core/Fields.h"

namespace game::backend {

namespace {

using platform::json;

// A list reply never holds more rows than this; the rest is ignored.
constexpr size_t kMaxRows = 1000;

void Field(const json& o, const char* name, std::string& out) {
  auto it = o.find(name);
  if (it != o.end() && it->is_string()) out = it->get<std::string>();
}

void Field(const json& o, const char* name, bool& out) {
  auto it = o.find(name);
  if (it != o.end() && it->is_boolean()) out = it->get<bool>();
}

// Accepts a number in any JSON form as long as it is whole and fits: 12 and 12.0 both give 12,
// while 12.5 or 3000000000 leaves `out` alone.
void Field(const json& o, const char* name, int32_t& out) {
  auto it = o.find(name);
  if (it == o.end()) return;
  constexpr auto lo = std::numeric_limits<int32_t>::min();
  constexpr auto hi = std::numeric_limits<int32_t>::max();
  // Must come before the integer test, which is also true for unsigned values; read as int64_t, a
  // huge one could turn negative and pass the range check.
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v <= static_cast<uint64_t>(hi)) out = static_cast<int32_t>(v);
  } else if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v >= lo && v <= hi) out = static_cast<int32_t>(v);
  } else if (it->is_number_float()) {
    const double v = it->get<double>();
    if (std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi) out = static_cast<int32_t>(v);
  }
}

void Field(const json& o, const char* name, float& out) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_number()) return;
  const double v = it->get<double>();
  // Beyond float range a version would read as infinite and ask for an update forever.
  if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) out = static_cast<float>(v);
}

void Read(const json& o, TokenClass& t) {
  Field(o, "refreshToken", t.refreshToken);
  Field(o, "accessToken", t.accessToken);
  Field(o, "userId", t.userId);
  Field(o, "needsReload", t.needsReload);
}

// Lets ReadEnvelope treat a reply without a payload like the others; whatever `data` holds is
// ignored.
void Read(const json&, NoData&) {}

void Read(const json& o, ProfileClass& p) {
  Field(o, "_id", p._id);
  Field(o, "name", p.name);
  Field(o, "username", p.username);
  Field(o, "email", p.email);
  Field(o, "deviceId", p.deviceId);
}

void Read(const json& o, UpdateData& u) {
  Field(o, "_id", u._id);
  Field(o, "normalUpdateVer", u.normalUpdateVer);
  Field(o, "forceUpdateVer", u.forceUpdateVer);
}

void Read(const json& o, LeaderboardRecord& r) {
  Field(o, "rank", r.rank);
  Field(o, "username", r.username);
  Field(o, "nickname", r.nickname);
  Field(o, "score", r.score);
  Field(o, "bestUserScore", r.bestUserScore);
  Field(o, "date", r.date);
}

// For single records. The vector overload below is not a template, so it wins for lists.
template <class T>
void ReadData(const json& v, T& out) {
  if (v.is_object()) Read(v, out);
}

void ReadData(const json& v, std::vector<LeaderboardRecord>& out) {
  if (!v.is_array()) return;
  for (const json& row : v) {
    // Counts the rows kept, so skipped non-object rows do not use up the limit.
    if (out.size() >= kMaxRows) break;
    if (!row.is_object()) continue;
    // A new record per row, so a field missing in one row cannot carry over from the row before.
    LeaderboardRecord r;
    Read(row, r);
    out.push_back(std::move(r));
  }
}

template <class T>
bool ReadEnvelope(std::string_view text, ServerCallback<T>& out) {
  // The last argument turns exceptions off: malformed text gives a discarded value, tested on the
  // next line.
  const json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // Filled apart from `out`, which is replaced as a whole on success and so keeps nothing of an
  // earlier reply.
  ServerCallback<T> r;
  Field(j, "successful", r.successful);
  Field(j, "message", r.message);
  Field(j, "statusCode", r.statusCode);
  if (auto it = j.find("authData"); it != j.end() && it->is_object()) Read(*it, r.authData);
  if (auto it = j.find("data"); it != j.end()) ReadData(*it, r.data);
  out = std::move(r);
  return true;
}

}  // namespace

// The template is local to this file, so a new payload type needs its own Read and ReadReply
// overloads.
bool ReadReply(std::string_view text, ServerCallback<NoData>& out) {
  return ReadEnvelope(text, out);
}
bool ReadReply(std::string_view text, ServerCallback<ProfileClass>& out) {
  return ReadEnvelope(text, out);
}
bool ReadReply(std::string_view text, ServerCallback<UpdateData>& out) {
  return ReadEnvelope(text, out);
}
bool ReadReply(std::string_view text, ServerCallback<LeaderboardRecord>& out) {
  return ReadEnvelope(text, out);
}
bool ReadReply(std::string_view text, ServerCallback<std::vector<LeaderboardRecord>>& out) {
  return ReadEnvelope(text, out);
}

}  // namespace game::backend

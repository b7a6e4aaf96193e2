// The match message decoder on arbitrary bytes: the packet's one-string form, the event
// split, and every payload reader the client and the server use. Bad input must only ever
// be refused (logged), and what is accepted must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/match/MatchEvents.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Log.h"
#include "platform/net/UdpMessage.h"

namespace {

template <class T>
void Record(std::string_view payload) {
  T r{};
  if (!game::FromJson(payload, r)) return;
  T back{};
  if (!game::FromJson(game::ToJson(r), back) || !(back == r)) std::abort();
}

void Payload(std::string_view p) {
  using namespace game;
  Record<MultiPlayerData>(p);
  Record<MultiPlayerGameState>(p);
  Record<MultiPlayerDelay>(p);
  Record<Damage>(p);
  Record<Map>(p);
  Record<MultiPlayer::Data::MultiPlayerAction>(p);
  Record<MultiPlayer::Settings>(p);
  std::vector<MultiPlayerData> list;
  if (ParsePlayerDataList(p, list)) {
    std::vector<MultiPlayerData> back;
    if (!ParsePlayerDataList(PlayerDataListJson(list), back) || back != list) std::abort();
  }
  std::vector<int64_t> ids;
  if (ParseIdList(p, ids) && !ParseIdList(IdListJson(ids), ids)) std::abort();
  std::map<int64_t, uint32_t> delays;
  if (ParseUsersDelay(p, delays)) {
    std::map<int64_t, uint32_t> back;
    if (!ParseUsersDelay(UsersDelayJson(delays), back) || back != delays) std::abort();
  }
  int32_t i;
  int64_t l;
  uint32_t u;
  float f;
  bool b;
  ParseIntText(p, i);
  ParseInt64Text(p, l);
  ParseUIntText(p, u);
  if (ParseFloatText(p, f)) {
    float g;
    if (!ParseFloatText(FloatText(f), g) || g != f) std::abort();
  }
  ParseBoolText(p, b);
  DateTime t;
  if (ParseDateTimeText(p, t)) {
    DateTime t2;
    if (!ParseDateTimeText(DateTimeText(t), t2) || t2 != t) std::abort();
  }
  MultiPlayer::TimeSpan s;
  if (ParseTimeSpanText(p, s)) {
    MultiPlayer::TimeSpan s2;
    if (!ParseTimeSpanText(TimeSpanText(s), s2) || s2 != s) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetStderrLevel(static_cast<platform::LogLevel>(3));
    return true;
  }();
  (void)quiet;
  // As a packet.
  std::string text, why;
  if (platform::net::DecodeMessage(data, size, text, why)) {
    std::string again;
    std::string enc = platform::net::EncodeMessage(text);
    if (!platform::net::DecodeMessage(reinterpret_cast<const uint8_t*>(enc.data()), enc.size(), again, why) ||
        again != text)
      std::abort();
  } else {
    // And as a message text straight away.
    text.assign(reinterpret_cast<const char*>(data), size);
  }
  std::string_view event, payload;
  if (game::MultiPlayer::SplitMessage(text, event, payload)) Payload(payload);
  Payload(text);
  return 0;
}

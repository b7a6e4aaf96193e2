#pragma once
// The backend's reply records and their decoder. Fields are read by their exact,
// case-sensitive names; a missing field, or one of the wrong JSON type or out of range,
// keeps its default. A reply that is not a JSON object cannot be read at all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::backend {

struct TokenClass {
  std::string refreshToken;
  std::string accessToken;
  std::string userId;
  bool needsReload = false;
};

struct BaseMongodbModel {
  std::string _id;
};

// The backend's account profile (not the player database's profile).
struct ProfileClass : BaseMongodbModel {
  std::string name;
  std::string username;
  std::string email;
  std::string deviceId;
};

struct UpdateData : BaseMongodbModel {
  float normalUpdateVer = 0.f;
  float forceUpdateVer = 0.f;
};

struct LeaderboardRecord {
  int32_t rank = 0;
  std::string username;
  std::string nickname;
  int32_t score = 0;
  int32_t bestUserScore = 0;
  std::string date;
};

// A reply without `data`.
struct NoData {};

// The envelope of every reply; callers decide by `successful`.
template <class T = NoData>
struct ServerCallback {
  bool successful = false;
  std::string message;
  int32_t statusCode = 0;
  TokenClass authData;
  T data{};

  int32_t GetReqResult() const { return statusCode; }
};

// Reads `text` into `out` (left as constructed when this returns false: not a JSON object).
bool ReadReply(std::string_view text, ServerCallback<NoData>& out);
bool ReadReply(std::string_view text, ServerCallback<ProfileClass>& out);
bool ReadReply(std::string_view text, ServerCallback<UpdateData>& out);
bool ReadReply(std::string_view text, ServerCallback<LeaderboardRecord>& out);
bool ReadReply(std::string_view text, ServerCallback<std::vector<LeaderboardRecord>>& out);

}  // namespace game::backend

#pragma once
// The match protocol's event names. A message is one text: the event name, a colon and the
// payload ("e14:2", "e12:"). Who sends what:
//
//   e01 Login                    C->S our profile (MultiPlayerData)   S->C our player id
//   e02 Settings                 S->C MultiPlayer::Settings
//   e03 JoinGame                 C->S empty: asks for a match         S->C confirmation (ignored)
//   e04 UpdateMatchMakingTime    S->C seconds left (integer text)
//   e05 UpdateMatchMakingUsersData S->C players-in-room text, shown unchanged
//   e06 MatchMakingGameIsReady   S->C "True"/"False", any letter case
//   e07 GameReady                S->C Map
//   e08 ServerDateTime           S->C date-time text
//   e09 UpdatePosition           both MultiPlayerGameState
//   e10 Action                   both MultiPlayer::Data::MultiPlayerAction
//   e11 PlayerPosition           S->C JSON array of player ids in start order (ours included)
//   e12 Pong                     S->C answer to e25 (ignored)
//   e13 MultiPlayerDelay         S->C MultiPlayerDelay
//   e14 MyRank                   S->C our rank (integer text)
//   e15 GameEnd                  S->C the online race is over
//   e16 MatchMakingTimeOut       S->C matchmaking failed
//   e17 MatchMakingCanceled      S->C matchmaking cancelled (after our e22)
//   e18 GameTimeOut              S->C handled as a poor connection
//   e19 OnlineClients            S->C players online (integer text)
//   e20 Damage                   C->S damage our bike took (float text)   S->C Damage record
//   e21 MultiPlayersData         S->C JSON array of the other riders' MultiPlayerData
//   e22 CancelMatchMaking        C->S empty
//   e23 UpdateProfile            C->S our profile (MultiPlayerData)
//   e24 UpdateUserDelay          C->S average round trip, seconds (float text)
//   e25 Ping                     C->S empty
//   e26 EndRace                  C->S empty, sequenced: we crossed the finish
//   e27 Dead                     C->S empty
//   e28 FrameCallBack            S->C frame number (unsigned)   C->S the same, 7 times, unreliable
//   e29 UsersDelay               S->C JSON object: player id (decimal text) -> unsigned delay
//
// Everything goes reliable ordered except e26 (sequenced) and the e28 echoes (unreliable).
#include <string_view>

namespace game::MultiPlayer {

struct EventsKey {
  static constexpr const char* Login = "e01";
  static constexpr const char* Settings = "e02";
  static constexpr const char* JoinGame = "e03";
  static constexpr const char* UpdateMatchMakingTime = "e04";
  static constexpr const char* UpdateMatchMakingUsersData = "e05";
  static constexpr const char* MatchMakingGameIsReady = "e06";
  static constexpr const char* GameReady = "e07";
  static constexpr const char* ServerDateTime = "e08";
  static constexpr const char* UpdatePosition = "e09";
  static constexpr const char* Action = "e10";
  static constexpr const char* PlayerPosition = "e11";
  static constexpr const char* Pong = "e12";
  static constexpr const char* MultiPlayerDelay = "e13";
  static constexpr const char* MyRank = "e14";
  static constexpr const char* GameEnd = "e15";
  static constexpr const char* MatchMakingTimeOut = "e16";
  static constexpr const char* MatchMakingCanceled = "e17";
  static constexpr const char* GameTimeOut = "e18";
  static constexpr const char* OnlineClients = "e19";
  static constexpr const char* Damage = "e20";
  static constexpr const char* MultiPlayersData = "e21";
  static constexpr const char* CancelMatchMaking = "e22";
  static constexpr const char* UpdateProfile = "e23";
  static constexpr const char* UpdateUserDelay = "e24";
  static constexpr const char* Ping = "e25";
  static constexpr const char* EndRace = "e26";
  static constexpr const char* Dead = "e27";
  static constexpr const char* FrameCallBack = "e28";
  static constexpr const char* UsersDelay = "e29";

  // "e01" to "e29".
  static bool IsKnown(std::string_view name);
};

// A message split into its event name and payload. False for a text without a colon or
// with an unknown event name (the payload may hold colons of its own: only the first one
// separates).
bool SplitMessage(std::string_view message, std::string_view& eventName, std::string_view& payload);

}  // namespace game::MultiPlayer

/*
 * Moves messages from UDPClient's receive queue to the handlers in its Actions table. Enqueue
 * bounds the queue as messages arrive; the CheckEvents routine waits for the connection, then
 * calls DispatchQueued at each frame's end, which picks a batch and gives each message to
 * Dispatch. Init must run before a connection attempt, because it sets the endpoint that UDPClient
 * connects to. The state is static, so the handlers, the queue and the server override do not
 * depend on one component instance.
 */
#include "multiplayer/transport/ClientListener.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <vector>

#include "multiplayer/match/MatchEvents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

NL_REGISTER_COMPONENT(game::ClientListener, "ClientListener");

namespace game {

using platform::Log;
using platform::LogLevel;
using platform::LogLine;
using Status = UDPClient::ConnectingStatus;

void ClientListener::Awake() {
  platform::DontDestroyOnLoad(gameObject());
}

void ClientListener::Init() {
  UDPClient::ServerIp = overrideSet_ ? overrideHost_ : ip;
  UDPClient::Port = overrideSet_ ? overridePort_ : port;
  // Stopped before the new one starts: two live routines would both drain the queue and so double
  // the per-frame limits.
  if (auto* e = platform::Engine::Current()) e->StopRoutine(checkEvents_);
  checkEvents_ = StartCoroutine(CheckEvents());
}

bool ClientListener::On(const std::string& eventName, UDPClient::Handler action, bool removable) {
  std::string key = eventName + ":";
  auto it = UDPClient::Actions.find(key);
  if (it != UDPClient::Actions.end()) {
    it->second = std::move(action);
    UDPClient::ActionsType[key] = removable;
    return true;
  }
  // Dispatch cuts a message at its first colon, so a name such as "a:b" would be stored as "a:b:"
  // and never be found.
  if (eventName.find(':') != std::string::npos) {
    LogLine(LogLevel::Error, "ClientListener.On: '", eventName, "' is not valid event name");
    return false;
  }
  UDPClient::Actions.emplace(key, std::move(action));
  UDPClient::ActionsType[key] = removable;
  return true;
}

// Both maps share their keys. The handler goes first, while the iterator still holds the key;
// erasing from ActionsType then yields the next valid iterator.
void ClientListener::Clear() {
  for (auto it = UDPClient::ActionsType.begin(); it != UDPClient::ActionsType.end();) {
    if (it->second) {
      UDPClient::Actions.erase(it->first);
      it = UDPClient::ActionsType.erase(it);
    } else {
      ++it;
    }
  }
}

// For "e10:5:7" the key is "e10:" and the payload "5:7"; later colons belong to the payload.
bool ClientListener::Dispatch(const std::string& message) {
  // Every key is an event name and a colon, and names hold no colon: the key a message
  // begins with runs to its first colon, so at most one key matches.
  size_t colon = message.find(':');
  if (colon == std::string::npos) return false;
  auto it = UDPClient::Actions.find(message.substr(0, colon + 1));
  if (it == UDPClient::Actions.end()) return false;
  // A copy: the handler may register or remove handlers, its own included.
  UDPClient::Handler handler = it->second;
  // Stays false when the handler is empty, refuses the payload or throws. An exception ends here,
  // so the rest of the batch is still dispatched.
  bool ok = false;
  try {
    ok = handler && handler(message.substr(colon + 1));
  } catch (const std::exception& e) {
    LogLine(LogLevel::Error, "ClientListener: handler failed (", e.what(), ")");
  } catch (...) {
  }
  if (!ok) LogLine(LogLevel::Error, "ClientListener: message dropped: ", message);
  return ok;
}

platform::Routine ClientListener::CheckEvents() {
  while (UDPClient::ConnectingStat == Status::Noun || UDPClient::ConnectingStat == Status::Disconnected)
    co_await platform::NextFrame();
  if (!SuccessInvoke) {
    // Static and set before the call, so a routine started by a later reconnect does not invoke
    // the hook again.
    SuccessInvoke = true;
    if (UDPClient::ConnectResult) UDPClient::ConnectResult(Status::Connected);
  }
  while (true) {
    // UDPClient leaves the status at Connected after a drop until its reconnect check acts, so
    // messages already queued are still handed out meanwhile.
    if (UDPClient::ConnectingStat != Status::Connected) {
      if (UDPClient::Disconnected) UDPClient::Disconnected();
      co_return;
    }
    co_await platform::WaitForEndOfFrame();
    DispatchQueued();
  }
}

bool ClientListener::IsRiderTraffic(std::string_view message) {
  using K = MultiPlayer::EventsKey;
  // Without a colon the whole message counts as the name. Names are compared whole, so "e1" does
  // not pass for "e10".
  const std::string_view name = message.substr(0, message.find(':'));
  for (const char* key :
       {K::UpdatePosition, K::Action, K::MultiPlayerDelay, K::Damage, K::FrameCallBack, K::UsersDelay})
    if (name == key) return true;
  return false;
}

bool ClientListener::StartsLongWork(std::string_view message) {
  using K = MultiPlayer::EventsKey;
  const std::string_view name = message.substr(0, message.find(':'));
  return name == K::MultiPlayersData || name == K::PlayerPosition || name == K::GameReady;
}

void ClientListener::Enqueue(std::string message) {
  auto& queue = UDPClient::TasksResult;
  queue.push_back(std::move(message));
  // One message in, at most one out: the 2049th pushes out the oldest rider message and the size
  // returns to 2048.
  if (queue.size() <= kMaxQueued) return;
  auto oldest =
      std::find_if(queue.begin(), queue.end(), [](const std::string& m) { return IsRiderTraffic(m); });
  if (oldest == queue.end()) oldest = queue.begin();  // nothing but control messages: a flood
  if (!droppingWarned_) {
    droppingWarned_ = true;
    LogLine(LogLevel::Warning, "ClientListener: more than ", kMaxQueued,
            " messages waiting; the oldest rider messages are dropped");
  }
  queue.erase(oldest);
}

void ClientListener::DispatchQueued() {
  auto& queue = UDPClient::TasksResult;
  if (queue.empty()) return;
  // Taken out of the queue before any handler runs: a handler may itself look at it. The
  // control messages first, in their order; the start of a match (riders, start order, the
  // race) is long work each, so one of those a frame, with the connection serviced between
  // them, and the control messages after it wait at the head. Then the rider traffic.
  std::vector<std::string> control, riders;
  bool heavyTaken = false;
  for (auto it = queue.begin(); it != queue.end();) {
    const bool rider = IsRiderTraffic(*it);
    // The two kinds have separate limits: a full rider budget does not hold back control messages,
    // and a heavy control message does not hold back riders. What is skipped keeps its arrival
    // order.
    if (rider ? riders.size() >= kRiderTrafficPerFrame : heavyTaken) {
      ++it;
      continue;
    }
    // A control message gets here only while the flag is false, so this cannot clear it. With
    // login, start, rank queued, login and start go now and rank waits.
    if (!rider) heavyTaken = StartsLongWork(*it);
    (rider ? riders : control).push_back(std::move(*it));
    it = queue.erase(it);
  }
  for (const std::string& message : control) Dispatch(message);
  for (const std::string& message : riders) Dispatch(message);
  // Re-arms the overflow warning only below 1024 waiting messages, so a queue hovering at its
  // bound does not log again and again.
  if (queue.size() < kMaxQueued / 2) droppingWarned_ = false;
}

// Takes effect at the next Init; a connection already made keeps its endpoint.
void ClientListener::SetServerOverride(const std::string& host, int port) {
  overrideSet_ = true;
  overrideHost_ = host;
  overridePort_ = port;
}

void ClientListener::ClearServerOverride() {
  overrideSet_ = false;
  overrideHost_.clear();
  overridePort_ = 0;
}

bool ClientListener::HasServerOverride() {
  return overrideSet_;
}

// Looks for the last colon and then refuses another before it, so a host containing colons fails.
// The outputs are written only on success.
bool ClientListener::ParseHostPort(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string h = text.substr(0, colon);
  if (h.find(':') != std::string::npos) return false;
  int p = 0;
  const char* b = text.data() + colon + 1;
  const char* e = text.data() + text.size();
  auto r = std::from_chars(b, e, p);
  // The number must reach the end of the text: "host:9050x" stops early and fails, as do "host:0"
  // and "host:70000".
  if (r.ec != std::errc() || r.ptr != e || p < 1 || p > 65535) return false;
  host = h;
  port = p;
  return true;
}

// Leaves the handler table and the queue alone; those belong to UDPClient::ResetState.
void ClientListener::ResetState() {
  if (auto* e = platform::Engine::Current()) e->StopRoutine(checkEvents_);
  checkEvents_ = {};
  SuccessInvoke = false;
  droppingWarned_ = false;
  ClearServerOverride();
}

}  // namespace game

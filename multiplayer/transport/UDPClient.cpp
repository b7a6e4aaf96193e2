#include "multiplayer/transport/UDPClient.h"

#include <cstdlib>

#include "foundation/boot/Logger.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/transport/ClientListener.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

NL_REGISTER_COMPONENT(game::UDPClient, "UDPClient");

namespace game {

using platform::Log;
using platform::LogLevel;
using platform::LogLine;
namespace net = platform::net;

std::string UDPClient::KeyFromEnvironment() {
  const char* k = std::getenv("NITROLANE_MATCH_KEY");
  return k && *k ? std::string(k) : std::string(kDefaultKey);
}

void UDPClient::InitServer() {
  if (ConnectingStat != ConnectingStatus::Noun) return;
  ConnectingStat = ConnectingStatus::Disconnected;
  ConnectToServer();
}

void UDPClient::ConnectToServer() {
  // 1. the listener: up, down and received.
  net::UdpClientConnection::Events listener;
  listener.connected = &UDPClient::OnConnected;
  listener.disconnected = &UDPClient::OnDisconnected;
  listener.received = &UDPClient::OnReceived;

  // 2. the dispatcher takes the endpoint and starts its routine.
  if (auto* cl = platform::FindObjectOfType<ClientListener>())
    cl->Init();
  else
    Log::Warning("UDPClient: no ClientListener in the scene; messages will wait in the queue");

  // 3. a new transport replaces the old one, which is stopped.
  transport_.reset();
  transport_ = std::make_unique<net::UdpClientConnection>(std::move(listener));

  // 4. connect with the key. An attempt that cannot even start counts as a failed one, so
  // the reconnect check tries again.
  if (!transport_->Start() || !transport_->Connect(ServerIp, Port, Key))
    OnDisconnected(net::DisconnectReason::ConnectionFailed);
}

void UDPClient::OnConnected(const std::string& address, int port) {
  ConnectingStat = ConnectingStatus::Connected;
  LogLine(LogLevel::Info, "Connected to server: ", address, " / ", port);
  if (UDPServerController* match = UDPServerController::instance.get()) match->Login();
}

void UDPClient::OnDisconnected(net::DisconnectReason reason) {
  UDPServerController::LoginToServer = false;
  if (Manager* m = Manager::Instance()) {
    if (m->gameMode == Manager::GameType::Multiplayer ||
        m->gameMode == Manager::GameType::MultiplayerMatchMaking)
      if (UDPServerController* match = UDPServerController::instance.get()) match->PoorConnection();
  }
  LogLine(LogLevel::Info, "NetListener_PeerDisconnectedEvent ", net::ReasonText(reason));
  // The status stays as it is until the next reconnect check acts.
  performReconnect = true;
}

void UDPClient::OnReceived(std::string text) {
  ClientListener::Enqueue(std::move(text));
}

void UDPClient::Send(const std::string& eventName, const std::string& eventMessage, DeliveryMethod delivery) {
  // Nothing is queued or retried here: while the connection is down a message is lost, as
  // over any unreliable link; the drop itself was logged.
  if (!transport_ || !transport_->connected()) return;
  transport_->Send(eventName + ":" + eventMessage, delivery);
}

bool UDPClient::TransportConnected() {
  return transport_ && transport_->connected();
}

void UDPClient::Reconnect() {
  Logger::Log("Retrying");
  performReconnect = false;
  ConnectingStat = ConnectingStatus::Noun;
  InitServer();
}

void UDPClient::ResetState() {
  transport_.reset();
  Key = KeyFromEnvironment();
  ServerIp = "127.0.0.1";
  Port = 9050;
  ConnectingStat = ConnectingStatus::Noun;
  performReconnect = false;
  Actions.clear();
  ActionsType.clear();
  TasksResult.clear();
  ConnectResult = nullptr;
  Disconnected = nullptr;
}

void UDPClient::Awake() {
  // The poll system must exist before the first attempt, even when the transport is made
  // later by another scene's code.
  if (auto* e = platform::Engine::Current()) net::UdpPollSystem::Install(*e);
}

void UDPClient::Start() {
  StartCoroutine(IeCheckForReconnect());
}

platform::Routine UDPClient::IeCheckForReconnect() {
  while (true) {
    co_await platform::WaitForSeconds(10.f);
    if (performReconnect) Reconnect();
  }
}

void UDPClient::OnApplicationQuit() {
  if (transport_) transport_->DisconnectAll();
}

void UDPClient::OnDestroy() {}

}  // namespace game

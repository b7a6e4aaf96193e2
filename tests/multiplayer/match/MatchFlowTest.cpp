// The match controller over real UDP against the test match server: login, reconnect,
// the connection check, matchmaking to a start, mirroring, damage and the poor connection.
#include <algorithm>

#include "MatchFixture.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/world/Health.h"
#include "support/NetPump.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/MainMenuPage.h"
#include "ui/menus/PauseGamePopUp.h"

namespace game::fixture {
namespace {

using platform::LogCapture;

class MatchFlowTest : public MatchFixture {};

TEST_F(MatchFlowTest, LogsInWhenTheConnectionComesUpAndAgainAfterADropTenSecondsLater) {
  Start();
  WaitLogin();
  const int64_t first = UDPServerController::PlayerId;
  EXPECT_NE(first, 0);
  EXPECT_EQ(server->Count(EventsKey::Login), 1);
  // The record as sent: no id and never a bot.
  auto login = std::find_if(server->inbox().begin(), server->inbox().end(),
                            [](const auto& m) { return m.event == EventsKey::Login; });
  ASSERT_NE(login, server->inbox().end());
  MultiPlayerData sent;
  ASSERT_TRUE(FromJson(login->payload, sent));
  EXPECT_EQ(sent.Id, 0);
  EXPECT_FALSE(sent.IsBot);
  // No nickname in the Persian edition: a number and the ready-shaped guest label.
  const std::string label = " \uFEE5\uFE8E\uFEE4\uFEEC\uFBFF\uFEE3 \uFEE6\uFB91\uFBFE\uFEAF\uFE8E\uFE91 ";
  ASSERT_GT(sent.Name.size(), label.size());
  EXPECT_EQ(sent.Name.substr(sent.Name.size() - label.size()), label);
  EXPECT_EQ(sent.Name.find_first_not_of("0123456789"), 4u) << sent.Name;

  server->Kick(first);
  ASSERT_TRUE(RunUntil([] { return !UDPServerController::LoginToServer; }));
  const double dropped = platform::Time::timeAsDouble();
  EXPECT_EQ(UDPClient::ConnectingStat, UDPClient::ConnectingStatus::Connected);  // until the check
  ASSERT_TRUE(RunUntil([] { return UDPServerController::LoginToServer; }, 60 * 12));
  EXPECT_LE(platform::Time::timeAsDouble() - dropped, 10.5);
  EXPECT_NE(UDPServerController::PlayerId, first);
  EXPECT_EQ(server->Count(EventsKey::Login), 2);
}

TEST_F(MatchFlowTest, TheConnectionCheckPingsThenJoinsAndTheSeriesStops) {
  matchserver::MatchServerOptions o;
  o.pingCount = 3;
  o.maxAcceptablePing = 0.5f;
  o.matchMakingSeconds = 100;
  Start(o);
  WaitLogin();
  JoinFromMenu();
  EXPECT_TRUE(match->checkingNetState);
  // The HUD's connection-check text stands while the pings go.
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->multiplayer.textCheckConnection);
  EXPECT_TRUE(hud->multiplayer.textCheckConnection->gameObject()->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return server->Count(EventsKey::JoinGame) == 1; }));
  // Passed: the waiting-room timer replaces it.
  EXPECT_FALSE(hud->multiplayer.textCheckConnection->gameObject()->activeSelf());
  EXPECT_TRUE(hud->multiplayer.TimerStarted);
  ASSERT_TRUE(hud->multiplayer.textTimer);
  EXPECT_TRUE(hud->multiplayer.textTimer->gameObject()->activeSelf());
  EXPECT_EQ(server->Count(EventsKey::Ping), 3);
  EXPECT_EQ(server->Count(EventsKey::UpdateUserDelay), 1);
  EXPECT_FALSE(match->checkingNetState);
  EXPECT_TRUE(match->netIsStable);
  EXPECT_EQ(match->pingHistory.size(), 3u);
  EXPECT_GE(UDPServerController::MultiplayerDelay, 0.f);
  EXPECT_LE(UDPServerController::MultiplayerDelay, 0.5f);
  // Once the check has acted no ping goes out, so no late time-out (4 s of real time) can end
  // anything.
  testsupport::PumpUntil(
      *engine, [] { return false; }, 5.0);
  engine->RunFor(3.0);  // and the dialogs' own seconds of game time, however slow the frames
  EXPECT_EQ(server->Count(EventsKey::Ping), 3);
  EXPECT_FALSE(match->PingSeriesRunning());
  EXPECT_EQ(Dialogs("PoorConnection"), 0);
  EXPECT_TRUE(server->InRoom(UDPServerController::PlayerId));
  // The server's join answer brought the two timed messages, one after the other.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(Dialogs("CheckConnection"), 1);
  EXPECT_TRUE(testsupport::ShowsMessage(dialogs[1], UIHelper::TextOf("LookingForOnlinePlayer")));
  EXPECT_FALSE(PopUp::IsShowing()) << "both closed by their timers";
  // The waiting room counts down from the server's 100 s.
  const std::string shown = hud->multiplayer.textTimer->text();
  const size_t digit = shown.find_first_of("0123456789");
  ASSERT_NE(digit, std::string::npos) << shown;
  const int left = std::stoi(shown.substr(digit));
  EXPECT_GT(left, 0) << shown;
  EXPECT_LT(left, 100) << shown;
}

TEST_F(MatchFlowTest, AnUnansweredPingInMatchmakingIsAPoorConnectionWithOneDialogAndNoFurtherPing) {
  Start();
  WaitLogin();
  server->DropEvents({EventsKey::Ping});
  JoinFromMenu();
  LogCapture log;
  // The pong's time-out is 4 s of real time, however fast the frames go.
  ASSERT_TRUE(testsupport::PumpUntil(
      *engine, [&] { return !dialogs.empty(); }, 8.0));
  EXPECT_TRUE(log.Contains("Poor connection"));
  EXPECT_EQ(Dialogs("PoorConnection"), 1);
  // The pause pop-up's exit: back in the menu and in the menu's game mode.
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  ASSERT_NE(UIManager::Instance(), nullptr);
  EXPECT_TRUE(UIManager::Instance()->isShowingMenu);
  ASSERT_NO_FATAL_FAILURE(PressOk());
  const int pings = server->Count(EventsKey::Ping);
  testsupport::PumpUntil(
      *engine, [] { return false; }, 5.0);
  EXPECT_EQ(server->Count(EventsKey::Ping), pings) << "the final check sends no ping";
  EXPECT_EQ(dialogs.size(), 1u) << "no second dialog";
  EXPECT_EQ(server->Count(EventsKey::JoinGame), 0);
}

TEST_F(MatchFlowTest, APingTimeOutOutsideAMatchEndsOnlyTheSeries) {
  Start();
  WaitLogin();
  server->DropEvents({EventsKey::Ping});
  JoinFromMenu();
  manager->gameMode = Manager::GameType::TimeTrial;  // the player is back in the menu's mode
  ASSERT_TRUE(testsupport::PumpUntil(
      *engine, [&] { return !match->PingSeriesRunning(); }, 8.0));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_FALSE(match->PingSeriesRunning());
}

TEST_F(MatchFlowTest, BackingOutOfTheCheckStopsItAndNoLaterMessageOpensARace) {
  matchserver::MatchServerOptions o;
  o.pingCount = 5;
  Start(o);
  WaitLogin();
  JoinFromMenu();
  match->CancelChekingConnection();
  // Back to the menu without a dialog.
  EXPECT_FALSE(PopUp::IsShowing());
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  ASSERT_NE(UIManager::Instance(), nullptr);
  EXPECT_TRUE(UIManager::Instance()->isShowingMenu);
  EXPECT_FALSE(HUDPage::Cached()->multiplayer.ChekingConnectionStarted);
  EXPECT_FALSE(match->checkingNetState);
  engine->RunFor(6.0);
  EXPECT_EQ(server->Count(EventsKey::JoinGame), 0);
  EXPECT_EQ(server->Count(EventsKey::UpdateUserDelay), 0);
  EXPECT_LE(server->Count(EventsKey::Ping), 1);
  // A stray match start from the server finds no handler.
  Map map;
  map.MultiplayerSeed = 7;
  server->SendTo(UDPServerController::PlayerId, EventsKey::GameReady, ToJson(map));
  engine->RunFrames(10);
  EXPECT_FALSE(manager->MultiPlayerGame);
  EXPECT_NE(manager->gameMode, Manager::GameType::Multiplayer);
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(MatchFlowTest, TheRoomsWordsReachTheMenuAndTheHudAndATimedOutRoomShowsTheFailText) {
  matchserver::MatchServerOptions o;
  o.roomSize = 2;
  o.matchMakingSeconds = 3;
  o.botWhenAlone = false;
  Start(o);
  MainMenuPage* menu = MainMenuPage::Instance();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->textClientsCount);
  auto countShown = [&](int n) {
    return menu->textClientsCount->text().find(std::to_string(n)) != std::string::npos;
  };
  WaitLogin();
  ASSERT_TRUE(RunUntil([&] { return countShown(1); }, 60)) << menu->textClientsCount->text();
  auto bob = Rider("Bob");  // online, not in the room
  ASSERT_TRUE(RunUntil([&] { return countShown(2); }, 60)) << menu->textClientsCount->text();

  menu->Show();
  JoinFromMenu();
  EXPECT_FALSE(menu->show) << "the join hides the main menu";
  ASSERT_TRUE(RunUntil([&] { return server->Count(EventsKey::JoinGame) == 1; }));
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr);
  HUDPage::Multiplayer& room = hud->multiplayer;
  // The seconds left, the players in the room ("1/2", shown unchanged) and not ready yet.
  ASSERT_TRUE(RunUntil([&] { return room.textUsersInRoomMatchMaking->text() == "1/2"; }, 30))
      << room.textUsersInRoomMatchMaking->text();
  EXPECT_TRUE(room.TimerStarted);
  EXPECT_TRUE(room.textTimer->gameObject()->activeSelf());
  EXPECT_EQ(room.textTimer->color(), platform::Color(0.f, 1.f, 0.f, 1.f)) << "the server's time is green";
  EXPECT_FALSE(room.textGameReady->gameObject()->activeSelf());
  server->SendTo(UDPServerController::PlayerId, EventsKey::MatchMakingGameIsReady, "True");
  ASSERT_TRUE(RunUntil([&] { return room.textGameReady->gameObject()->activeSelf(); }, 10));

  // Nobody else joins: the wait runs out and the fail text stands over the menu.
  ASSERT_TRUE(RunUntil([&] { return Dialogs("FailMatchMaking") == 1; }, 60 * 5));
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  EXPECT_TRUE(UIManager::Instance()->isShowingMenu);
  EXPECT_FALSE(room.TimerStarted) << "the room's texts are gone";
}

TEST_F(MatchFlowTest, MatchmakingStartsTheRaceWithTheSeedAndMirrorsTheOtherRider) {
  matchserver::MatchServerOptions o;
  o.roomSize = 2;
  o.seed = 4242;
  o.location = 1;
  o.reward = 300;
  Start(o);
  WaitLogin();
  auto bob = Rider("Bob");
  bob->Send(EventsKey::JoinGame, "");
  JoinFromMenu();
  ASSERT_TRUE(RunUntil([&] { return manager->MultiPlayerGame.get() != nullptr; }, 60 * 20));
  EXPECT_EQ(UDPServerController::MapData.MultiplayerSeed, 4242);
  EXPECT_EQ(UDPServerController::MapData.Reward, 300);
  EXPECT_EQ(manager->gameMode, Manager::GameType::Multiplayer);
  EXPECT_FALSE(manager->isBot);
  ASSERT_EQ(registry->PlayerControllers.size(), 1u);
  MultiplayerPlayersController* mirror = registry->Find(bob->playerId);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->UserData.Name, "Bob");
  EXPECT_EQ(mirror->PStatus, PlayerStatus::Network);
  ASSERT_NE(mirror->playerManagerServer.get(), nullptr);
  EXPECT_TRUE(mirror->playerManagerServer->isMirror());
  EXPECT_EQ(PlayerManager::Instance(), manager->player.get())
      << "the mirror never takes the local bike's place";
  EXPECT_TRUE(UDPServerController::PlayersReady);
  EXPECT_EQ(registry->PlayerOrdered.size(), 2u);

  // The start waits 3 s of real time, counts down 3 s and then the race clock runs.
  EXPECT_FALSE(Manager::MultiPlayerGameReady);
  ASSERT_TRUE(RunUntil([] { return Manager::MultiPlayerGameReady; }, 60 * 8));
  EXPECT_EQ(countdowns, 1);

  // The local state goes out 20 times a second.
  const int before = server->Count(EventsKey::UpdatePosition, UDPServerController::PlayerId);
  engine->RunFor(1.0);
  const int sent = server->Count(EventsKey::UpdatePosition, UDPServerController::PlayerId) - before;
  EXPECT_GE(sent, 18);
  EXPECT_LE(sent, 21);
  EXPECT_GT(bob->Count(EventsKey::UpdatePosition), 0) << "relayed to the other rider";

  // Bob's state reaches his mirror within a few frames.
  MultiPlayerGameState s;
  s.Id = bob->playerId;
  s.Distance = 40.f;
  s.XPosition = 2.5f;
  s.GameSpeed = 90.f;
  s.Time = 1.f;
  bob->Send(EventsKey::UpdatePosition, ToJson(s));
  PlayerControllerSmooth* steering = mirror->PlayerControllerSmooth.get();
  ASSERT_NE(steering, nullptr);
  ASSERT_TRUE(RunUntil([&] { return steering->zOffset == 40.f; }, 10));
  EXPECT_FLOAT_EQ(steering->xPosition, 2.5f);
  EXPECT_FLOAT_EQ(steering->MultiPlayerSpeed, 90.f);
  EXPECT_FLOAT_EQ(mirror->playerManagerServer->gameSpeed, 90.f);

  // Bob's nitro and shield show on his mirror; a hit animation changes nothing.
  MultiPlayer::Data::MultiPlayerAction act{bob->playerId, MultiPlayer::Data::Act::Nitro};
  bob->Send(EventsKey::Action, ToJson(act));
  ASSERT_TRUE(RunUntil([&] { return mirror->playerManagerServer->nitroState; }, 10));
  act.Action = MultiPlayer::Data::Act::Shield;
  bob->Send(EventsKey::Action, ToJson(act));
  ASSERT_TRUE(RunUntil([&] { return mirror->playerManagerServer->shieldState; }, 10));

  // Damage both ways: the local bike's damage goes to the server, Bob's reaches his mirror.
  Health* own = manager->player->GetComponent<Health>();
  ASSERT_NE(own, nullptr);
  own->Damage(12.5f, false);
  ASSERT_TRUE(
      RunUntil([&] { return server->Count(EventsKey::Damage, UDPServerController::PlayerId) == 1; }, 10));
  ASSERT_TRUE(RunUntil([&] { return bob->Count(EventsKey::Damage) == 1; }, 10));
  EXPECT_EQ(bob->Last(EventsKey::Damage), ToJson(Damage{UDPServerController::PlayerId, 12.5f}));
  Health* his = mirror->health.get();
  ASSERT_NE(his, nullptr);
  const float full = his->health;
  bob->Send(EventsKey::Damage, "30");
  ASSERT_TRUE(RunUntil([&] { return his->health < full; }, 10));
  EXPECT_FLOAT_EQ(his->health, full - 30.f);
  EXPECT_EQ(server->Count(EventsKey::Damage, UDPServerController::PlayerId), 1)
      << "a mirror's damage is not sent back";

  // Bob's strike on this device's bike: applied here, never to Bob's mirror.
  const float hp = manager->player->playerHealth;
  bob->Send(EventsKey::Damage, ToJson(Damage{UDPServerController::PlayerId, 20.f}));
  ASSERT_TRUE(RunUntil([&] { return manager->player->playerHealth < hp; }, 10));
  EXPECT_FLOAT_EQ(his->health, full - 30.f);

  // The local nitro is sent as an action.
  manager->player->NitroProcces(0, 0);
  ASSERT_TRUE(
      RunUntil([&] { return server->Count(EventsKey::Action, UDPServerController::PlayerId) >= 1; }, 10));
}

TEST_F(MatchFlowTest, ALoneRiderRacesTheBotWhenTheServerPairsThemAndTheStartRunsOnce) {
  StartAloneWithBot();
  JoinFromMenu();
  ASSERT_TRUE(RunUntil([&] { return manager->RaceGame.get() != nullptr; }, 60 * 10));
  EXPECT_TRUE(manager->isBot);
  EXPECT_FALSE(manager->MultiPlayerGame);
  EXPECT_TRUE(registry->FirstIsBot());
  ASSERT_TRUE(RunUntil([] { return Manager::MultiPlayerGameReady; }, 60 * 8));
  EXPECT_EQ(countdowns, 1) << "one start routine";
  EXPECT_EQ(manager->RaceGame->raceCurrentEnemies.size(), 1u);
}

TEST_F(MatchFlowTest, AGameTimeOutDuringTheRaceEndsItAsAPoorConnection) {
  auto bob = RaceWithBob();
  ASSERT_FALSE(HasFailure());
  platform::Ref<GameMultiplayerGroup> race(manager->MultiPlayerGame.get());
  dialogs.clear();
  server->SendTo(UDPServerController::PlayerId, EventsKey::GameTimeOut, "");
  ASSERT_TRUE(RunUntil([&] { return !dialogs.empty(); }, 10));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(Dialogs("PoorConnection"), 1);
  EXPECT_FALSE(manager->gameStart);
  EXPECT_TRUE(!race || race->GameEnd);
  EXPECT_FALSE(match->netIsStable);
  // The pause pop-up's exit took the race down and the menu up.
  engine->RunFrames(1);
  EXPECT_FALSE(race);
  EXPECT_FALSE(manager->MultiPlayerGame);
  EXPECT_TRUE(UIManager::Instance()->isShowingMenu);
  ASSERT_NO_FATAL_FAILURE(PressOk());
  const int pings = server->Count(EventsKey::Ping);
  engine->RunFor(6.0);
  EXPECT_EQ(server->Count(EventsKey::Ping), pings);
  EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(MatchFlowTest, BadMessagesAreLoggedAndChangeNothing) {
  Start();
  WaitLogin();
  JoinFromMenu();
  LogCapture log;
  for (const char* bad : {"e28:-1", "e28:abc", "e21:null", "e09:{\"Id\":999}", "e20:{\"UI\":999,\"DV\":1}"}) {
    std::string_view e, p;
    ASSERT_TRUE(MultiPlayer::SplitMessage(bad, e, p));
    server->SendTo(UDPServerController::PlayerId, e, p);
  }
  engine->RunFrames(20);
  EXPECT_TRUE(registry->PlayerControllers.empty());
  EXPECT_EQ(registry->lastFrameCallBackProccessed, 0u);
}

TEST_F(MatchFlowTest, ARepeatedMatchStartDuringTheRaceIsRefusedAndTheRaceGoesOn) {
  auto bob = RaceWithBob();
  ASSERT_FALSE(HasFailure());
  platform::Ref<GameMultiplayerGroup> race(manager->MultiPlayerGame.get());
  const Map first = UDPServerController::MapData;
  Map again = first;
  again.MultiplayerSeed += 1;
  LogCapture log;
  server->SendTo(UDPServerController::PlayerId, EventsKey::GameReady, ToJson(again));
  engine->RunFrames(30);
  EXPECT_TRUE(log.Contains("e07 in a race ignored", platform::LogLevel::Warning));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  ASSERT_TRUE(race);
  EXPECT_EQ(manager->MultiPlayerGame.get(), race.get());
  EXPECT_EQ(UDPServerController::MapData, first);
  EXPECT_TRUE(manager->gameStart);
  EXPECT_EQ(countdowns, 1);
}

TEST_F(MatchFlowTest, ValuesARaceCannotHoldAreRefusedWithAWarning) {
  matchserver::MatchServerOptions o;
  o.roomSize = 2;
  o.matchMakingSeconds = 300;
  Start(o);
  WaitLogin();
  JoinFromMenu();
  ASSERT_TRUE(RunUntil([&] { return server->InRoom(UDPServerController::PlayerId); }));
  const int64_t me = UDPServerController::PlayerId;
  struct Case {
    const char* event;
    std::string payload;
    const char* warning;
  };
  auto map = [](int location, int difficulty, int reward) {
    Map m;
    m.LocationIndex = location;
    m.Difficulty = difficulty;
    m.Reward = reward;
    return ToJson(m);
  };
  // In the waiting room.
  const Case waiting[] = {
      {EventsKey::GameReady, map(0, 2000000000, 500), "difficulty 2000000000 is outside 0..200"},
      {EventsKey::GameReady, map(0, -1, 500), "difficulty -1 is outside"},
      {EventsKey::GameReady, map(7, 10, 500), "location 7 is outside 0..3"},
      {EventsKey::GameReady, map(0, 10, -5), "reward -5 is outside"},
      {EventsKey::PlayerPosition, "[1,2,3,4,5,6,7,8,9]", "a start order of 9 riders"},
      {EventsKey::PlayerPosition, "[5,5]", "names player 5 twice"},
      {EventsKey::PlayerPosition, "[0]", "player id 0 is outside"},
      {EventsKey::UpdateMatchMakingTime, "-3", "seconds -3 is outside"},
      {EventsKey::UpdateMatchMakingTime, "100000000", "seconds 100000000 is outside"},
      {EventsKey::OnlineClients, "-1", "players online -1 is outside"},
  };
  // Each refused with its warning, and no error.
  auto refused = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.event) + ":" + c.payload);
    LogCapture log;
    server->SendTo(me, c.event, c.payload);
    engine->RunFrames(5);
    EXPECT_TRUE(log.Contains(c.warning, platform::LogLevel::Warning));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  };
  for (const Case& c : waiting) {
    refused(c);
    EXPECT_FALSE(manager->MultiPlayerGame);
    EXPECT_FALSE(manager->RaceGame);
    EXPECT_EQ(match->stage, UDPServerController::MatchStage::Waiting);
  }
  EXPECT_TRUE(registry->PlayerOrdered.empty());

  // In a race against one rider: ranks past the last, hits and states beyond any bike.
  auto bob = Rider("Bob");
  bob->Send(EventsKey::JoinGame, "");
  ASSERT_TRUE(RunUntil([] { return Manager::MultiPlayerGameReady; }, 60 * 20));
  GameMultiplayerGroup* race = manager->MultiPlayerGame.get();
  ASSERT_NE(race, nullptr);
  const Case racing[] = {
      {EventsKey::MyRank, "2", "rank 2 is outside 0..1"},
      {EventsKey::MyRank, "-1", "rank -1 is outside 0..1"},
      {EventsKey::Damage, ToJson(Damage{me, 1e30f}), "damage"},
      {EventsKey::Damage, ToJson(Damage{me, -50.f}), "damage -50 is outside"},
      {EventsKey::UpdatePosition, ToJson(MultiPlayerGameState{bob->playerId, 10.f, 0.f, 1e9f, 1.f}), "speed"},
      {EventsKey::UpdatePosition, ToJson(MultiPlayerGameState{bob->playerId, 10.f, 0.f, 90.f, -4.f}),
       "race time"},
  };
  const float health = manager->player->GetComponent<Health>()->health;
  for (const Case& c : racing) refused(c);
  EXPECT_FALSE(race->serverRanked);
  EXPECT_EQ(manager->player->GetComponent<Health>()->health, health);
}

TEST_F(MatchFlowTest, TheWaitingRoomShowsTheCheckTheTimerAndTheRoomAndTheBackKeyLeavesIt) {
  matchserver::MatchServerOptions o;
  o.roomSize = 3;
  o.matchMakingSeconds = 100;
  Start(o);
  WaitLogin();
  TapOnline();
  HUDPage* hud = HUDPage::Cached();
  CameraController* cam = CameraController::Instance();
  ASSERT_TRUE(hud && cam && cam->mainCamera);
  // The connection check shows on the waiting room, through the camera.
  EXPECT_TRUE(Seen(hud->multiplayer.textCheckConnection));
  EXPECT_TRUE(cam->mainCamera->gameObject()->activeInHierarchy());
  EXPECT_TRUE(manager->MatchMakingRoom);
  // Joined: the waiting timer and the players in the room.
  ASSERT_TRUE(RunUntil(
      [&] { return Seen(hud->multiplayer.textTimer) && Seen(hud->multiplayer.textUsersInRoomMatchMaking); }));
  EXPECT_TRUE(server->InRoom(UDPServerController::PlayerId));
  EXPECT_TRUE(cam->mainCamera->gameObject()->activeInHierarchy());
  // The back key asks the server to leave; its answer brings the menu back.
  BackKey();
  ASSERT_TRUE(RunUntil([&] { return UIManager::Instance()->isShowingMenu; }, 120));
  EXPECT_EQ(server->Count(EventsKey::CancelMatchMaking), 1);
  EXPECT_FALSE(server->InRoom(UDPServerController::PlayerId));
  EXPECT_FALSE(hud->multiplayer.rootMultiplayer->activeSelf());

  // When the server does not answer, the back key still leaves, a few seconds later.
  TapOnline();
  ASSERT_TRUE(RunUntil([&] { return server->InRoom(UDPServerController::PlayerId); }));
  server->DropEvents({EventsKey::CancelMatchMaking});
  BackKey();
  ASSERT_TRUE(testsupport::PumpUntil(
      *engine, [&] { return UIManager::Instance()->isShowingMenu; }, 10.0));
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
}

TEST_F(MatchFlowTest, WithNoMatchServerADialogSaysSoAndThePlayerIsBackInTheMenu) {
  Start({}, false);
  engine->RunFrames(30);
  ASSERT_FALSE(UDPServerController::LoginToServer);
  TapOnline();
  ASSERT_TRUE(RunUntil([&] { return Dialogs("FailConnection") == 1; }, 30));
  engine->RunFrames(30);
  EXPECT_TRUE(UIManager::Instance()->isShowingMenu);
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  EXPECT_FALSE(manager->MatchMakingRoom);
  EXPECT_EQ(match->cancelReason, "no match server is connected");
}

TEST_F(MatchFlowTest, AfterARaceAgainstTheBotThePlayerJoinsAgainAtOnce) {
  StartAloneWithBot();
  TapOnline();
  ASSERT_TRUE(RunUntil([&] { return manager->RaceGame && Manager::MultiPlayerGameReady; }, 60 * 20));
  ASSERT_TRUE(manager->isBot);
  const int64_t me = UDPServerController::PlayerId;
  // Over the line: the crossing ends the server's match.
  manager->RaceGame->EndRaceGroup(manager->player.get());
  ASSERT_TRUE(
      RunUntil([&] { return server->Count(EventsKey::EndRace, me) == 1 && !server->InMatch(me); }, 120));
  // Back to the menu through the pause pop-up's exit, and the online button again.
  engine->RunFrames(60);
  ASSERT_NE(PauseGamePopUp::Instance(), nullptr);
  PauseGamePopUp::Instance()->Exit();
  ASSERT_TRUE(RunUntil([&] { return UIManager::Instance()->isShowingMenu; }, 120));
  if (PopUp::IsShowing()) {
    ASSERT_NO_FATAL_FAILURE(PressOk());  // the race's hint, answered
  }
  TapOnline();
  // Taken into the room at once: the next match (with the bot again) starts.
  ASSERT_TRUE(RunUntil([&] { return server->matchesStarted() == 2; }, 60 * 8));
  EXPECT_TRUE(server->InMatch(me));
}

}  // namespace
}  // namespace game::fixture

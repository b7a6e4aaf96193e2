// Remote riders: the registry, dressing, the state sender's cadence, the frame echo, the
// smoothing and the online race controller's grid, continue offer and rewards.
#include "../match/MatchFixture.h"
#include "foundation/boot/Logger.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "multiplayer/sync/SmoothMovement.h"
#include "multiplayer/sync/SyncPlayer.h"
#include "platform/render/TextMesh.h"
#include "support/ResultsRecorder.h"
#include "ui/hud/HUDPage.h"

namespace game::fixture {
namespace {

// Drives the rider registry, the bikes it builds, the state sender and the online race controller
// through a running engine, then reads the outcome from public fields, the log or the server's
// count of received events. Each test begins with Start, and those that count server traffic also
// call WaitLogin first. MultiPlayerData records go through LoadMultiplayerUsersData, which builds
// the riders; PlayerOrdered and LoadPlayers follow where a test needs them dressed or placed on a
// grid. Several switches are static and shared across the program, such as Logger::active and
// UDPServerController::MapData.
class RemoteRiderTest : public MatchFixture {
 protected:
  // Fills only the identity fields; outfit, motor and weapon ids keep their defaults, so a test
  // sets just those it checks.
  MultiPlayerData Record(int64_t id, const std::string& name, bool bot = false) {
    MultiPlayerData r;
    r.Id = id;
    r.Name = name;
    r.IsBot = bot;
    return r;
  }
  // Counts bikes in the scene rather than registry entries, so one that was replaced but never
  // destroyed still shows up. Objects already marked for destruction are skipped.
  int LiveRiders() {
    int n = 0;
    for (auto* face : platform::FindObjectsOfType<MultiplayerPlayersController>())
      if (!face->gameObject()->destroyRequested() && face->PStatus == PlayerStatus::Network) ++n;
    return n;
  }
};

// The registry's progress lines go through the debug log switch: green while it is on,
// nothing when it is off.
TEST_F(RemoteRiderTest, BuildingRemoteRidersLogsThroughTheDebugSwitch) {
  Start();
  auto lines = [](const platform::LogCapture& log, const std::string& text) {
    int n = 0;
    // Whole lines are compared, so the plain text does not match inside its coloured form and the
    // two counts stay separate.
    for (const auto& l : log.lines()) n += l.text == text;
    return n;
  };
  {
    platform::LogCapture log;
    registry->LoadMultiplayerUsersData({Record(5, "A")});
    EXPECT_EQ(lines(log, "<color=green>Instantiate multiplayer motor</color>"), 1);
    EXPECT_EQ(lines(log, "Instantiate multiplayer motor"), 0);
  }
  Logger::active = false;
  {
    platform::LogCapture log;
    registry->LoadMultiplayerUsersData({Record(6, "B")});
    // The switch is static, so it goes back on before the checks; left off, it would silence later
    // tests too.
    Logger::active = true;
    EXPECT_EQ(lines(log, "<color=green>Instantiate multiplayer motor</color>"), 0);
    EXPECT_EQ(registry->PlayerControllers.size(), 1u);
  }
}

// The later record wins for a repeated id: 5, 6, 5 gives two entries and two bikes, and rider 5
// carries the second name.
TEST_F(RemoteRiderTest, ARepeatedRiderIdLeavesOneBikeAndAnEmptyRegistryIsNoBot) {
  Start();
  EXPECT_FALSE(registry->FirstIsBot());
  registry->LoadMultiplayerUsersData({Record(5, "A"), Record(6, "B"), Record(5, "A again")});
  engine->RunFrames(1);
  ASSERT_EQ(registry->PlayerControllers.size(), 2u);
  EXPECT_EQ(registry->Find(5)->UserData.Name, "A again");
  EXPECT_EQ(LiveRiders(), 2) << "no ghost bike";
  // A second list replaces the first, bikes included.
  registry->LoadMultiplayerUsersData({Record(9, "Bot", true)});
  engine->RunFrames(1);
  EXPECT_EQ(LiveRiders(), 1);
  EXPECT_TRUE(registry->FirstIsBot());
  EXPECT_EQ(registry->Find(5), nullptr);
  EXPECT_EQ(registry->PlayerControllers.size(), 1u) << "lookups never insert";
}

// The motor and character entries belong to the shared database and also hold the player's own
// choices. Dressing a remote rider must therefore work on separate items, here reached through
// MotorItem.
TEST_F(RemoteRiderTest, DressingARemoteRiderLeavesThePlayersOwnEntriesAlone) {
  Start();
  DatabaseManager* db = DatabaseManager::Instance();
  ASSERT_NE(db, nullptr);
  ASSERT_GT(db->VehiclesProfile.Items.size(), 1u);
  auto& motor = db->VehiclesProfile.Items[1];
  // These values are read before dressing, because motor and rider are references into the
  // database and would show any change made there.
  const int colour = motor.typeIndex, upgrade = motor.upgradeIndex;
  auto& rider = db->CharactersProfile.Items.back();
  const int outfit = rider.typeIndex;
  MultiPlayerData r = Record(7, "Dressed");
  r.MotorId = 1;
  r.MotorColorId = 3;
  r.MotorUpgradeId = 2;
  r.CharacterId = static_cast<int>(db->CharactersProfile.Items.size()) - 1;
  r.CharacterColorId = 2;
  r.WeaponId = 999;  // out of the catalogue: clamped
  registry->LoadMultiplayerUsersData({r});
  registry->PlayerOrdered = {UDPServerController::PlayerId, 7};
  registry->LoadPlayers();
  engine->RunFrames(2);
  MultiplayerPlayersController* face = registry->Find(7);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->MotorItem(), nullptr);
  // Requested levels and colours are capped at the last valid index: with three colour types, the
  // requested 3 becomes 2.
  EXPECT_EQ(face->MotorItem()->upgradeIndex, std::min(2, motor.LastUpgradeLevel()));
  EXPECT_EQ(face->MotorItem()->typeIndex, std::min(3, static_cast<int>(motor.types.size()) - 1));
  EXPECT_EQ(motor.typeIndex, colour);
  EXPECT_EQ(motor.upgradeIndex, upgrade);
  EXPECT_EQ(rider.typeIndex, outfit);
  EXPECT_TRUE(face->playerManagerServer->Ready);
  EXPECT_TRUE(UDPServerController::PlayersReady);
  EXPECT_EQ(face->textNickname->text(), "Dressed");
}

// A gap of 150 is closed within one frame. The second goal is only 10 further on, and there each
// frame may neither move back nor pass 160, with a small slack for float rounding.
TEST_F(RemoteRiderTest, FarFromItsTargetARiderSnapsAndOtherwiseGlidesWithoutOvershoot) {
  Start();
  platform::GameObject* rider = platform::GameObject::Create("Rider");
  platform::GameObject* goal = platform::GameObject::Create("Goal");
  auto* mover = rider->AddComponent<SmoothMovement>();
  mover->target.Reset(goal->transform());
  goal->transform()->set_position({0.f, 0.f, 150.f});
  engine->RunFrames(1);
  EXPECT_NEAR(rider->transform()->position().z, 150.f, 1e-3f);
  goal->transform()->set_position({0.f, 0.f, 160.f});
  float last = rider->transform()->position().z;
  for (int i = 0; i < 120; ++i) {
    engine->RunFrames(1);
    const float z = rider->transform()->position().z;
    EXPECT_GE(z, last - 1e-4f);
    EXPECT_LE(z, 160.f + 1e-4f);
    last = z;
  }
  EXPECT_NEAR(last, 160.f, 0.05f);
}

// Of the frames 5, 5, 4, 6 only the first 5 and the 6 are newer than the last one handled, so 2 x
// 7 = 14 echoes come back.
TEST_F(RemoteRiderTest, TheFrameEchoAnswersOnlyNewerFramesSevenTimesEach) {
  Start();
  WaitLogin();
  const int64_t me = UDPServerController::PlayerId;
  for (const char* f : {"5", "5", "4", "6"}) {
    server->SendTo(me, EventsKey::FrameCallBack, f);
    engine->RunFrames(3);
  }
  ASSERT_TRUE(RunUntil([&] { return server->Count(EventsKey::FrameCallBack, me) >= 14; }, 30));
  // Waiting for 14 would also pass on the way to a higher count, so a few more frames run before
  // the exact check.
  engine->RunFrames(5);
  EXPECT_EQ(server->Count(EventsKey::FrameCallBack, me), 14);
  EXPECT_EQ(registry->lastFrameCallBackProccessed, 6u);
}

// The local entry, 30, becomes MyDelay, while the 300 given for rider 11 leaves its
// ReferenceDelayFrame at 0.
TEST_F(RemoteRiderTest, TheUsersDelayNeedsTheLocalEntryAndKeepsTheReferenceDelayAsAuthored) {
  Start();
  WaitLogin();
  registry->LoadMultiplayerUsersData({Record(11, "D")});
  std::map<int64_t, uint32_t> delays{{11, 300}, {UDPServerController::PlayerId, 30}};
  EXPECT_TRUE(registry->CalculateUsersDelay(delays, UDPServerController::PlayerId));
  EXPECT_EQ(registry->MyDelay, 30u);
  EXPECT_EQ(registry->Find(11)->ReferenceDelayFrame, 0u);
  EXPECT_FALSE(registry->CalculateUsersDelay({{11, 1}}, UDPServerController::PlayerId));
  EXPECT_EQ(registry->MyDelay, 30u) << "a map without the local id changes nothing";
}

TEST_F(RemoteRiderTest, TheStateGoesOutEveryThirdFrameAtFiftyFramesASecond) {
  Start();
  WaitLogin();
  // A fixed step of 0.02 s makes the frame count stand for time: 50 frames are one second,
  // whatever the speed of the machine.
  engine->SetClock(std::make_unique<platform::FixedClock>(0.02));
  SyncPlayer* sync = SyncPlayer::Instance.get();
  ASSERT_NE(sync, nullptr);
  Manager::MultiPlayerMode = true;
  Manager::MultiPlayerGameReady = true;
  manager->gameStart = true;
  GameMultiplayerGroup* race = platform::GameObject::Create("Online")->AddComponent<GameMultiplayerGroup>();
  engine->RunFrames(2);
  const int64_t me = UDPServerController::PlayerId;
  const int base = server->Count(EventsKey::UpdatePosition, me);
  engine->RunFrames(30);
  engine->RunFrames(3);
  // Any 33 frames in a row hold 11 third frames; the window of 9 to 11 leaves room for sends not
  // yet counted at either end.
  EXPECT_NEAR(server->Count(EventsKey::UpdatePosition, me) - base, 10, 1);
  // After the end: the same cadence for 3 s with the clock frozen, then silence.
  race->GameEnd = true;
  const float frozen = UDPServerController::MultiplayerGameTime;
  engine->RunFrames(3);
  const int atEnd = server->Count(EventsKey::UpdatePosition, me);
  engine->RunFor(4.0);
  const int burst = server->Count(EventsKey::UpdatePosition, me) - atEnd;
  // Three seconds are 150 frames, thus 50 sends. The run lasts four seconds, so a sender that
  // failed to stop would add about 16 more and leave the tolerance.
  EXPECT_NEAR(burst, 50, 3);
  EXPECT_FLOAT_EQ(UDPServerController::MultiplayerGameTime, frozen);
  EXPECT_TRUE(sync->endGamePositionSend);
  // The next race of the same app life (the sender's scene stays loaded) has its burst too.
  platform::Destroy(race->gameObject());
  engine->RunFrames(1);
  GameMultiplayerGroup* next = platform::GameObject::Create("Online")->AddComponent<GameMultiplayerGroup>();
  // The second race runs a while before it ends. The sender still comes from the first race, where
  // endGamePositionSend became true, so a new burst shows that this does not block later races.
  engine->RunFrames(30);
  next->GameEnd = true;
  engine->RunFrames(3);
  const int atNextEnd = server->Count(EventsKey::UpdatePosition, me);
  engine->RunFor(4.0);
  EXPECT_NEAR(server->Count(EventsKey::UpdatePosition, me) - atNextEnd, 50, 3);
}

TEST_F(RemoteRiderTest, TheGridIsGuardedTheContinueCreditsNothingAndOnlyTheWinnerIsPaid) {
  Start();
  WaitLogin();
  UDPServerController::MapData.Reward = 400;
  registry->LoadMultiplayerUsersData({Record(21, "A"), Record(22, "B"), Record(23, "C")});
  // The order mixes in the local player and an id without a record, so enemies ends up with three
  // riders: 21, 22 and 23.
  registry->PlayerOrdered = {21, 22, UDPServerController::PlayerId, 23, 99};
  registry->LoadPlayers();
  GameMultiplayerGroup* race = platform::GameObject::Create("Online")->AddComponent<GameMultiplayerGroup>();
  race->points = {{-2.f, 5.f}, {2.f, 5.f}};
  race->InitRace(12);
  EXPECT_TRUE(race->start);
  EXPECT_EQ(race->startGameDif, 12);
  EXPECT_EQ(race->enemies.size(), 3u);
  // Slot 3 wraps to the first slot, a row behind; the unknown id 99 is not placed.
  const auto z = [&](int64_t id) { return registry->Find(id)->playerManagerServer->transform()->position(); };
  EXPECT_FLOAT_EQ(z(21).x, -2.f);
  EXPECT_FLOAT_EQ(z(22).x, 2.f);
  // With two points, index 3 gives 3 % 2 = 1, so rider 23 shares the x of rider 22 and stands at a
  // lower z.
  EXPECT_FLOAT_EQ(z(23).x, 2.f);
  EXPECT_LT(z(23).z, z(22).z);

  race->ContinueShow();
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->continuePannel.isShowing);
  EXPECT_EQ(hud->continuePannel.priceValue, 100);
  EXPECT_EQ(hud->continuePannel.currentRank, 4);
  EXPECT_EQ(hud->continuePannel.currentReward, 0) << "a rider who lets the offer run out earns nothing";
  hud->continuePannel.Hide();

  race->myRank = 1;
  // Ranks count from zero, so 1 is second place. GetReward gives half of 400 for it, yet the
  // results below carry 0: the payout of a finished race does not follow this value.
  EXPECT_EQ(race->GetReward(400), 200);
  std::vector<StatisticsPage::StatisticsClass> results;
  // The recorder goes in before EndRaceGroup because the results arrive some frames after the
  // finish.
  testsupport::ResultsRecorder::Install(results);
  GameRaceGroup::MultiPlayersPassed = 1;
  race->EndRaceGroup(manager->player.get());
  EXPECT_EQ(race->myRank, 1);
  // Outside a match the server sends no rank: the finish keeps its own count after its wait.
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 60 * 8));
  EXPECT_EQ(results.back().raceRewardCoin, 0) << "second place is not paid by the online controller";
}

}  // namespace
}  // namespace game::fixture

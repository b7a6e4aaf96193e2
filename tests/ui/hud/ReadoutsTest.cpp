// The HUD's readouts as the game manager feeds them every 15th frame, the record line and
// the health bar.
#include "HudFixture.h"
#include "gameplay/modes/GameRaceGroup.h"

namespace game::testing_hud {
namespace {

// Checks the numbers the HUD shows during a run, the record line and the health bar. The first
// test lines itself up with the frame counter, blanks the speed text and watches on which frames
// it is written again. The other two set a record or take health away and read the result straight
// from the HUD.
class ReadoutsTest : public HudTest {};

TEST_F(ReadoutsTest, SpeedDistanceDifficultyAndTimeAreWrittenOnEveryFifteenthFrame) {
  OpenTimeTrial();
  Speed(120.f);
  // Stops one frame before a multiple of 15: from count 31 it runs to 44, so the next frame is 45.
  // The limit of 40 keeps the loop finite.
  for (int i = 0; i < 40 && platform::Time::frameCount() % 15 != 14; ++i) engine->RunFrames(1);
  hud->speedTxt->set_text("");
  engine->RunFrames(1);
  ASSERT_EQ(platform::Time::frameCount() % 15, 0);
  ASSERT_FALSE(hud->speedTxt->text().empty());
  EXPECT_NEAR(std::stoi(hud->speedTxt->text()), bike->gameSpeed, 3.f) << "the speed as a whole number";
  for (int i = 0; i < 14; ++i) {
    // Blanked before every frame, so a write on any of the 14 frames between two updates shows up.
    hud->speedTxt->set_text("");
    engine->RunFrames(1);
    EXPECT_EQ(hud->speedTxt->text(), "") << "frame " << platform::Time::frameCount();
  }
  engine->RunFor(3.0);
  // Ends on an update frame, so the texts compared below have just been written.
  for (int i = 0; i < 15 && platform::Time::frameCount() % 15 != 0; ++i) engine->RunFrames(1);
  // The difficulty loses its fraction first and is then divided as a whole number: 37.9 gives 37,
  // then "3 Dif".
  EXPECT_EQ(hud->difficultyTxt->text(),
            std::to_string(static_cast<int>(manager->gameDifficulty()) / 10) + " Dif");
  const int seconds = static_cast<int>(manager->gameTime);
  // The clock may pass a full second between the write and this check, so the second before is
  // accepted too.
  EXPECT_TRUE(hud->gameTimeTxt->text() == std::to_string(seconds) + " Time" ||
              hud->gameTimeTxt->text() == std::to_string(seconds - 1) + " Time")
      << hud->gameTimeTxt->text();
  EXPECT_FALSE(hud->distanceTxt->text().empty());
  EXPECT_NEAR(std::stof(hud->distanceTxt->text()), manager->distance, 0.01f);
  EXPECT_TRUE(hud->distanceTxt->transform()->parent()->gameObject()->activeSelf())
      << "a time trial shows the distance";
}

TEST_F(ReadoutsTest, TheRecordLineShowsInATimeTrialOnly) {
  // Stored under location 0, the one OpenTimeTrial selects, and before the run opens and reads it.
  db->gameTimeTrialData[0].RecordDistance = 12.5f;
  OpenTimeTrial();
  ASSERT_TRUE(hud->oldRecordTxt);
  EXPECT_TRUE(hud->oldRecordTxt->gameObject()->activeSelf());
  EXPECT_EQ(hud->oldRecordTxt->text(), "Record: 12.5");
  hud->NewRecord();
  EXPECT_EQ(hud->oldRecordTxt->text(), "new Record");
  hud->SetOldRecord(0.f);
  EXPECT_FALSE(hud->oldRecordTxt->gameObject()->activeSelf());
  // Brings the line back after the zero record hid it; otherwise the race's own hiding could not
  // be seen.
  hud->SetOldRecord(3.f);
  manager->ClearGame();
  // A race has no record: its opener hides the line rather than show the location.
  db->settings.LevelMode = false;
  manager->raceIndex = 0;
  manager->gameMode = Manager::GameType::Race;
  manager->OpenGame();
  ASSERT_TRUE(manager->RaceGame);
  EXPECT_FALSE(hud->oldRecordTxt->gameObject()->activeSelf());
}

TEST_F(ReadoutsTest, HealthFillsTheBarAndALossReplaysTheBloodEffect) {
  OpenTimeTrial();
  ASSERT_TRUE(hud->healthBloodFX);
  // Switched off by hand, so that finding it active later can only come from the loss of health.
  hud->healthBloodFX->SetActive(false);
  hud->set_Health(1.f);
  EXPECT_FALSE(hud->healthBloodFX->activeSelf()) << "no loss, no blood";
  bike->HealthCalculate(40.f);
  // A loss of 40 from full health leaves 60 of 100, a fill of 0.6.
  EXPECT_FLOAT_EQ(hud->healthbarImg->fillAmount(), 0.6f);
  EXPECT_TRUE(hud->healthBloodFX->activeSelf());
}

}  // namespace
}  // namespace game::testing_hud

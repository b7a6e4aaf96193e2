// The shop's follow rewards against a real HTTP probe on loopback: each one pays once, the
// flag is checked again when the probe answers, no coins without a network, links are
// opened only as plain http(s) account links; the rate button by edition and store.
#include "PopupFixture.h"
#include "foundation/boot/StoreBuildSettings.h"

namespace game::testing_popups {
namespace {

class ShopTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    if (HasFatalFailure()) return;
    shop = Open<StorePopUp>(PagesEnum::Shop);
    ASSERT_NE(shop, nullptr);
    // The probe asks the test server; nothing leaves the machine.
    shop->probeUrls.assign(4, server.address() + "/");
    db->CurrencyProfile.Coin.SetValue(100);
  }
  int Coins() const { return db->CurrencyProfile.Coin.Value(); }

  StorePopUp* shop = nullptr;
};

TEST_F(ShopTest, TheFirstFollowPaysOnceAndLaterFollowsOnlyOpenTheLink) {
  ASSERT_FALSE(shop->telgramKey);
  shop->OpenTelegram();
  ASSERT_TRUE(Pump([&] { return shop->telgramKey; }));
  EXPECT_EQ(Coins(), 100 + shop->SocialReward);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(StorePopUp::TelegramKey, 0), 1);
  EXPECT_TRUE(DialogShowing()) << "the thank-you message";

  shop->OpenTelegram();
  Wait(1.f);
  EXPECT_EQ(Coins(), 100 + shop->SocialReward);
  const auto links = Links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0], "https://t.me/" + shop->telegramId);
  EXPECT_EQ(links[1], links[0]);

  // The photo profile is a reward of its own.
  shop->OpenInstagram();
  ASSERT_TRUE(Pump([&] { return shop->instagramKey; }));
  EXPECT_EQ(Coins(), 100 + 2 * shop->SocialReward);
}

TEST_F(ShopTest, TwoTapsBeforeTheProbeAnswersStillPayOnce) {
  shop->OpenInstagram();
  shop->OpenInstagram();
  shop->OpenTelegram();
  ASSERT_TRUE(Pump([&] { return shop->instagramKey && shop->telgramKey; }));
  Wait(1.f);
  EXPECT_EQ(Coins(), 100 + 2 * shop->SocialReward) << "one reward each, not three";
}

TEST_F(ShopTest, ARewardAlreadyStoredIsNotPaidAgainAfterARestart) {
  platform::PlayerPrefs::SetInt(StorePopUp::TelegramKey, 1);
  shop->telgramKey = false;  // as read before the key was written elsewhere
  shop->OpenTelegram();
  Wait(1.f);
  Pump([] { return false; }, 0.5);
  EXPECT_EQ(Coins(), 100);
}

TEST_F(ShopTest, WithoutANetworkNoCoinsAreGivenAndTheNextTryPays) {
  setenv("NITROLANE_OFFLINE", "1", 1);
  shop->probeUrls.assign(4, "http://127.0.0.1:1/");
  shop->OpenTelegram();
  Pump([] { return false; }, 1.5);
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(shop->telgramKey);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(StorePopUp::TelegramKey));

  unsetenv("NITROLANE_OFFLINE");
  shop->probeUrls.assign(4, server.address() + "/");
  shop->OpenTelegram();
  ASSERT_TRUE(Pump([&] { return shop->telgramKey; }));
  EXPECT_EQ(Coins(), 100 + shop->SocialReward);
}

TEST_F(ShopTest, AnAccountNameThatIsNotPlainOpensNothing) {
  shop->telegramId = "x?next=file:///etc/passwd";
  shop->instaId = "a b";
  EXPECT_TRUE(shop->TelegramUrl().empty());
  EXPECT_TRUE(shop->InstagramUrl().empty());
  shop->OpenTelegram();
  shop->OpenInstagram();
  EXPECT_TRUE(Links().empty());
}

TEST_F(ShopTest, TheProbeAddressFollowsTheThreeDraws) {
  shop->probeUrls = {"a", "b", "c", "d"};
  EXPECT_EQ(shop->ProbeUrl(0.8f, 0.f, 0.f), "a");
  EXPECT_EQ(shop->ProbeUrl(0.75f, 0.6f, 0.f), "b");
  EXPECT_EQ(shop->ProbeUrl(0.1f, 0.5f, 0.3f), "c");
  EXPECT_EQ(shop->ProbeUrl(0.1f, 0.1f, 0.25f), "d");
}

TEST_F(ShopTest, TheRateButtonDependsOnTheEditionAndTheStore) {
  StoreBuildSettings* build = StoreBuildSettings::Instance();
  if (!build) build = platform::GameObject::Create("Build")->AddComponent<StoreBuildSettings>();
  ASSERT_EQ(StoreBuildSettings::Instance(), build);
  build->store = Store::CafeBazaar;
  shop->OpenRateUs();
  EXPECT_EQ(Links().size(), 1u) << "CafeBazaar: its rating page";
  build->store = Store::GooglePlay;
  shop->OpenRateUs();
  EXPECT_EQ(Links().size(), 1u) << "GooglePlay: nothing";
  build->store = Store::CafeBazaar;
  db->settings.language = Settings::Language::English;
  shop->OpenRateUs();
  EXPECT_EQ(Links().size(), 1u) << "English edition: nothing";
}

}  // namespace
}  // namespace game::testing_popups

#pragma once
// The shop: coins for following the game's messaging channel and its photo profile, once
// each, and the link to the rating page of the build's app store.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "ui/framework/UIPage.h"
#include "ui/popups/PopupText.h"

namespace game {

class StorePopUp : public UIPageMinimal<StorePopUp> {
 public:
  static inline const std::string PageAddress = "StorePopUp";
  static inline const std::string TelegramKey = "telgramKey";
  static inline const std::string InstagramKey = "instagramKey";
  static inline const std::string RateUsKey = "ratUsKey";

  enum class Reward { Telegram, Instagram };

  platform::Ref<platform::Button> telegramBtn, instaBtn, likeBtn;
  std::string telegramId, instaId;
  int32_t SocialReward = 500;
  PopupText telgramMessage, instagramMessage, rateusMessage;
  bool telgramKey = false, instagramKey = false, rateUsKey = false;
  // The four public addresses the probe picks from.
  std::vector<std::string> probeUrls;

  void Awake() override;
  void Start() override;
  void Show() override { UIPageMinimal<StorePopUp>::Show(); }

  void OpenTelegram();
  void OpenInstagram();
  void OpenRateUs();

  // The channel's and the profile's links; empty (logged) for a name that is not a plain
  // account name, so authored data can never open anything else.
  std::string TelegramUrl() const;
  std::string InstagramUrl() const;
  // The probe's address for three uniform draws in [0, 1).
  std::string ProbeUrl(float first, float second, float third) const;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("telegramBtn", telegramBtn);
    v("instaBtn", instaBtn);
    v("likeBtn", likeBtn);
    v("telegramId", telegramId);
    v("instaId", instaId);
    v("SocialReward", SocialReward);
    v("telgramMessage", telgramMessage);
    v("instagramMessage", instagramMessage);
    v("rateusMessage", rateusMessage);
    v("probeUrls", probeUrls);
  }

 private:
  // Waits a frame, fetches a probe address, and pays `reward` unless the network is down.
  platform::Routine CheckNetwork(Reward reward);
  void Pay(Reward reward);
};

}  // namespace game

#pragma once
// The game's local notifications: reminders planned each time the app comes to the
// foreground, and notifications of a group that gameplay and the results page ask for. Each
// fires a number of hours from now, moved into a daily window of hours; the fire times of
// Fixed and Canclable entries are kept in the preference store ("ID" and the entry's
// position in its edition's table, as ISO text) so a later scheduling keeps, drops or
// renews them. The first component to wake is the instance; later copies remove
// themselves.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/TextCodec.h"
#include "platform/sdk/LocalNotifications.h"

namespace game {

class PushNotifications : public platform::Behaviour {
 public:
  enum class NotificationGroup {
    NewUser = 0,
    Retention = 1,
    Chapter = 2,
    TimeTrial = 3,
    Multiplayer = 4,
    VehicleStore = 5,
    CharacterStore = 6
  };
  enum class NotificationType { Fixed = 0, Canclable = 1, Postponable = 2 };

  class Notificaion {
   public:
    class NotificationInfo {
     public:
      std::string title;  // for group notifications a format text: "{0}" takes the caller's text
      std::string body;
      int32_t hours = 0;  // the delay from now

      template <class V>
      void Fields(V& v) {
        v("title", title);
        v("body", body);
        v("hours", hours);
      }
    };

    std::string name;
    NotificationGroup notificationGroup = NotificationGroup::NewUser;
    NotificationType notificationType = NotificationType::Fixed;
    bool sendOnGameStart = true;
    NotificationInfo notificationInfo;

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("notificationGroup", notificationGroup);
      v("notificationType", notificationType);
      v("sendOnGameStart", sendOnGameStart);
      v("notificationInfo", notificationInfo);
    }
  };

  static inline const char* const ChannelId = "Chanel_ID";
  static inline const char* const SmallIcon = "my_custom_small_icon_id";
  static inline const char* const LargeIcon = "my_custom_large_icon_id";

  static PushNotifications* Instance() { return instance.get(); }

  int32_t MinDesiredTime = 10;
  int32_t MaxDesiredTime = 22;
  int32_t timeLeftToCancle = 4;
  int32_t notificationID = 0;
  std::vector<Notificaion> notificaions_Persian;
  std::vector<Notificaion> notificaions_English;
  bool isGameInForground = false;

  // The one channel the game's notifications go to.
  static platform::sdk::NotificationChannel Channel();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  // Cancels everything and schedules the edition's table again.
  void RunNotificationProcess();
  void SendNotificationOnStartGame(const Notificaion& entry);
  // One entry of the group, drawn at random, with `text` in its placeholders.
  void SendNotification(NotificationGroup group, const std::string& text);
  // Now plus `hours`, moved into the daily window; a time that the window moves back to
  // now or earlier fires at the window's start on the next day instead.
  platform::DateTime ClampTime(int hours) const;
  platform::sdk::LocalNotification CreateNotification(const std::string& title, const std::string& text,
                                                      const platform::DateTime& time) const;

  // The edition's table: Persian when the settings' language is Farsi.
  const std::vector<Notificaion>& Table() const;
  static std::string Key(size_t position) { return "ID" + std::to_string(position); }

  template <class V>
  void Fields(V& v) {
    v("MinDesiredTime", MinDesiredTime);
    v("MaxDesiredTime", MaxDesiredTime);
    v("timeLeftToCancle", timeLeftToCancle);
    v("notificaions_Persian", notificaions_Persian);
    v("notificaions_English", notificaions_English);
  }

 private:
  // Schedules one entry by its type under `key`; `foreground` writes the warnings.
  void ScheduleByType(const Notificaion& entry, const std::string& title, const std::string& body,
                      const std::string& key, bool foreground);
  bool CheckWindow();

  static inline platform::Ref<PushNotifications> instance;
};

}  // namespace game

template <>
struct platform::EnumNames<game::PushNotifications::NotificationGroup> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"NewUser",     "Retention",    "Chapter",       "TimeTrial",
                                    "Multiplayer", "VehicleStore", "CharacterStore"};
    return n;
  }
};

template <>
struct platform::EnumNames<game::PushNotifications::NotificationType> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Fixed", "Canclable", "Postponable"};
    return n;
  }
};

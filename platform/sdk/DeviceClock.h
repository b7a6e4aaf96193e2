#pragma once
// The device's local wall clock as the SDKs and the services see it. Tests set a fixed
// time (and move it) so schedules and day-time events are reproducible.
#include <optional>

#include "platform/core/TextCodec.h"

namespace platform::sdk {

class DeviceClock {
 public:
  // Local time: the set time when there is one, else the system's.
  static DateTime Now() { return fixed_ ? *fixed_ : DateTime::Now(); }
  static void Set(const DateTime& t) { fixed_ = t; }
  static void Advance(int64_t seconds) {
    if (fixed_) fixed_ = fixed_->AddSeconds(seconds);
  }
  static void UseSystem() { fixed_.reset(); }

  // "yyyy-MM-ddTHH:mm:ss", the same text on every locale.
  static std::string ToIso(const DateTime& t);
  // Exactly that form (a space for the "T" is taken too); false leaves `out` unchanged.
  static bool ParseIso(std::string_view text, DateTime& out);

 private:
  static inline std::optional<DateTime> fixed_;
};

}  // namespace platform::sdk

#include "foundation/utility/DateTimeHelper.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/Log.h"

namespace game {

namespace {

using platform::DateTime;
using Fields = std::array<int64_t, 6>;

Fields ToFields(const DateTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// Builds the date-time, refusing components the calendar has no place for.
DateTime Make(const Fields& f, const char* operation) {
  bool inRange = true;
  for (int64_t v : f) inRange = inRange && v >= INT32_MIN && v <= INT32_MAX;
  DateTime t;
  if (inRange) {
    t = DateTime{static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                 static_cast<int>(f[3]), static_cast<int>(f[4]), static_cast<int>(f[5])};
  }
  if (!inRange || !t.IsValid() || t.year < 1 || t.year > 9999) {
    platform::LogLine(platform::LogLevel::Error, "DateTimeHelper.", operation, ": ", f[0], "|", f[1], "|",
                      f[2], "|", f[3], "|", f[4], "|", f[5], " is not a date-time; using the default");
    return DateTime{};
  }
  return t;
}

template <class Op>
DateTime Combine(const DateTime& a, const DateTime& b, Op op, const char* operation) {
  const Fields x = ToFields(a);
  const Fields y = ToFields(b);
  Fields r{};
  for (size_t i = 0; i < r.size(); ++i) r[i] = op(x[i], y[i]);
  return Make(r, operation);
}

}  // namespace

std::string DateTimeHelper::GetString(const DateTime& time) {
  std::string out;
  const Fields f = ToFields(time);
  for (size_t i = 0; i < f.size(); ++i) {
    if (i > 0) out.push_back('|');
    out += std::to_string(f[i]);
  }
  return out;
}

DateTime DateTimeHelper::Parse(std::string_view time, const DateTime& fallback) {
  platform::LogLine(platform::LogLevel::Info, "Time : ", time);
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t bar = time.find('|', start);
    parts.push_back(time.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  for (std::string_view p : parts) platform::LogLine(platform::LogLevel::Info, p);

  Fields f{};
  bool ok = parts.size() == f.size();
  for (size_t i = 0; ok && i < f.size(); ++i) {
    int v = 0;
    ok = platform::text::ParseInt(parts[i], v);
    f[i] = v;
  }
  DateTime t{};
  if (ok) {
    t = DateTime{static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                 static_cast<int>(f[3]), static_cast<int>(f[4]), static_cast<int>(f[5])};
    ok = t.IsValid() && t.year >= 1 && t.year <= 9999;
  }
  if (!ok) {
    platform::LogLine(platform::LogLevel::Error, "DateTimeHelper.Parse: \"", time,
                      "\" is not a stored date (year|month|day|hour|minute|second); using ",
                      fallback.ToText());
    return fallback;
  }
  return t;
}

DateTime DateTimeHelper::Span(const DateTime& a, const DateTime& b) {
  return Combine(
      a, b, [](int64_t x, int64_t y) { return std::llabs(x - y); }, "Span");
}

DateTime DateTimeHelper::Mines(const DateTime& a, const DateTime& b) {
  return Combine(
      a, b, [](int64_t x, int64_t y) { return x - y; }, "Mines");
}

DateTime DateTimeHelper::Plus(const DateTime& a, const DateTime& b) {
  return Combine(
      a, b, [](int64_t x, int64_t y) { return x + y; }, "Plus");
}

DateTime DateTimeHelper::Multiply(const DateTime& a, int multiply) {
  Fields f = ToFields(a);
  for (int64_t& v : f) v *= multiply;
  return Make(f, "Multiply");
}

DateTime DateTimeHelper::Devide(const DateTime& a, int Devide) {
  Fields f = ToFields(a);
  for (int64_t& v : f) v = Devide == 0 ? 0 : v / Devide;
  return Make(f, "Devide");
}

}  // namespace game

/*
 * Describes how a weather looks and which weather a mode asks for, as plain data with defaults. A
 * WeatherProperty names weathers by WeatherEnum, and a WeatherDataClass carries the same enum as
 * its type, which ties a mode's request to a preset. The Fields templates hand each member with
 * its data name to a visitor, and the EnumNames specialisations at the end supply the text form of
 * both enums.
 */
#pragma once
// The weather presets the game manager applies to a run and to the garage.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

// The values run from 0 to 20 without gaps, and each equals the position of its name in the
// EnumNames table below. Add new weathers at the end, together with their name and a higher
// kWeatherCount.
enum class WeatherEnum {
  Garage = 0,
  Normal = 1,
  Warm = 2,
  Cold = 3,
  Night = 4,
  Dusk = 5,
  Clear = 6,
  Foggy = 7,
  FoggyDust = 8,
  FoggyCold = 9,
  Mountain = 10,
  TintSepia = 11,
  TintBW = 12,
  TintBlue = 13,
  TintGreen = 14,
  TintYello = 15,
  TintPurple = 16,
  TintOrange = 17,
  GrassLand = 18,
  FireWork = 19,
  Matrix = 20,
};
// One more than the last enumerator, Matrix = 20; it sizes the name table.
inline constexpr int kWeatherCount = 21;

enum class SpecialWeatherEnum { Snow = 0, Rain = 1, Thurd = 2 };

// Colours given as 8-bit components.
constexpr platform::Color Color32(int r, int g, int b, int a = 255) {
  // The float divisor avoids integer division, which would turn every component below 255 into 0.
  // For example, 191 becomes about 0.749. Nothing is clamped, so components should stay within 0
  // to 255.
  return platform::Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

class WeatherDataClass {
 public:
  struct SpecialWeather {
    // With the default of 0 here and in the duration, a preset that sets neither carries no
    // special weather values beyond the Snow placeholder.
    int SpecialWeatherChance = 0;
    SpecialWeatherEnum specialWeather = SpecialWeatherEnum::Snow;
    int newWeatherStateDuration = 0;

    template <class V>
    void Fields(V& v) {
      v("SpecialWeatherChance", SpecialWeatherChance);
      v("specialWeather", specialWeather);
      v("newWeatherStateDuration", newWeatherStateDuration);
    }
  };

  std::string name;
  // A preset that doesn't set its type counts as Garage, whereas WeatherProperty falls back to
  // Normal.
  WeatherEnum type = WeatherEnum::Garage;
  platform::Color ambientColor = Color32(191, 209, 247);
  float ambientIntensity = 1.f;
  platform::Color directionalColor = Color32(223, 198, 166);
  float directionalIntensity = 1.f;
  platform::Vector3 directionalAngle{112.f, -45.f, 0.f};
  platform::Color fogColor = Color32(121, 155, 189);
  platform::Vector2 fogRange{0.f, 500.f};
  // An untinted sky unless the preset says otherwise.
  platform::Color SkyboxColor = platform::Color::white();
  bool PostProcessActive = false;
  // The bloom settings of this weather, as authored; the game manager copies them into
  // the renderer's bloom record.
  platform::json PostProcessSetting = platform::json::object();
  std::string SkyboxShader;  // the skybox material's name
  platform::Color LightColor = platform::Color::white();
  platform::Color CameraBackColor = platform::Color::black();
  SpecialWeather specialWeather;

  // A member missing from this list is never shown to the visitor and keeps its default. The
  // quoted names are separate from the C++ names, so renaming a member must leave its string
  // alone.
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("ambientColor", ambientColor);
    v("ambientIntensity", ambientIntensity);
    v("directionalColor", directionalColor);
    v("directionalIntensity", directionalIntensity);
    v("directionalAngle", directionalAngle);
    v("fogColor", fogColor);
    v("fogRange", fogRange);
    v("SkyboxColor", SkyboxColor);
    v("PostProcessActive", PostProcessActive);
    v("PostProcessSetting", PostProcessSetting);
    v("SkyboxShader", SkyboxShader);
    v("LightColor", LightColor);
    v("CameraBackColor", CameraBackColor);
    v("specialWeather", specialWeather);
  }
};

// The weather a mode template names for its runs: a run applies `weatherBase`.
struct WeatherProperty {
  WeatherEnum weatherBase = WeatherEnum::Normal;
  std::vector<WeatherEnum> weatherEnum;
  bool LoadBySenario = false;
  bool SelectRandomStart = false;

  template <class V>
  void Fields(V& v) {
    v("weatherBase", weatherBase);
    v("weatherEnum", weatherEnum);
    v("LoadBySenario", LoadBySenario);
    v("SelectRandomStart", SelectRandomStart);
  }
};

}  // namespace game

namespace platform {
// Specialised inside platform because the primary template belongs to that namespace.
template <>
struct EnumNames<game::WeatherEnum> {
  static std::span<const char* const> names() {
    // Static storage matters here: the returned span only points at the array, which must outlive
    // the call. A surplus name fails to compile, but a missing one leaves a null pointer at the
    // end.
    static constexpr std::array<const char*, game::kWeatherCount> n{
        "Garage",    "Normal",    "Warm",       "Cold",       "Night",     "Dusk",     "Clear",
        "Foggy",     "FoggyDust", "FoggyCold",  "Mountain",   "TintSepia", "TintBW",   "TintBlue",
        "TintGreen", "TintYello", "TintPurple", "TintOrange", "GrassLand", "FireWork", "Matrix"};
    return n;
  }
};
template <>
struct EnumNames<game::SpecialWeatherEnum> {
  static std::span<const char* const> names() {
    // The count is written by hand, so it has to grow with SpecialWeatherEnum.
    static constexpr std::array<const char*, 3> n{"Snow", "Rain", "Thurd"};
    return n;
  }
};
}  // namespace platform

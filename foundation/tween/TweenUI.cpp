// Tween families of UI widgets: graphic colours and alpha, image fill, slider value.
#include <cmath>

#include "foundation/tween/Tween.h"
#include "foundation/tween/TweenDrive.h"

namespace game {

using namespace tweening;
using platform::Color;
using platform::Graphic;
using platform::Image;
using platform::Ref;
using platform::Routine;
using platform::Slider;
using platform::Text;
namespace math = platform::math;

namespace {

// Fades and fills UI widgets over several frames. Starters build a routine through the factory of
// the matching name and pass it to `Start`; the factories wrap a family struct in `Drive`, which
// steps it once per frame while the widget exists. Images and texts share the colour and alpha
// families through their common Graphic reference, and the slider uses the generic float families
// through SliderAccess. Timed families take their start value in Begin, so a tween continues from
// whatever the widget shows when it starts.
constexpr float kNear = 0.01f;
constexpr float kFillMaxSeconds = 1.f;  // a fill lerp never takes longer than this

struct ColorTimed {
  Ref<Graphic> graphic;
  Color target;
  float duration;
  bool scaled;
  Color start;
  float timer = 0;

  bool Alive() const { return static_cast<bool>(graphic); }
  // A duration that is not above zero writes the target at once and ends without waiting a frame.
  // This also keeps the division in Step from meeting a zero.
  bool Begin() {
    if (NoDuration(duration)) {
      End();
      return false;
    }
    start = graphic->color();
    timer = 0;
    Step();
    return true;
  }
  // The timer grows before the write, so the starting frame already shows some progress: with
  // duration 1 and a frame of 0.25 s the first colour is a quarter of the way.
  void Step() {
    timer += Dt(scaled);
    graphic->set_color(Color::Lerp(start, target, Clamp01(timer / duration)));
  }
  bool Done() const { return timer / duration >= 1.f; }
  void End() { graphic->set_color(target); }
};

// The end test looks at the alpha this routine last wrote.
struct AlphaTimed {
  Ref<Graphic> graphic;
  float target;
  float duration;
  bool scaled;
  Color start;
  float alpha = 0;
  float timer = 0;

  bool Alive() const { return static_cast<bool>(graphic); }
  bool Begin() {
    // Read before the duration test because End takes red, green and blue from `start`, also when
    // the tween ends at once.
    start = graphic->color();
    if (NoDuration(duration)) {
      End();
      return false;
    }
    timer = 0;
    Step();
    return true;
  }
  void Step() {
    timer += Dt(scaled);
    alpha = start.a + (target - start.a) * Clamp01(timer / duration);
    // Red, green and blue come from the start colour at each write, so a tint set by other code
    // during the fade is overwritten.
    graphic->set_color({start.r, start.g, start.b, alpha});
  }
  // The fade ends by closeness, not by time: from 1 to 0 over 2 s, alpha falls below 0.01 just
  // after 1.98 s. A start already that close to the target ends in the frame after the first step.
  bool Done() const { return std::fabs(alpha - target) < kNear; }
  void End() { graphic->set_color({start.r, start.g, start.b, target}); }
};

struct FillTimed {
  Ref<Image> img;
  float target;
  float duration;
  bool scaled;
  Tween::Action endAction;
  Tween::FloatAction onChanging;
  float start = 0;
  float timer = 0;

  bool Alive() const { return static_cast<bool>(img); }
  bool Begin() {
    if (NoDuration(duration)) {
      End();
      return false;
    }
    start = img->fillAmount();
    timer = 0;
    Step();
    return true;
  }
  // The callback gets the amount read back from the image, after the write.
  void Step() {
    timer += Dt(scaled);
    img->set_fillAmount(start + (target - start) * Clamp01(timer / duration));
    if (onChanging) onChanging(img->fillAmount());
  }
  // The timer test caps the tween whatever its duration. From 0 to 1 over 4 s the fill has reached
  // 0.25 after one second, and the next frame jumps to 1 through End.
  bool Done() const { return std::fabs(img->fillAmount() - target) < kNear || timer >= kFillMaxSeconds; }
  // Sets the fill first so that `endAction` sees the final amount. `onChanging` is not told of
  // this write, so code that needs the exact end value should use `endAction`.
  void End() {
    img->set_fillAmount(target);
    if (endAction) endAction();
  }
};

struct FillTowards {
  Ref<Image> img;
  float target;
  // Fill amount per second: at speed 0.5 a full sweep from 0 to 1 takes about two seconds.
  float speed;
  bool scaled;
  Tween::Action action;
  Tween::FloatAction onChanging;

  bool Alive() const { return static_cast<bool>(img); }
  bool Begin() {
    Step();
    return true;
  }
  void Step() {
    img->set_fillAmount(math::MoveTowards(img->fillAmount(), target, speed * Dt(scaled)));
    if (onChanging) onChanging(img->fillAmount());
  }
  // An exact comparison, so the target must be a value that the image gives back unchanged after
  // it is set.
  bool Done() const { return img->fillAmount() == target; }
  void End() {
    img->set_fillAmount(target);
    if (action) action();
  }
};

// The property adapter that FloatTowards and FloatTimed expect. Its methods can be const although
// Set changes the slider, because only the widget behind the reference is modified.
struct SliderAccess {
  Ref<Slider> slider;
  bool Alive() const { return static_cast<bool>(slider); }
  float Get() const { return slider->value(); }
  void Set(float v) const { slider->set_value(v); }
};

}  // namespace

// --- starters

Tween::Handle Tween::LerpTo(Ref<Image> img, Color target, float duration, bool scaledTime) {
  return Start(Instance()->LerpToRoutine(img, target, duration, scaledTime));
}
Tween::Handle Tween::LerpTo(Ref<Text> txt, Color target, float duration, bool scaledTime) {
  return Start(Instance()->LerpToRoutine(txt, target, duration, scaledTime));
}
Tween::Handle Tween::ChangeAlpha(Ref<Image> img, float target, float duration, bool scaledTime) {
  return Start(Instance()->ChangeAlphaLerp(img, target, duration, scaledTime));
}
Tween::Handle Tween::ChangeAlpha(Ref<Text> txt, float target, float duration, bool scaledTime) {
  return Start(Instance()->ChangeAlphaLerp(txt, target, duration, scaledTime));
}
// A duration above `kFillMaxSeconds` slows the visible movement but does not delay `endAction`
// beyond that cap.
Tween::Handle Tween::FillAmountLerp(Ref<Image> img, float target, float duration, bool scaledTime,
                                    Action endAction, FloatAction onChaningAction) {
  return Start(Instance()->FillAmountLerpRoutine(img, target, duration, scaledTime, std::move(endAction),
                                                 std::move(onChaningAction)));
}
// Unlike the timed fill this one has no time cap: its length depends on the distance and
// `moveSpeed`.
Tween::Handle Tween::FillAmountMoveTowards(Ref<Image> img, float target, float moveSpeed, bool scaledTime,
                                           Action action, FloatAction onChaningAction) {
  return Start(Instance()->FillAmountMoveTowardsRoutine(img, target, moveSpeed, scaledTime, std::move(action),
                                                        std::move(onChaningAction)));
}
Tween::Handle Tween::SliderValueMoveTowards(Ref<Slider> slider, float target, float moveSpeed,
                                            bool scaledTime, Action action, FloatAction onChaningAction) {
  return Start(Instance()->SliderValueMoveTowardsRoutine(slider, target, moveSpeed, scaledTime,
                                                         std::move(action), std::move(onChaningAction)));
}
Tween::Handle Tween::SliderValueLerp(Ref<Slider> slider, float target, float duration, bool scaledTime) {
  return Start(Instance()->SliderValueLerpRoutine(slider, target, duration, scaledTime));
}

// --- factories

Routine Tween::LerpToRoutine(Ref<Image> img, Color target, float duration, bool scaledTime) {
  // The empty braces only fill the place of `start`, which Begin reads from the graphic before the
  // first step uses it.
  return Drive(ColorTimed{Ref<Graphic>(img), target, duration, scaledTime, {}});
}
Routine Tween::LerpToRoutine(Ref<Text> txt, Color target, float duration, bool scaledTime) {
  return Drive(ColorTimed{Ref<Graphic>(txt), target, duration, scaledTime, {}});
}
Routine Tween::ChangeAlphaLerp(Ref<Image> img, float target, float duration, bool scaledTime) {
  return Drive(AlphaTimed{Ref<Graphic>(img), target, duration, scaledTime, {}});
}
Routine Tween::ChangeAlphaLerp(Ref<Text> txt, float target, float duration, bool scaledTime) {
  return Drive(AlphaTimed{Ref<Graphic>(txt), target, duration, scaledTime, {}});
}
Routine Tween::FillAmountLerpRoutine(Ref<Image> img, float target, float duration, bool scaledTime,
                                     Action endAction, FloatAction onChaningAction) {
  return Drive(
      FillTimed{img, target, duration, scaledTime, std::move(endAction), std::move(onChaningAction)});
}
Routine Tween::FillAmountMoveTowardsRoutine(Ref<Image> img, float target, float moveSpeed, bool scaledTime,
                                            Action action, FloatAction onChaningAction) {
  return Drive(
      FillTowards{img, target, moveSpeed, scaledTime, std::move(action), std::move(onChaningAction)});
}
Routine Tween::SliderValueMoveTowardsRoutine(Ref<Slider> slider, float target, float moveSpeed,
                                             bool scaledTime, Action action, FloatAction onChaningAction) {
  // The inner braces build the SliderAccess. The callbacks are moved into the family, which lives
  // in the routine for as long as the tween runs.
  return Drive(FloatTowards<SliderAccess>{
      {slider}, target, moveSpeed, scaledTime, std::move(action), std::move(onChaningAction)});
}
Routine Tween::SliderValueLerpRoutine(Ref<Slider> slider, float target, float duration, bool scaledTime) {
  // `kNear` is in the slider's own units. On a lerp from 0 to 100 over 1 s it cuts off only the
  // last ten-thousandth of the time.
  return Drive(FloatTimed<SliderAccess>{{slider}, target, duration, scaledTime, kNear});
}

}  // namespace game

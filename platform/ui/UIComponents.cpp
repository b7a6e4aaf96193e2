// Names of the UI components in templates and scenes.
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// Ties each UI component class to the string that stands for it in templates and scenes. The
// string is separate from the C++ name: a class can be renamed if its string stays, but changing a
// string cuts off data that still uses the old one. Graphic and Selectable, the bases of Text,
// Toggle and Slider, have no entry here.
NL_REGISTER_COMPONENT(platform::RectTransform, "RectTransform");
NL_REGISTER_COMPONENT(platform::Canvas, "Canvas");
NL_REGISTER_COMPONENT(platform::CanvasScaler, "CanvasScaler");
NL_REGISTER_COMPONENT(platform::CanvasGroup, "CanvasGroup");
NL_REGISTER_COMPONENT(platform::Image, "Image");
NL_REGISTER_COMPONENT(platform::Text, "Text");
NL_REGISTER_COMPONENT(platform::Button, "Button");
NL_REGISTER_COMPONENT(platform::Toggle, "Toggle");
NL_REGISTER_COMPONENT(platform::Slider, "Slider");
NL_REGISTER_COMPONENT(platform::InputField, "InputField");
NL_REGISTER_COMPONENT(platform::ScrollRect, "ScrollRect");
NL_REGISTER_COMPONENT(platform::RectMask2D, "RectMask2D");
NL_REGISTER_COMPONENT(platform::Mask, "Mask");
NL_REGISTER_COMPONENT(platform::PointerEvents, "PointerEvents");

/*
 * Keeps each light in RenderWorld's list from activation until deactivation or detachment, and
 * searches that list for the sun.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::Light, "Light");

void Light::OnActivated() {
  Behaviour::OnActivated();
  RenderWorld::Get().lights.Add(this);
}

void Light::OnDeactivated() {
  RenderWorld::Get().lights.Remove(this);
  Behaviour::OnDeactivated();
}

void Light::OnDetached() {
  RenderWorld::Get().lights.Remove(this);
}

Light* Light::Sun() {
  Light* best = nullptr;
  RenderWorld::Get().lights.ForEach([&](Light* l) {
    if (!l->isActiveAndEnabled() || l->type() != LightType::Directional) return;
    // The strict comparison keeps the first light visited when intensities tie; a lone light of
    // intensity 0 still counts.
    if (!best || l->intensity() > best->intensity()) best = l;
  });
  return best;
}

}  // namespace platform

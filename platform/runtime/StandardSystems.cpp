/*
 * Adds the engine's systems in a fixed sequence, input first and UI last, and returns their
 * pointers in one struct. The options come by value because the renderer they own is moved into
 * the render system.
 */
#include "platform/runtime/StandardSystems.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"

namespace platform {

StandardSystems AddStandardSystems(Engine& engine, StandardSystemsOptions options) {
  StandardSystems s;
  s.input = engine.AddSystem<InputSystem>();
  s.physics = engine.AddSystem<PhysicsWorld>();
  s.animator = engine.AddSystem<AnimatorSystem>();
  s.audio = AudioSystem::Install(engine, options.audioDevice);
  std::unique_ptr<RenderBackend> backend = std::move(options.renderer);
  // RenderSystem gets a backend even when the caller chose none.
  if (!backend) backend = std::make_unique<NullBackend>();
  s.render = engine.AddSystem<RenderSystem>(std::move(backend));
  s.ui = engine.AddSystem<UISystem>();
  return s;
}

}  // namespace platform

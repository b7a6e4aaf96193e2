#pragma once
// The set of engine systems the game runs on, added in one call by the app and by tests:
// input, physics, animation, audio, rendering and UI.
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

class PhysicsWorld;
class InputSystem;
class AnimatorSystem;
class AudioSystem;
class RenderSystem;
class RenderBackend;
class UISystem;

struct StandardSystemsOptions {
  bool audioDevice = false;                 // try a real audio device (else the null backend)
  std::unique_ptr<RenderBackend> renderer;  // null: the recording null backend
};

struct StandardSystems {
  InputSystem* input = nullptr;
  PhysicsWorld* physics = nullptr;
  AnimatorSystem* animator = nullptr;
  AudioSystem* audio = nullptr;
  RenderSystem* render = nullptr;
  UISystem* ui = nullptr;
};

StandardSystems AddStandardSystems(Engine& engine, StandardSystemsOptions options = {});

}  // namespace platform

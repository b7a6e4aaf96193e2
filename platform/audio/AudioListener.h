#pragma once
// The ears of the scene (usually on the main camera). 3D sources are attenuated by their
// distance to the active listener and panned by its right axis. The first listener
// switched on is the active one while it stays on.
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class AudioListener : public Behaviour {
 public:
  ~AudioListener() override;

  // Master volume over every source, 0..1.
  static float volume();
  static void set_volume(float v);
  // Pauses every source that does not ignore the listener's pause.
  static bool pause();
  static void set_pause(bool p);
  // Back to volume 1 and no pause (a new audio system starts from there).
  static void ResetGlobals();

  template <class V>
  void Fields(V&) {}

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace platform

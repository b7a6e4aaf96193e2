#pragma once
// A sound source on a game object: one clip played with Play (looping or not), plus any
// number of overlapping one-shots. Play positions advance in the audio system each frame;
// a source whose object or component is switched off stops, and plays again on being
// switched on when playOnAwake is set.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  // A temporary object "One shot audio" at `position` playing `clip` in 3D; it destroys
  // itself when the clip has played. Returns the source (null when no clip or no engine).
  static AudioSource* PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume = 1.f);

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops the current playback and rewinds (one-shots play on).
  void set_clip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  void set_loop(bool l) { loop_ = l; }
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool p) { playOnAwake_ = p; }
  float volume() const;  // 0..1
  void set_volume(float v);
  float pitch() const;  // playback speed, 0..3
  void set_pitch(float p);
  bool mute() const { return mute_; }
  void set_mute(bool m) { mute_ = m; }
  float spatialBlend() const;  // 0 = 2D, 1 = 3D
  void set_spatialBlend(float b);
  float minDistance() const;
  void set_minDistance(float d);
  float maxDistance() const;
  void set_maxDistance(float d);
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void set_ignoreListenerPause(bool i) { ignoreListenerPause_ = i; }
  // Mixer group by name: "SFX" (main mixer) or "Mixer/Group"; "" plays straight to the listener.
  const std::string& outputAudioMixerGroup() const { return outputGroup_; }
  void set_outputAudioMixerGroup(std::string path);
  // The group the name resolves to (null when none or not found).
  AudioMixerGroup* outputGroup();

  // Play position of the clip in seconds. Set while stopped, it is where the next Play starts.
  float time() const { return static_cast<float>(position_); }
  double timeAsDouble() const { return position_; }
  void set_time(float seconds);
  // True while the clip or a one-shot plays (also under the listener's pause; false once
  // this source is paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  // Starts the clip from the start (or the position set while stopped); resumes a paused source.
  void Play();
  void Stop();  // the clip and every one-shot
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);

  // Number of one-shots still sounding.
  size_t oneShotCount() const { return oneShots_.size(); }

  template <class V>
  void Fields(V& v) {
    v("clip", clip_);
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
    v("volume", volume_);
    v("pitch", pitch_);
    v("mute", mute_);
    v("spatialBlend", spatialBlend_);
    v("minDistance", minDistance_);
    v("maxDistance", maxDistance_);
    v("outputAudioMixerGroup", outputGroup_);
    v("ignoreListenerPause", ignoreListenerPause_);
  }

  // --- used by the audio system ---
  struct OneShot {
    AudioClipPtr clip;
    double position = 0;
    float volumeScale = 1;
    uint64_t voiceId = 0;
  };
  bool playingClip() const { return playing_; }
  uint64_t voiceId() const { return voiceId_; }
  uint32_t generation() const { return generation_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  bool destroyWhenDone() const { return destroyWhenDone_; }
  // Moves the play positions on by `seconds` of playback (before pitch).
  void Advance(double seconds);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDetached() override;

 private:
  bool CanPlay(const char* what) const;
  uint64_t NextVoiceId();

  AudioClipPtr clip_;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool mute_ = false;
  float spatialBlend_ = 0.f;
  float minDistance_ = 1.f;
  float maxDistance_ = 500.f;
  std::string outputGroup_;
  bool ignoreListenerPause_ = false;

  bool playing_ = false;
  bool paused_ = false;
  bool seekPending_ = false;
  double position_ = 0;
  uint64_t voiceId_ = 0;
  uint32_t generation_ = 0;
  uint32_t voiceSerial_ = 0;
  std::vector<OneShot> oneShots_;
  bool destroyWhenDone_ = false;
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;  // the system this source is registered with

  AudioMixerPtr groupOwner_;
  AudioMixerGroup* group_ = nullptr;
  std::string groupResolvedFor_;
  unsigned groupGeneration_ = 0;
};

}  // namespace platform

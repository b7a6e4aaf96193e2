/*
 * Forwards a clip to the audio manager and remembers the pool source it got, so a later call can
 * stop it. Play and PlayLoop replace that reference, while the one-shots leave it alone.
 */
#include "foundation/audio/AudioClipPlayer.h"

#include "foundation/audio/AudioManager.h"

namespace game {

void AudioClipPlayer::Play(platform::Transform* parentSound) {
  // The pool may have given this source to another entry since; comparing clips avoids cutting off
  // that other sound.
  if (platform::AudioSource* previous = childAS.get(); previous && audioClip && previous->clip() == audioClip)
    previous->Stop();
  AudioManager* m = AudioManager::Instance();
  childAS.Reset(m ? m->Play(audioClip, volume, parentSound) : nullptr);
}

void AudioClipPlayer::PlayOneShot(platform::Transform* /*parentSound*/) {
  if (AudioManager* m = AudioManager::Instance()) m->Play(audioClip, 1.f);
}

void AudioClipPlayer::PlayOneShot(float level) {
  if (AudioManager* m = AudioManager::Instance()) m->Play(audioClip, level);
}

void AudioClipPlayer::PlayLoop(platform::Transform* parentSound) {
  AudioManager* m = AudioManager::Instance();
  childAS.Reset(m ? m->PlayLoop(audioClip, volume, parentSound, "") : nullptr);
}

void AudioClipPlayer::Stop() {
  if (platform::AudioSource* source = childAS.get())
    if (AudioManager* m = AudioManager::Instance()) m->StopLoop(source);
  childAS.Reset();
}

}  // namespace game

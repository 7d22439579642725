// The SDL_mixer audio backend: 22050 Hz stereo, one mixer channel per engine channel, sounds decoded
// from bytes read through the resources (WAV, OGG, MP3). Volumes and fades are ours (ChannelAudio),
// pushed to the mixer each frame, so a sound faded to 0 keeps playing.
#pragma once
#include <map>
#include <string>

#include "engine/audio/channel_audio.hpp"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public ChannelAudio {
 public:
  // `res` may be null (then every sound is silent). When no audio device opens, the backend still
  // keeps all the state and times sounds by their length, like the null backend.
  explicit SdlAudio(const Resources* res, int channels = 32, int rate = 22050);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void setResources(const Resources* res) { res_ = res; }
  SoundId load(const std::string& path, bool stream = false) override;
  void unload(SoundId id) override;
  void update(double nowMs) override;
  bool deviceOpen() const { return open_; }

 protected:
  bool startVoice(int channel, SoundId id, int loops) override;
  void stopVoice(int channel) override;
  void pauseVoice(int channel) override;
  void resumeVoice(int channel) override;
  void applyVolume(int channel, float v) override;

 private:
  const Resources* res_;
  bool open_ = false;
  int rate_ = 22050;
  std::map<SoundId, Mix_Chunk*> chunks_;
};

std::unique_ptr<Audio> makeSdlAudio(const Resources* res, int channels = 32);

}  // namespace eng

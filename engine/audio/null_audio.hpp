// The headless audio backend: all the state of a real one, nothing audible, and a log of calls.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/channel_audio.hpp"

namespace eng {

class NullAudio : public ChannelAudio {
 public:
  NullAudio(Resources& res, int channels = 32);
  SoundId load(const std::string& path, bool stream = false) override;

  int play(SoundId id, int channel = 0, int loops = 0, std::function<void(bool)> onComplete = {}) override;
  void stop(int channel = 0) override;
  void pause(int channel = 0) override;
  void resume(int channel = 0) override;
  void setVolume(float v, int channel = 0) override;
  void fade(int channel, double ms, float to) override;
  void reserveChannels(int n) override;

  // One line a call, e.g. "load sfx/door.wav 1000", "play 3 sfx/door.wav loops=0", "fade 1 500 0".
  std::vector<std::string> calls;

 private:
  Resources& res_;
};

// Length of a RIFF/WAVE file from its header; 0 when it is not one.
double wavDurationMs(std::string_view bytes);

}  // namespace eng

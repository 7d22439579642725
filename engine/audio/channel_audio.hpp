// The observable state every audio backend shares: sounds, channels, reservation, volumes, fades
// and completions. A backend derives from it and makes the sound audible through the voice hooks.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"

namespace eng {

class ChannelAudio : public Audio {
 public:
  explicit ChannelAudio(int channels);

  void unload(SoundId id) override;
  bool isSilent(SoundId id) const override;
  double durationMs(SoundId id) const override;
  const std::string& pathOf(SoundId id) const;

  int play(SoundId id, int channel = 0, int loops = 0, std::function<void(bool)> onComplete = {}) override;
  void stop(int channel = 0) override;
  void pause(int channel = 0) override;
  void resume(int channel = 0) override;
  void setVolume(float v, int channel = 0) override;
  float volume(int channel = 0) const override;
  void fade(int channel, double ms, float to) override;
  bool isActive(int channel) const override;
  bool isPlaying(int channel) const override;
  bool isPaused(int channel) const override;
  SoundId playingOn(int channel) const override;
  // First free channel at or after `start` that is not reserved; 0 when none.
  int findFreeChannel(int start = 1) const override;
  void reserveChannels(int n) override;
  int reserved() const override { return reserved_; }
  int channels() const override { return int(channels_.size()); }
  void update(double nowMs) override;

 protected:
  // A sound that cannot be read plays silently for this long, so "has it ended" logic still works.
  static constexpr double kPlausibleSoundMs = 1000;
  struct Sound {
    std::string path;
    double durationMs = kPlausibleSoundMs;
    bool silent = true;
    bool stream = false;
  };
  SoundId addSound(Sound s);
  const Sound* sound(SoundId id) const;

  // Backend hooks. startVoice returns true when the backend really plays the sound and will report
  // its end through voiceEnded; otherwise the sound's end is timed from its duration.
  virtual bool startVoice(int, SoundId, int) { return false; }
  virtual void stopVoice(int) {}
  virtual void pauseVoice(int) {}
  virtual void resumeVoice(int) {}
  virtual void applyVolume(int, float) {}
  // Called by the backend (on the main thread) when a voice it plays finished by itself.
  void voiceEnded(int channel);

 private:
  struct Fade {
    bool active = false;
    float from = 0, to = 0;
    double ms = 0, elapsed = 0;
    bool anchored = false;
    double anchor = 0;
  };
  struct Channel {
    SoundId sound = 0;
    bool active = false, paused = false;
    bool timed = true;
    bool ended = false;  // a real voice reported its end; handled in update
    int loops = 0;
    double elapsed = 0;  // playing time, pauses excluded
    bool anchored = false;
    double anchor = 0;
    float volume = 1;
    Fade fade;
    std::function<void(bool)> onComplete;
  };
  bool valid(int channel) const { return channel >= 1 && channel <= int(channels_.size()); }
  Channel& ch(int channel) { return channels_[std::size_t(channel - 1)]; }
  const Channel& ch(int channel) const { return channels_[std::size_t(channel - 1)]; }
  // Clears the channel and returns its completion callback (so it can run after the state is sound).
  std::function<void(bool)> release(int channel, bool stopVoiceToo);
  void pushVolume(int channel);
  void stopOne(int channel);
  void pauseOne(int channel);
  void resumeOne(int channel);
  void fadeOne(int channel, double ms, float to);

  std::vector<Channel> channels_;
  std::map<SoundId, Sound> sounds_;
  SoundId nextId_ = 1;
  int reserved_ = 0;
  float master_ = 1;
  static const std::string noPath_;
};

}  // namespace eng

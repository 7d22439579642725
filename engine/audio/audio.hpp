// Audio behind one interface: channels 1..N (the game reserves some for music), per-channel and
// master volume, fades driven by the engine each frame (a sound faded to 0 keeps playing).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Resources;
using SoundId = std::uint64_t;

class Audio {
 public:
  virtual ~Audio() = default;
  // Loads from the resources; a missing or unreadable file gives a silent sound of plausible
  // length, so "has it ended" logic still works. Never 0.
  virtual SoundId load(const std::string& path, bool stream = false) = 0;
  virtual void unload(SoundId id) = 0;
  virtual bool isSilent(SoundId id) const = 0;
  virtual double durationMs(SoundId id) const = 0;

  // channel 0 picks a free unreserved channel; loops 0 plays once, -1 for ever.
  // onComplete(true) when it ended by itself, (false) when stopped. Returns the channel or 0.
  virtual int play(SoundId id, int channel = 0, int loops = 0, std::function<void(bool)> onComplete = {}) = 0;
  virtual void stop(int channel = 0) = 0;  // 0: all
  virtual void pause(int channel = 0) = 0;
  virtual void resume(int channel = 0) = 0;
  virtual void setVolume(float v, int channel = 0) = 0;  // 0: master
  virtual float volume(int channel = 0) const = 0;
  virtual void fade(int channel, double ms, float to) = 0;  // 0: all
  virtual bool isActive(int channel) const = 0;   // playing or paused
  virtual bool isPlaying(int channel) const = 0;
  virtual bool isPaused(int channel) const = 0;
  virtual SoundId playingOn(int channel) const = 0;
  virtual int findFreeChannel(int start = 1) const = 0;
  virtual void reserveChannels(int n) = 0;
  virtual int reserved() const = 0;
  virtual int channels() const = 0;
  // Drives fades and completions; the engine calls it once a frame with the clock's time.
  virtual void update(double nowMs) = 0;
};

// Keeps all the state of a real backend and a log of calls, and plays nothing.
std::unique_ptr<Audio> makeNullAudio(Resources& res, int channels = 32);

}  // namespace eng

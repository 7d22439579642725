/*
 * Tracks which sound sits on each channel and when it ends, leaving the audible part to the
 * backend hooks. play() claims a channel and asks startVoice for a real voice; when that returns
 * false, the channel is timed from the sound's duration. Either way a natural end is acted on in
 * update(), which also moves the fades. release() is the common exit for stopped, replaced,
 * unloaded and finished sounds: it empties the channel first and hands back the callback, which
 * its callers run afterwards.
 */
#include "engine/audio/channel_audio.hpp"

#include <algorithm>

namespace eng {

const std::string ChannelAudio::noPath_;

ChannelAudio::ChannelAudio(int channels) : channels_(std::size_t(std::max(channels, 1))) {}

SoundId ChannelAudio::addSound(Sound s) {
  // The negated test also catches NaN, along with zero and negative lengths; a timed sound of
  // length 0 would complete at its first update.
  if (!(s.durationMs > 0)) s.durationMs = kPlausibleSoundMs;
  SoundId id = nextId_++;
  sounds_[id] = std::move(s);
  return id;
}

const ChannelAudio::Sound* ChannelAudio::sound(SoundId id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? nullptr : &it->second;
}

void ChannelAudio::unload(SoundId id) {
  if (!sound(id)) return;
  for (int c = 1; c <= channels(); ++c)
    if (ch(c).active && ch(c).sound == id) {
      if (auto cb = release(c, true)) cb(false);
    }
  sounds_.erase(id);
}

bool ChannelAudio::isSilent(SoundId id) const {
  const Sound* s = sound(id);
  return !s || s->silent;
}

double ChannelAudio::durationMs(SoundId id) const {
  const Sound* s = sound(id);
  return s ? s->durationMs : 0;
}

const std::string& ChannelAudio::pathOf(SoundId id) const {
  const Sound* s = sound(id);
  return s ? s->path : noPath_;
}

int ChannelAudio::findFreeChannel(int start) const {
  // With 4 channels reserved and start 1, the search begins at 5. Reservation only steers this
  // search: play() still accepts a reserved channel by number.
  for (int c = std::max({start, 1, reserved_ + 1}); c <= channels(); ++c)
    if (!ch(c).active) return c;
  return 0;
}

void ChannelAudio::reserveChannels(int n) { reserved_ = std::clamp(n, 0, channels()); }

std::function<void(bool)> ChannelAudio::release(int channel, bool stopVoiceToo) {
  Channel& c = ch(channel);
  auto cb = std::move(c.onComplete);
  // A moved-from std::function has unspecified content, so it is emptied explicitly.
  c.onComplete = nullptr;
  // Has to be read before active is cleared. The channel volume is not reset below, so the next
  // sound here starts with it.
  bool wasReal = c.active && !c.timed;
  c.active = c.paused = c.ended = false;
  c.sound = 0;
  c.elapsed = 0;
  c.anchored = false;
  c.fade.active = false;
  if (stopVoiceToo && wasReal) stopVoice(channel);
  return cb;
}

int ChannelAudio::play(SoundId id, int channel, int loops, std::function<void(bool)> onComplete) {
  if (!sound(id)) return 0;
  if (channel == 0) channel = findFreeChannel();
  if (!valid(channel)) return 0;
  if (ch(channel).active) {
    if (auto cb = release(channel, true)) cb(false);
  }
  Channel& c = ch(channel);
  c.sound = id;
  c.active = true;
  c.paused = false;
  // Every negative count becomes -1, the one value for endless that the hooks receive.
  c.loops = loops < 0 ? -1 : loops;
  c.elapsed = 0;
  c.anchored = false;
  c.onComplete = std::move(onComplete);
  c.timed = !startVoice(channel, id, c.loops);
  pushVolume(channel);
  return channel;
}

void ChannelAudio::stop(int channel) {
  if (channel == 0) {
    for (int c = 1; c <= channels(); ++c) stopOne(c);
    return;
  }
  stopOne(channel);
}

void ChannelAudio::stopOne(int channel) {
  if (!valid(channel) || !ch(channel).active) return;
  if (auto cb = release(channel, true)) cb(false);
}

void ChannelAudio::pause(int channel) {
  if (channel == 0) {
    for (int c = 1; c <= channels(); ++c) pauseOne(c);
    return;
  }
  pauseOne(channel);
}

void ChannelAudio::pauseOne(int channel) {
  if (!valid(channel) || !ch(channel).active || ch(channel).paused) return;
  ch(channel).paused = true;
  if (!ch(channel).timed) pauseVoice(channel);
}

void ChannelAudio::resume(int channel) {
  if (channel == 0) {
    for (int c = 1; c <= channels(); ++c) resumeOne(c);
    return;
  }
  resumeOne(channel);
}

void ChannelAudio::resumeOne(int channel) {
  if (!valid(channel) || !ch(channel).active || !ch(channel).paused) return;
  ch(channel).paused = false;
  if (!ch(channel).timed) resumeVoice(channel);
}

// The backend gets the product: master 0.5 and channel 0.5 apply 0.25. An idle channel just stores
// its volume until play() pushes it.
void ChannelAudio::pushVolume(int channel) {
  if (ch(channel).active) applyVolume(channel, master_ * ch(channel).volume);
}

void ChannelAudio::setVolume(float v, int channel) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (channel == 0) {
    master_ = v;
    for (int c = 1; c <= channels(); ++c) pushVolume(c);
    return;
  }
  if (!valid(channel)) return;
  ch(channel).volume = v;
  // Without this a running fade would overwrite the new volume at the next update.
  ch(channel).fade.active = false;
  pushVolume(channel);
}

float ChannelAudio::volume(int channel) const {
  if (channel == 0) return master_;
  return valid(channel) ? ch(channel).volume : 0.0f;
}

void ChannelAudio::fade(int channel, double ms, float to) {
  if (channel == 0) {
    for (int c = 1; c <= channels(); ++c) fadeOne(c, ms, to);
    return;
  }
  fadeOne(channel, ms, to);
}

void ChannelAudio::fadeOne(int channel, double ms, float to) {
  if (!valid(channel)) return;
  to = std::clamp(to, 0.0f, 1.0f);
  Channel& c = ch(channel);
  // A silent channel has nothing to fade: it just takes the volume.
  if (!(ms > 0) || !c.active) {
    c.volume = to;
    c.fade.active = false;
    pushVolume(channel);
    return;
  }
  // Starting from the current volume lets a new fade take over from a running one without a jump.
  c.fade = Fade{true, c.volume, to, ms, 0, false, 0};
}

bool ChannelAudio::isActive(int channel) const { return valid(channel) && ch(channel).active; }
bool ChannelAudio::isPlaying(int channel) const {
  return valid(channel) && ch(channel).active && !ch(channel).paused;
}
bool ChannelAudio::isPaused(int channel) const {
  return valid(channel) && ch(channel).active && ch(channel).paused;
}
SoundId ChannelAudio::playingOn(int channel) const {
  return valid(channel) && ch(channel).active ? ch(channel).sound : 0;
}

// Only marks the end; update() releases the channel. Reports for idle or timed channels are
// dropped, because they cannot belong to the sound there now.
void ChannelAudio::voiceEnded(int channel) {
  if (valid(channel) && ch(channel).active && !ch(channel).timed) ch(channel).ended = true;
}

void ChannelAudio::update(double nowMs) {
  std::vector<std::function<void(bool)>> finished;
  for (int n = 1; n <= channels(); ++n) {
    Channel& c = ch(n);
    double dt = 0;
    if (c.anchored) dt = std::max(0.0, nowMs - c.anchor);
    c.anchor = nowMs;
    // A channel starts counting at the first update after it began playing.
    c.anchored = c.active;
    bool running = c.active && !c.paused;
    // Dropping the anchor keeps paused time out of the fade.
    if (c.fade.active && !running) c.fade.anchored = false;
    if (c.fade.active && running) {
      // Like the sound, a fade counts from the first update after it was asked for.
      if (c.fade.anchored) c.fade.elapsed += std::max(0.0, nowMs - c.fade.anchor);
      c.fade.anchor = nowMs;
      c.fade.anchored = true;
      // A 500 ms fade from 1 to 0, first updated at 1000, has k 0 there, k 0.5 and volume 0.5 at
      // 1250, and finishes at 1500.
      double k = std::min(1.0, c.fade.elapsed / c.fade.ms);
      c.volume = float(c.fade.from + (c.fade.to - c.fade.from) * k);
      if (k >= 1) c.fade.active = false;
      pushVolume(n);
    }
    if (!c.active) continue;
    bool done = c.ended;
    if (running && c.timed) {
      c.elapsed += dt;
      const Sound* s = sound(c.sound);
      // A 1000 ms sound with loops 2 is done after 3000 ms of playing; with loops -1 it never ends
      // by time.
      if (c.loops >= 0 && s && c.elapsed >= s->durationMs * (c.loops + 1)) done = true;
    }
    if (done) {
      // No voice needs stopping here: a real one has already ended and a timed channel has none.
      auto cb = release(n, false);
      if (cb) finished.push_back(std::move(cb));
    }
  }
  // Callbacks wait until the channel loop is over, so one that plays or stops sounds cannot
  // disturb it halfway.
  for (auto& cb : finished) cb(true);
}

}  // namespace eng

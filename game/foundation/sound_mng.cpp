#include "game/foundation/sound_mng.hpp"

#include <utility>

#include "game/foundation/context.hpp"

namespace vg {

namespace sound_detail {

// Default volume of a song started without one.
constexpr float kDefaultSongVolume = 0.2f;
constexpr double kSongFadeInMs = 1000;
// The mixer's fade of a song coming in.
constexpr double kMixerSongFadeS = 4;

}  // namespace sound_detail

// --- SoundEffect ---

SoundEffect::SoundEffect(SoundMng& mng, std::string n, EffectRow r)
    : name(std::move(n)), row(std::move(r)), mng_(mng) {}

void SoundEffect::forceFree() {
  if (!isPlayed || handler <= 0) return;
  if (mng_.embedAudio) {
    // The source is shared: every effect of this file goes quiet.
    mng_.mixer.stop(fileName);
    handler = 0;
    isPlayed = false;
    return;
  }
  auto& a = mng_.audio();
  // The channel may have been handed to another sound since this one ended.
  if (suono && a.playingOn(handler) == *suono) a.stop(handler);
  handler = 0;
  isPlayed = false;
}

void SoundEffect::free() {
  if (!isPlayed || handler <= 0 || keepMeAlive) return;
  mng_.game().util.print("distruggo: " + fileName);
  forceFree();
}

void SoundEffect::loadSoundEffect() {
  if (suono) return;
  fileName = row.fileName;
  keepMeAlive = row.keepMeAlive;
  suono = mng_.embedAudio ? eng::SoundId(mng_.mixer.loadFile(fileName, false))
                          : mng_.audio().load(fileName, false);
}

void SoundEffect::setVolume(float v) {
  if (mng_.embedAudio) return;  // the mixer has no volume per effect
  if (handler > 0) mng_.audio().setVolume(v, handler);
}

void SoundEffect::play(float volume, int loops, bool onlyIfIdle) {
  if (!suono) return;
  if (onlyIfIdle && isPlayed) return;
  auto& a = mng_.audio();
  if (isPlayed && handler != 0) forceFree();
  if (mng_.embedAudio) {
    handler = kMusicChannel;
    mng_.mixer.play(fileName, volume, loops);
    isPlayed = true;
    return;
  }
  int channel = a.findFreeChannel(kMusicChannel + 1);
  if (channel <= 0) {
    // Every channel is busy: the effect is dropped rather than cutting another one off.
    mng_.game().util.print("no free channel for " + name);
    return;
  }
  // An effect that ended by itself still names this channel: it loses it now.
  for (auto& [other, fx] : mng_.effetti) {
    if (&fx != this && fx.handler == channel) fx.forceFree();
  }
  handler = a.play(*suono, channel, loops);
  isPlayed = true;
  if (handler > 0) a.setVolume(volume, handler);
}

void SoundEffect::fadeOut(double ms) {
  if (mng_.embedAudio) {
    if (handler > 0) mng_.mixer.fade(fileName, 0, ms / 1000);
    return;
  }
  if (handler > 0 && mng_.audio().isPlaying(handler)) mng_.musicFadeOut(handler, ms);
}

void SoundEffect::fadeIn(double ms, float volume) {
  if (mng_.embedAudio) {
    if (handler > 0) mng_.mixer.fade(fileName, volume, ms / 1000);
    return;
  }
  if (handler > 0 && mng_.audio().isPlaying(handler)) mng_.audio().fade(handler, ms, volume);
}

bool SoundEffect::isPlaying() const {
  if (handler <= 0 || !suono) return false;
  // Embedded audio: whether its file's voice sounds, so a room can tell a loop that goes on.
  if (mng_.embedAudio) return mng_.mixer.voiceOf(fileName) > 0;
  const auto& a = mng_.audio();
  return a.isPlaying(handler) && a.playingOn(handler) == *suono;
}

// --- SoundMng ---

SoundMng::SoundMng(Foundation& game) : mixer(game.engine.audio()), game_(game) {}

eng::Audio& SoundMng::audio() { return game_.engine.audio(); }

void SoundMng::init(const AudioFiles& audioTable) {
  if (isInit) return;
  isInit = true;
  game_.util.print(std::string("sounds init... isEmbedded ") + (embedAudio ? "true" : "false"));
  if (embedAudio)
    mixer.init();
  else
    audio().reserveChannels(kMusicChannel);
  for (const auto& [song, path] : audioTable.canzoni) canzoni[song] = path;
}

void SoundMng::initSoundEffects(const AudioFiles& audioTable) {
  game_.util.print("sounds initSoundEffects...");
  for (const auto& [name, row] : audioTable.effetti) {
    if (!effetti.count(name)) order_.push_back(name);
    effetti.erase(name);
    effetti.emplace(std::piecewise_construct, std::forward_as_tuple(name),
                    std::forward_as_tuple(*this, name, row));
  }
}

void SoundMng::loadAllSoundEffects(std::function<void()> next, bool allAtOnce) {
  if (staggeredStarted_) return;
  auto& timers = game_.engine.timers;
  if (allAtOnce) {
    for (auto& [name, fx] : effetti) fx.loadSoundEffect();
    timers.after(1000, [next] {
      if (next) next();
    });
  } else {
    staggeredStarted_ = true;
    int n = 0;
    for (const auto& name : order_) {
      if (!effetti.count(name)) continue;
      ++n;
      // By name: the table may be rebuilt before the load comes.
      timers.after(n * 100.0, [this, key = name] {
        if (auto* e = effect(key)) e->loadSoundEffect();
      });
    }
    timers.after((n + 5) * 100.0, [next] {
      if (next) next();
    });
  }
  game_.gameSettings.logBreadcrumb("effetti sonori caricati");
}

void SoundMng::playMusic(const std::string& name, std::optional<double> fadeMs, std::optional<float> volume) {
  auto& timers = game_.engine.timers;
  if (name != current_) {
    pending_ = true;
    previous_ = current_;
    double fade = fadeMs.value_or(1);
    fadeChannel(kMusicChannel, fade);
    askedVolume_ = volume;
    current_ = name;
    if (startTimer_) timers.cancel(*startTimer_);
    startTimer_ = timers.after(fade + 1, [this] {
      startTimer_.reset();
      startCurrentSong();
    });
  } else if (pending_) {
    // Start it now, and only now: the start scheduled earlier would play it a second time.
    if (startTimer_) timers.cancel(*startTimer_);
    startTimer_.reset();
    startCurrentSong();
  }
}

void SoundMng::startCurrentSong() {
  auto row = canzoni.find(current_);
  if (row == canzoni.end()) return;  // no such song: silence, the switch stays pending
  pending_ = false;
  float vol = askedVolume_.value_or(sound_detail::kDefaultSongVolume);
  if (embedAudio) {
    // The song that is sounding goes, whichever name it was asked under.
    if (!songPath_.empty()) mixer.destroy(songPath_);
    songPath_ = row->second;
    mixer.loadFile(songPath_, true);
    mixer.play(songPath_, vol, -1);
    mixer.fade(songPath_, vol, sound_detail::kMixerSongFadeS);
    askedVolume_.reset();
    return;
  }
  auto& a = audio();
  a.stop(kMusicChannel);
  if (stream_) a.unload(*stream_);
  a.setVolume(vol, kMusicChannel);
  stream_ = a.load(row->second, true);
  a.play(*stream_, kMusicChannel, -1);
  musicFadeIn(kMusicChannel, vol);
  askedVolume_.reset();
}

void SoundMng::musicFadeOut(int channel, double ms) {
  // A fade to silence outranks a switch still waiting for its fade: the song must not come in
  // after it. The song that goes on (silently) is the one that was sounding.
  if (channel == kMusicChannel && pending_) {
    if (startTimer_) game_.engine.timers.cancel(*startTimer_);
    startTimer_.reset();
    pending_ = false;
    current_ = previous_;
    askedVolume_.reset();
  }
  fadeChannel(channel, ms);
}

void SoundMng::fadeChannel(int channel, double ms) {
  if (embedAudio) {
    if (channel == kMusicChannel && !songPath_.empty()) mixer.fade(songPath_, 0, ms / 1000);
    return;
  }
  audio().fade(channel, ms, 0);
}

void SoundMng::musicFadeIn(int channel, float volume) {
  if (embedAudio) {
    if (channel == kMusicChannel && !songPath_.empty())
      mixer.fade(songPath_, volume, sound_detail::kMixerSongFadeS);
    return;
  }
  audio().setVolume(0, channel);
  audio().fade(channel, sound_detail::kSongFadeInMs, volume);
}

void SoundMng::volumeChanged(float volume) {
  if (embedAudio)
    mixer.setGlobalVolume(volume / 10);
  else
    audio().setVolume(volume / 10, 0);
}

void SoundMng::pauseAll(bool pause) {
  auto& a = audio();
  if (embedAudio) {
    for (auto& [name, fx] : effetti)
      if (fx.isPlayed && fx.handler > 0) mixer.pause(fx.fileName, pause);
    return;
  }
  if (pause) {
    for (auto& [name, fx] : effetti) {
      if (!fx.isPlayed || fx.handler <= 0) continue;
      if (!a.isActive(fx.handler) || a.isPaused(fx.handler)) continue;
      a.pause(fx.handler);
      paused_.push_back({name, fx.handler});
    }
  } else {
    for (const auto& p : paused_) {
      auto it = effetti.find(p.effect);
      // Only when it still holds the channel it was paused on.
      if (it != effetti.end() && it->second.isPlayed && it->second.handler == p.channel) a.resume(p.channel);
    }
    paused_.clear();
  }
}

void SoundMng::onSceneDestroy() {
  for (auto& [name, fx] : effetti) {
    if (goingToMenu)
      fx.forceFree();
    else
      fx.free();
  }
}

SoundEffect* SoundMng::effect(const std::string& name) {
  auto it = effetti.find(name);
  return it == effetti.end() ? nullptr : &it->second;
}

}  // namespace vg

/*
 * Plays sounds by file path, loading each path once and remembering the channels it was started
 * on. Channels can pass to other sounds, so a remembered one counts only while it still plays this
 * source.
 */
#include "game/foundation/mixer_wrapper.hpp"

namespace vg {

void MixerWrapper::init() {
  if (init_) return;
  init_ = true;
}

int MixerWrapper::loadFile(const std::string& path, bool streamed) {
  // The first load decides between streamed and decoded; later calls for the path ignore the flag.
  if (!sources_.count(path)) sources_[path].sound = audio_.load(path, streamed);
  return 1;
}

std::vector<int> MixerWrapper::liveVoices(const Source& s) const {
  std::vector<int> out;
  for (int ch : s.voices)
    if (audio_.playingOn(ch) == s.sound) out.push_back(ch);
  return out;
}

void MixerWrapper::play(const std::string& path, float volume, int loops) {
  loadFile(path, false);
  Source& s = sources_[path];
  // Drops finished voices first, so the list does not grow with each replay.
  s.voices = liveVoices(s);
  const int channel = audio_.findFreeChannel(1);
  if (channel <= 0) return;  // every voice is busy: this sound is dropped
  if (audio_.play(s.sound, channel, loops == -1 ? -1 : 0) <= 0) return;
  audio_.setVolume(volume, channel);
  s.voices.push_back(channel);
}

int MixerWrapper::voiceOf(const std::string& path) const {
  auto it = sources_.find(path);
  if (it == sources_.end() || it->second.voices.empty()) return 0;
  // Only the latest voice is looked at: if it has ended, the answer is 0 even while an older one
  // still sounds.
  const int ch = it->second.voices.back();
  return audio_.playingOn(ch) == it->second.sound ? ch : 0;
}

void MixerWrapper::pause(const std::string& path, bool paused) {
  if (int ch = voiceOf(path)) {
    if (paused)
      audio_.pause(ch);
    else
      audio_.resume(ch);
  }
}

void MixerWrapper::stop(const std::string& path) {
  auto it = sources_.find(path);
  if (it == sources_.end()) return;
  for (int ch : liveVoices(it->second)) audio_.stop(ch);
  it->second.voices.clear();
}

void MixerWrapper::destroy(const std::string& path) {
  auto it = sources_.find(path);
  if (it == sources_.end()) return;
  // Voices are silenced before their sound is unloaded. The iterator stays valid because stop does
  // not erase the entry.
  stop(path);
  audio_.unload(it->second.sound);
  sources_.erase(it);
}

void MixerWrapper::setGlobalVolume(float volume) { audio_.setVolume(volume, 0); }

void MixerWrapper::fade(const std::string& path, float volume, double seconds) {
  // Callers give seconds and the engine takes milliseconds: 1.5 becomes 1500.
  if (int ch = voiceOf(path)) audio_.fade(ch, seconds * 1000, volume);
}

}  // namespace vg

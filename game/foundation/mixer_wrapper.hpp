// The audio mixer of the embedded-audio mode: sources keyed by file path and read from the asset
// archive (two effects of one file share a source), with fades and volumes of its own.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"

namespace vg {

class MixerWrapper {
 public:
  explicit MixerWrapper(eng::Audio& audio) : audio_(audio) {}
  MixerWrapper(const MixerWrapper&) = delete;
  MixerWrapper& operator=(const MixerWrapper&) = delete;

  // Starts the mixer (once).
  void init();
  bool isInit() const { return init_; }
  // Once per path: a streamed source (music) or a decoded sample (effects). Returns 1.
  int loadFile(const std::string& path, bool streamed);
  // Loads the sample when missing and plays it: for ever when loops is -1, otherwise once. The voice
  // is remembered for pause and fade.
  void play(const std::string& path, float volume, int loops = 1);
  void pause(const std::string& path, bool paused);
  // Stops every voice of the source.
  void stop(const std::string& path);
  // Frees the source and forgets it.
  void destroy(const std::string& path);
  void setGlobalVolume(float volume);
  // Fades the remembered voice; a path that has not played does nothing.
  void fade(const std::string& path, float volume, double seconds);
  void setVolume(const std::string& path, float volume) { fade(path, volume, 0); }

  bool hasSource(const std::string& path) const { return sources_.count(path) != 0; }
  // The channel of the path's remembered voice while it sounds; 0 otherwise.
  int voiceOf(const std::string& path) const;

 private:
  struct Source {
    eng::SoundId sound = 0;
    std::vector<int> voices;  // channels it was started on, the remembered one last
  };
  // The source's voices that still play it.
  std::vector<int> liveVoices(const Source& s) const;

  eng::Audio& audio_;
  bool init_ = false;
  std::map<std::string, Source> sources_;
};

}  // namespace vg

// `soundMng`: the music (one looping song on the reserved channel 1, switched with a fade-out and a
// fade-in) and the named sound effects built from the audio tables.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/json.hpp"
#include "engine/core/timers.hpp"
#include "game/foundation/mixer_wrapper.hpp"
#include "game/foundation/table_rows.hpp"

namespace vg {

class Foundation;
class SoundMng;

// The channel the music keeps for itself; effects never take it. In embedded-audio mode it stands
// for the current song, and every effect records it.
inline constexpr int kMusicChannel = 1;

// One row of the audio tables' `effetti`. Loaded once, then played, faded and freed by name.
class SoundEffect {
 public:
  SoundEffect(SoundMng& mng, std::string name, EffectRow row);

  const std::string name;
  EffectRow row;                      // the audio-table row
  std::optional<eng::SoundId> suono;  // the loaded sound
  std::string fileName;               // copied from the row when loaded
  bool keepMeAlive = false;           // copied from the row when loaded
  int handler = 0;                    // the channel last taken (embedded audio: 1); 0 when none
  bool isPlayed = false;              // from a play until freed, also after the sound ended

  // Stops it when it holds a channel and releases the channel; the sound stays loaded.
  void forceFree();
  // forceFree, unless it survives room changes.
  void free();
  void loadSoundEffect();
  void setVolume(float v);
  // loops: 0 once, -1 for ever. onlyIfIdle: nothing while it is played.
  void play(float volume = 1, int loops = 0, bool onlyIfIdle = false);
  void fadeOut(double ms);
  void fadeIn(double ms, float volume);
  // Embedded-audio mode: whether a voice of its file sounds (effects of one file share it).
  bool isPlaying() const;

 private:
  SoundMng& mng_;
};

class SoundMng {
 public:
  explicit SoundMng(Foundation& game);
  SoundMng(const SoundMng&) = delete;
  SoundMng& operator=(const SoundMng&) = delete;

  std::map<std::string, std::string> canzoni;  // song name -> file path
  std::map<std::string, SoundEffect> effetti;  // effect name -> effect
  std::vector<std::string> looppati;           // effects rooms asked to loop; never emptied
  // Embedded-audio mode (from the build variables, set before init): music and effects play through
  // the mixer, keyed by file path, with its fades and volumes.
  bool embedAudio = false;
  MixerWrapper mixer;
  bool goingToMenu = false;  // the next onSceneDestroy stops keepMeAlive effects too
  bool isInit = false;

  // Once per run: starts the mixer (embedded audio) or reserves the music channel; copies the songs.
  void init(const AudioFiles& audioTable);
  // One effect per row of `effetti` (replacing one of the same name); loads nothing.
  void initSoundEffects(const AudioFiles& audioTable);
  // Loads every effect, then calls next from a timer. A second staggered load does nothing.
  void loadAllSoundEffects(std::function<void()> next, bool allAtOnce);

  // Switches the music; asking for the song already playing changes nothing.
  void playMusic(const std::string& name, std::optional<double> fadeMs = std::nullopt,
                 std::optional<float> volume = std::nullopt);
  // Fades a channel to 0; the sound goes on playing silently. Embedded audio: channel 1 is the
  // current song, any other channel does nothing. On the music channel it also cancels a song
  // switch still waiting to start.
  void musicFadeOut(int channel, double ms = 1000);
  // Sets the channel to 0 and fades it to volume over 1000 ms. Embedded audio: fades the current
  // song (channel 1) to volume over 4 s, from where it is.
  void musicFadeIn(int channel, float volume = 1);
  // Master volume from the settings' 0..10 scale.
  void volumeChanged(float volume);
  // Pauses (true) or resumes (false) the effects that hold a channel; the music plays on.
  void pauseAll(bool pause);
  // Room end: frees every effect (stops every one while goingToMenu is set).
  void onSceneDestroy();

  // The effect of that name, or null.
  SoundEffect* effect(const std::string& name);

  const std::string& currentSong() const { return current_; }
  bool switchPending() const { return pending_; }

  eng::Audio& audio();
  Foundation& game() { return game_; }

 private:
  void startCurrentSong();
  // The fade alone, without touching a pending switch.
  void fadeChannel(int channel, double ms);
  // Embedded audio: the file of the song last started ("" before the first).
  std::string songPath_;

  Foundation& game_;
  std::string current_, previous_;
  std::optional<float> askedVolume_;
  std::optional<eng::TimerId> startTimer_;
  bool pending_ = false;
  std::optional<eng::SoundId> stream_;
  bool staggeredStarted_ = false;
  std::vector<std::string> order_;  // effect names in table order
  // What pauseAll(true) paused, so the resume touches those and nothing else.
  struct Paused {
    std::string effect;
    int channel;
  };
  std::vector<Paused> paused_;
};

}  // namespace vg

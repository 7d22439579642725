/*
 * Tests the sound manager against a silent audio backend that logs its calls, so starts, fades and
 * pauses can be counted and volumes read. The same table of songs and effects is run in two modes:
 * streamed, with channel 1 reserved for music, and embedded, where a mixer plays both and no
 * channel is reserved. Song switches, fades and the step after loading are timed, so tests move
 * the engine's clock and check just before and after a due moment. Effects keep a handler and a
 * played flag, and much of the file checks that these stay right when voices end, are freed or
 * lose their channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/null_audio.hpp"
#include "game/foundation/sound_mng.hpp"
#include "support/test_game.hpp"

namespace {

struct SoundMngTest : ::testing::Test {
  vgtest::TestGame t;
  eng::Engine& engine = t.engine;
  vg::SoundMng& snd = t.game.soundMng;
  // A cast to a reference throws if the engine runs on another backend, so a wrong set-up fails at
  // once.
  eng::NullAudio& audio = dynamic_cast<eng::NullAudio&>(t.engine.audio());

  // Chooses the mode. It is asked from SetUp and not from a constructor, where a derived class's
  // override would not be reached yet.
  virtual bool embedded() const { return false; }
  void SetUp() override {
    // Has to be set before init, which either starts the mixer or reserves the music channel.
    snd.embedAudio = embedded();
    vg::AudioFiles table;
    table.canzoni["menu"] = "lib/sounds/soundtrack/menu.wav";
    table.canzoni["b"] = "lib/sounds/soundtrack/b.mp3";
    table.canzoni["c"] = "lib/sounds/soundtrack/c.mp3";
    table.effetti["gatto"] = {"lib/sounds/effects/gatto.mp3", false};
    table.effetti["pugno"] = {"lib/sounds/effects/pugno.mp3", false};
    // The two footstep effects share one file and carry the keep-alive flag, which spares them at
    // the end of a room.
    table.effetti["passi"] = {"lib/sounds/effects/passi.mp3", true};
    table.effetti["passiNPC"] = {"lib/sounds/effects/passi.mp3", true};
    snd.init(table);
    snd.initSoundEffects(table);
    // Loads everything at once. The callback counts how often the next step is run.
    snd.loadAllSoundEffects([this] { ++setUpNext; }, true);
  }
  int setUpNext = 0;

  // Takes a point on the engine's clock, not a duration: runUntil(300) after runUntil(100) adds
  // about 200 ms. It stops on the first frame at or past ms.
  void runUntil(double ms) {
    while (engine.clock.now() < ms) engine.frame();
  }
  // Calls of the audio log that start with `prefix`.
  int count(const std::string& prefix) const {
    return int(std::count_if(audio.calls.begin(), audio.calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // Matches the whole log line, so the channel, the values and the loop count must all agree.
  int exact(const std::string& call) const {
    return int(std::count(audio.calls.begin(), audio.calls.end(), call));
  }
  // Number of songs started (a stream played on the music channel).
  int songStarts() const { return count("play 1 "); }
  std::string songOnChannel1() const { return audio.pathOf(audio.playingOn(1)); }
  // The name must be in the table, because effect() gives null for an unknown one and this
  // dereferences it.
  vg::SoundEffect& fx(const std::string& n) { return *snd.effect(n); }
};

// The same table with the audio embedded in the archive: music and effects through the mixer.
struct EmbeddedSoundMngTest : SoundMngTest {
  bool embedded() const override { return true; }
  const std::string passi = "lib/sounds/effects/passi.mp3";
  const std::string menu = "lib/sounds/soundtrack/menu.wav";
};

TEST_F(EmbeddedSoundMngTest, InitStartsTheMixerAndKeepsNoChannelForTheMusic) {
  EXPECT_TRUE(snd.mixer.isInit());
  // Streamed mode reserves 1 channel at this point.
  EXPECT_EQ(audio.reserved(), 0);
  EXPECT_TRUE(t.game.console.saw("sounds init... isEmbedded true"));
}

TEST_F(EmbeddedSoundMngTest, TwoEffectsOfOneFileShareASourceSoStoppingOneStopsTheOther) {
  EXPECT_EQ(count("load " + passi), 1);
  fx("passi").play(1, -1);
  fx("passiNPC").play(1, -1);
  // Both handlers read 1 while two voices sound on different channels, so in this mode the handler
  // says that the effect is taken and is not an audio channel number. Tests ask the mixer for the
  // voice instead.
  EXPECT_EQ(fx("passi").handler, 1);
  EXPECT_EQ(fx("passiNPC").handler, 1);
  const eng::SoundId source = audio.playingOn(snd.mixer.voiceOf(passi));
  int voices = 0;
  for (int c = 1; c <= audio.channels(); ++c) voices += audio.playingOn(c) == source;
  EXPECT_EQ(voices, 2);

  // Freeing works on the shared source, so the voice started by "passiNPC" stops as well and
  // voiceOf() goes to 0.
  fx("passi").forceFree();
  for (int c = 1; c <= audio.channels(); ++c) EXPECT_NE(audio.playingOn(c), source) << "channel " << c;
  EXPECT_EQ(snd.mixer.voiceOf(passi), 0);
}

TEST_F(EmbeddedSoundMngTest, ASongIsHeardAtItsVolumeFromTheStartAndThePreviousSourceGoes) {
  snd.playMusic("menu");
  runUntil(50);
  const int menuVoice = snd.mixer.voiceOf(menu);
  ASSERT_GT(menuVoice, 0);
  EXPECT_FLOAT_EQ(audio.volume(menuVoice), 0.2f);  // not faded in from 0
  EXPECT_EQ(exact("play " + std::to_string(menuVoice) + " " + menu + " loops=-1"), 1);

  snd.playMusic("b", 1000, 0.5f);
  // The fade of the old song began near 50 ms and lasts 1000, so this is a little past its middle.
  runUntil(600);
  EXPECT_LT(audio.volume(menuVoice), 0.2f);
  EXPECT_GT(audio.volume(menuVoice), 0);
  runUntil(1200);
  EXPECT_FALSE(snd.mixer.hasSource(menu));
  const int bVoice = snd.mixer.voiceOf("lib/sounds/soundtrack/b.mp3");
  ASSERT_GT(bVoice, 0);
  EXPECT_FLOAT_EQ(audio.volume(bVoice), 0.5f);
  // Looks again much later, to show that no leftover fade moves the new song's volume.
  runUntil(6000);
  EXPECT_FLOAT_EQ(audio.volume(bVoice), 0.5f);
}

TEST_F(EmbeddedSoundMngTest, MusicFadesTakeChannelOneAsTheSongAndFadeInFromWhereItIs) {
  snd.playMusic("menu");
  runUntil(50);
  const int v = snd.mixer.voiceOf(menu);
  snd.musicFadeOut(3, 100);  // a channel number is not a path: nothing
  runUntil(300);
  EXPECT_FLOAT_EQ(audio.volume(v), 0.2f);
  // The fade ends near 800 ms, before the check at 900.
  snd.musicFadeOut(1, 500);
  runUntil(900);
  EXPECT_FLOAT_EQ(audio.volume(v), 0);
  snd.musicFadeIn(1, 0.6f);  // over 4 s
  // The fade-in runs from about 900 to 4900 ms, so 2900 is its middle, and half of 0.6 is 0.3.
  runUntil(2900);
  EXPECT_NEAR(audio.volume(v), 0.3f, 0.02f);
  runUntil(5000);
  EXPECT_FLOAT_EQ(audio.volume(v), 0.6f);
}

// The effect's volume is its file's voice's; whether it plays the mixer cannot tell.
TEST_F(EmbeddedSoundMngTest, AnEffectsVolumeReachesItsVoiceAndItNeverSaysItPlays) {
  EXPECT_FALSE(fx("gatto").isPlaying());
  fx("gatto").play(0.8f, -1);
  const int v = snd.mixer.voiceOf("lib/sounds/effects/gatto.mp3");
  ASSERT_GT(v, 0);
  EXPECT_FLOAT_EQ(audio.volume(v), 0.8f);
  EXPECT_FALSE(fx("gatto").isPlaying());
  fx("gatto").setVolume(0.3f);
  EXPECT_FLOAT_EQ(audio.volume(v), 0.3f);
  EXPECT_TRUE(audio.isPlaying(v));
  // A fade to 0 silences the voice but does not stop it, which is why the later fadeIn can bring
  // it back without a new play.
  fx("gatto").fadeOut(500);
  runUntil(600);
  EXPECT_FLOAT_EQ(audio.volume(v), 0);
  EXPECT_TRUE(audio.isPlaying(v));
  EXPECT_EQ(fx("gatto").handler, 1) << "the channel stays taken";
  fx("gatto").fadeIn(200, 0.4f);
  runUntil(900);
  EXPECT_FLOAT_EQ(audio.volume(v), 0.4f);
  fx("gatto").setVolume(0.7f);  // also over a fade
  EXPECT_FLOAT_EQ(audio.volume(v), 0.7f);
  fx("gatto").forceFree();
  fx("gatto").setVolume(0.2f);  // freed: no voice to reach
  EXPECT_FALSE(audio.isPlaying(v));
}

TEST_F(EmbeddedSoundMngTest, PauseAllPausesTheEffectsAndLeavesTheMusic) {
  snd.playMusic("menu");
  runUntil(50);
  fx("gatto").play(1, -1);
  const int fxVoice = snd.mixer.voiceOf("lib/sounds/effects/gatto.mp3");
  const int songVoice = snd.mixer.voiceOf(menu);
  snd.pauseAll(true);
  EXPECT_TRUE(audio.isPaused(fxVoice));
  EXPECT_TRUE(audio.isPlaying(songVoice));
  snd.pauseAll(false);
  EXPECT_TRUE(audio.isPlaying(fxVoice));
  // The master volume goes through channel 0 in this mode too: 5 of 10 gives 0.5.
  snd.volumeChanged(5);
  EXPECT_FLOAT_EQ(audio.volume(0), 0.5f);
}

TEST_F(SoundMngTest, InitReservesTheMusicChannelOnce) {
  EXPECT_EQ(audio.reserved(), 1);
  EXPECT_TRUE(snd.isInit);
  vg::AudioFiles other;
  other.canzoni["x"] = "x.mp3";
  // A second init is ignored whole, so the new table's song never gets in.
  snd.init(other);
  EXPECT_EQ(snd.canzoni.count("x"), 0u);
}

TEST_F(SoundMngTest, AskingForThePlayingSongNeverRestartsIt) {
  snd.playMusic("menu");
  runUntil(100);
  EXPECT_EQ(songStarts(), 1);
  EXPECT_EQ(songOnChannel1(), "lib/sounds/soundtrack/menu.wav");
  snd.playMusic("menu");
  runUntil(3000);
  EXPECT_EQ(songStarts(), 1);
  // Asking again must not leave a switch waiting either, or the song would start over later.
  EXPECT_FALSE(snd.switchPending());
}

TEST_F(SoundMngTest, SongAskedAgainWhileItsSwitchIsPendingStartsOnce) {
  snd.playMusic("b", 1000, 0.5f);
  runUntil(300);
  snd.playMusic("b");  // starts now...
  // The second request came 700 ms before the scheduled start and brought it forward.
  EXPECT_EQ(songStarts(), 1);
  EXPECT_EQ(songOnChannel1(), "lib/sounds/soundtrack/b.mp3");
  runUntil(3000);  // ...and the start scheduled earlier does not come again
  EXPECT_EQ(songStarts(), 1);
  // The second request named no volume, and the 0.5 of the first still holds.
  EXPECT_FLOAT_EQ(audio.volume(1), 0.5f);
}

TEST_F(SoundMngTest, SwitchStartsTheNewSongAfterTheFadePlusOneMs) {
  snd.playMusic("menu");
  runUntil(100);
  snd.playMusic("b", 1000, 0.4f);
  const double asked = engine.clock.now();
  EXPECT_EQ(exact("fade 1 1000 0"), 1);  // the old song fades out and plays on
  // Checked frame by frame, so that a start even one frame early fails and prints how early it
  // was.
  while (engine.clock.now() < asked + 1001) {
    EXPECT_EQ(songStarts(), 1) << engine.clock.now() - asked;
    engine.frame();
  }
  EXPECT_EQ(songStarts(), 2);
  EXPECT_EQ(songOnChannel1(), "lib/sounds/soundtrack/b.mp3");
  const double started = engine.clock.now();
  // The new song begins near silence and rises over the same 1000 ms: 0.2 at the middle and 0.4 at
  // the end, with 50 ms to spare for frame steps.
  EXPECT_LT(audio.volume(1), 0.05f);
  runUntil(started + 500);
  EXPECT_NEAR(audio.volume(1), 0.2f, 0.02f);
  runUntil(started + 1050);
  EXPECT_FLOAT_EQ(audio.volume(1), 0.4f);
  EXPECT_EQ(snd.currentSong(), "b");
}

TEST_F(SoundMngTest, SwitchDuringAFadeCancelsThePendingStart) {
  snd.playMusic("menu");
  runUntil(100);
  snd.playMusic("b", 1000);
  runUntil(600);
  snd.playMusic("c", 1000);
  const double asked = engine.clock.now();
  // "b" was due near 1100 ms, well inside this wait, so a count still at 1 shows that its start
  // was cancelled and not merely late.
  runUntil(asked + 990);
  EXPECT_EQ(songStarts(), 1);  // b never started
  runUntil(asked + 1020);
  EXPECT_EQ(songStarts(), 2);
  EXPECT_EQ(songOnChannel1(), "lib/sounds/soundtrack/c.mp3");
  runUntil(asked + 3000);
  EXPECT_EQ(songStarts(), 2);
  // Counts plays on any channel, so "b" did not start elsewhere.
  EXPECT_EQ(count("play"), 2);
}

TEST_F(SoundMngTest, FadeOutCancelsASwitchStillWaitingToStart) {
  snd.playMusic("menu");
  runUntil(100);
  snd.playMusic("b", 4000);
  runUntil(1000);
  // "b" was due near 4100 ms. The fade-out at 1000 must drop that start, and the run to 8000 goes
  // well past it.
  snd.musicFadeOut(vg::kMusicChannel, 1500);
  runUntil(8000);
  EXPECT_EQ(songStarts(), 1);  // b never comes in over the silence
  EXPECT_FALSE(snd.switchPending());
  EXPECT_FLOAT_EQ(audio.volume(1), 0);
  // The sounding song is the current one again, so a later switch to b still happens.
  EXPECT_EQ(snd.currentSong(), "menu");
  snd.playMusic("b", 500);
  runUntil(9000);
  EXPECT_EQ(songStarts(), 2);
  EXPECT_EQ(songOnChannel1(), "lib/sounds/soundtrack/b.mp3");
}

TEST_F(SoundMngTest, UnknownSongFadesToSilenceAndStaysPending) {
  snd.playMusic("menu");
  runUntil(100);
  // This name is not in the table: the old song is faded, but there is nothing to start
  // afterwards.
  snd.playMusic("nessuna", 500);
  runUntil(1500);
  EXPECT_EQ(songStarts(), 1);
  EXPECT_TRUE(snd.switchPending());
  EXPECT_TRUE(audio.isPlaying(1));  // the old song plays on, silently
  EXPECT_FLOAT_EQ(audio.volume(1), 0);
}

TEST_F(SoundMngTest, EffectsTakeFreeChannelsAboveTheMusic) {
  snd.playMusic("menu");
  runUntil(50);
  fx("passi").play(1, -1);
  fx("passiNPC").play(0.5f, -1);
  // Unlike in embedded mode, the handler here is the audio channel, and channel 1 is kept for the
  // song.
  EXPECT_GE(fx("passi").handler, 2);
  EXPECT_GE(fx("passiNPC").handler, 2);
  EXPECT_NE(fx("passi").handler, fx("passiNPC").handler);
  EXPECT_FLOAT_EQ(audio.volume(fx("passiNPC").handler), 0.5f);
  EXPECT_TRUE(fx("passi").isPlaying());
  EXPECT_EQ(songOnChannel1(), "lib/sounds/soundtrack/menu.wav");
}

TEST_F(SoundMngTest, ReplayStopsTheOldVoiceFirst) {
  fx("gatto").play(1, -1);
  fx("gatto").play(1, -1);
  int voices = 0;
  // suono holds the loaded sound, so this counts the channels still playing it. Without the stop,
  // the endless first voice would make it two.
  for (int c = 1; c <= audio.channels(); ++c) voices += audio.playingOn(c) == *fx("gatto").suono;
  EXPECT_EQ(voices, 1);
  EXPECT_EQ(count("play"), 2);
}

TEST_F(SoundMngTest, StolenChannelIsClearedFromItsOldEffect) {
  fx("gatto").play();  // once; a silent stand-in lasts about a second
  int channel = fx("gatto").handler;
  ASSERT_GT(channel, 1);
  runUntil(3000);
  // The channel must really be idle, or "pugno" would take another one and nothing would be
  // stolen.
  ASSERT_FALSE(audio.isActive(channel));
  EXPECT_TRUE(fx("gatto").isPlayed);  // ended by itself: still counts as played
  EXPECT_EQ(fx("gatto").handler, channel);

  fx("pugno").play(1, -1);
  EXPECT_EQ(fx("pugno").handler, channel);
  // The old handler has to be cleared when the channel changes hands. Otherwise the forceFree on
  // "gatto" below would stop the voice of "pugno".
  EXPECT_EQ(fx("gatto").handler, 0);
  EXPECT_FALSE(fx("gatto").isPlayed);
  EXPECT_TRUE(fx("pugno").isPlaying());  // the old effect's clean-up left the new voice alone
  fx("gatto").forceFree();
  EXPECT_TRUE(fx("pugno").isPlaying());
}

TEST_F(SoundMngTest, OnlyIfIdlePlaysOnceUntilFreed) {
  fx("gatto").play(1, 0, true);
  runUntil(3000);  // over by itself
  // The first voice has ended, but the effect still counts as played, so the third argument blocks
  // a new start until free() resets it.
  fx("gatto").play(1, 0, true);
  EXPECT_EQ(count("play"), 1);
  fx("gatto").free();
  fx("gatto").play(1, 0, true);
  EXPECT_EQ(count("play"), 2);
}

TEST_F(SoundMngTest, PauseAllIsSymmetricAndLeavesTheMusic) {
  snd.playMusic("menu");
  runUntil(50);
  fx("passi").play(1, -1);
  fx("gatto").play(1, -1);
  fx("pugno").play(1, -1);
  // Freed before the pause, so two effects are paused and not three.
  fx("pugno").forceFree();
  audio.calls.clear();

  snd.pauseAll(true);
  EXPECT_TRUE(audio.isPaused(fx("passi").handler));
  EXPECT_TRUE(audio.isPaused(fx("gatto").handler));
  EXPECT_TRUE(audio.isPlaying(1));
  EXPECT_EQ(count("pause"), 2);

  fx("passiNPC").play(1, -1);  // started while paused: not the pause's to resume
  // Paused by hand while the others are held. pauseAll(false) resumes the two voices it paused
  // itself and must leave this one as it is.
  audio.pause(fx("passiNPC").handler);
  snd.pauseAll(false);
  EXPECT_TRUE(audio.isPlaying(fx("passi").handler));
  EXPECT_TRUE(audio.isPlaying(fx("gatto").handler));
  EXPECT_TRUE(audio.isPaused(fx("passiNPC").handler));
  EXPECT_EQ(count("resume"), 2);
  EXPECT_TRUE(audio.isPlaying(1));
}

TEST_F(SoundMngTest, RoomEndFreesAllButKeepMeAliveUnlessGoingToMenu) {
  fx("passi").play(1, -1);
  fx("gatto").play(1, -1);
  int passiChannel = fx("passi").handler;
  snd.onSceneDestroy();
  // "gatto" has no keep-alive flag and is freed, while "passi" has one and plays on through the
  // room change.
  EXPECT_FALSE(fx("gatto").isPlayed);
  EXPECT_EQ(fx("gatto").handler, 0);
  EXPECT_TRUE(fx("passi").isPlaying());
  EXPECT_TRUE(t.game.console.saw("distruggo: lib/sounds/effects/gatto.mp3"));

  // On the way to the menu the flag no longer protects an effect: the voice stops, but the loaded
  // sound is kept for the next play.
  snd.goingToMenu = true;
  snd.onSceneDestroy();
  EXPECT_FALSE(fx("passi").isPlayed);
  EXPECT_FALSE(audio.isActive(passiChannel));
  EXPECT_TRUE(fx("passi").suono.has_value());  // stays loaded
}

TEST_F(SoundMngTest, FadesReachOnlyAPlayingChannel) {
  fx("gatto").play(1, -1);
  int ch = fx("gatto").handler;
  fx("gatto").fadeOut(500);
  runUntil(600);
  EXPECT_FLOAT_EQ(audio.volume(ch), 0);
  // The faded voice keeps its channel, so fadeIn has something to raise again.
  EXPECT_TRUE(audio.isPlaying(ch));
  fx("gatto").fadeIn(200, 0.7f);
  runUntil(900);
  EXPECT_FLOAT_EQ(audio.volume(ch), 0.7f);

  fx("pugno").play();
  runUntil(3000);
  // The log is emptied so that the fades of "gatto" above do not count.
  audio.calls.clear();
  fx("pugno").fadeOut(100);  // ended: nothing to fade
  EXPECT_EQ(count("fade"), 0);
}

TEST_F(SoundMngTest, MasterVolumeFollowsTheSettingsScale) {
  // The settings scale runs from 0 to 10, so 7 becomes 0.7.
  snd.volumeChanged(7);
  EXPECT_FLOAT_EQ(audio.volume(0), 0.7f);
  snd.volumeChanged(0);
  EXPECT_FLOAT_EQ(audio.volume(0), 0);
}

TEST_F(SoundMngTest, AllAtOnceLoadCallsTheNextStepAfterASecond) {
  // SetUp loaded everything at once.
  EXPECT_EQ(count("load "), 4);
  EXPECT_TRUE(fx("passiNPC").keepMeAlive);
  EXPECT_EQ(fx("passiNPC").fileName, "lib/sounds/effects/passi.mp3");
  EXPECT_TRUE(t.game.console.saw("effetti sonori caricati"));

  EXPECT_EQ(setUpNext, 0);
  // The two checks stand 20 ms either side of the second, which leaves room for frame steps.
  runUntil(980);
  EXPECT_EQ(setUpNext, 0);
  runUntil(1020);
  EXPECT_EQ(setUpNext, 1);
  // Also shows that an empty callback is accepted.
  snd.loadAllSoundEffects({}, true);
  EXPECT_EQ(count("load "), 4);  // each effect loads once
}

TEST(SoundMngStaggered, LoadsOneEffectEvery100MsAndRunsOnlyOnce) {
  vgtest::TestGame t;
  auto& snd = t.game.soundMng;
  vg::AudioFiles table;
  table.effetti["a"] = {"a.mp3", false};
  table.effetti["b"] = {"b.mp3", false};
  snd.initSoundEffects(table);
  int next = 0;
  // With false the effects load one after another, so the game is not held up by loading them all
  // in one frame.
  snd.loadAllSoundEffects([&] { ++next; }, false);
  snd.loadAllSoundEffects([&] { ++next; }, false);  // already started: no second next step
  // At 150 ms "a" has been loaded, at 100, and "b" is not due until 200.
  t.engine.runFor(150);
  EXPECT_TRUE(snd.effect("a")->suono.has_value());
  EXPECT_FALSE(snd.effect("b")->suono.has_value());
  // The clock is now at 650 ms and the next step is due at 700, so it must not have run yet. The
  // 100 ms further on bring it to 750.
  t.engine.runFor(500);  // (2 + 5) x 100 ms
  EXPECT_TRUE(snd.effect("b")->suono.has_value());
  EXPECT_EQ(next, 0);
  t.engine.runFor(100);
  EXPECT_EQ(next, 1);
  // A long wait shows that the second request's callback was dropped and not just delayed.
  t.engine.runFor(2000);
  EXPECT_EQ(next, 1);
}

TEST(SoundMngUnloaded, PlayBeforeLoadDoesNothing) {
  vgtest::TestGame t;
  vg::AudioFiles table;
  table.effetti["a"] = {"a.mp3", false};
  t.game.soundMng.initSoundEffects(table);
  t.game.soundMng.effect("a")->play();
  // Without a loaded sound, play must not mark the effect as played, or a later start that asks
  // for an idle effect would be refused.
  EXPECT_FALSE(t.game.soundMng.effect("a")->isPlayed);
  EXPECT_EQ(t.game.soundMng.effect("nessuno"), nullptr);
}

}  // namespace

/*
 * Drives the silent audio backend with a hand-kept clock and checks that it behaves like a real
 * one: lengths, completion callbacks, pausing, fades, channel choice and the call log. The fixture
 * loads a file that does not exist, which gets a length of 1000 ms, and the timing tests are built
 * on that number. Time moves only when a test passes a new value to update, so a sound ends during
 * runMs and not by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/null_audio.hpp"
#include "engine/io/files.hpp"
#include "support/test_game.hpp"

namespace {

// Builds a mono 8-bit PCM file. With one byte per sample the sample rate equals the byte rate, so
// the length in seconds is dataBytes / byteRate.
std::string nullAudioTestWav(std::uint32_t byteRate, std::uint32_t dataBytes) {
  // WAV numbers are stored low byte first, whatever the byte order of the machine.
  auto le32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[std::size_t(i)] = char((v >> (8 * i)) & 0xff);
    return s;
  };
  auto le16 = [](std::uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  // Format, channels, sample rate, byte rate, block size and bits per sample: 2 + 2 + 4 + 4 + 2 +
  // 2 = 16 bytes, the chunk size written below.
  std::string fmt = le16(1) + le16(1) + le32(byteRate) + le32(byteRate) + le16(1) + le16(8);
  std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(dataBytes) +
                     std::string(dataBytes, '\x80');
  // The RIFF size leaves out its own 8-byte header: 4000 data bytes give 4 + 24 + 8 + 4000 = 4036.
  return "RIFF" + le32(std::uint32_t(body.size())) + body;
}

class NullAudioTest : public ::testing::Test {
 protected:
  NullAudioTest() {
    res.mountFolder(dir.path.string());
    audio = std::make_unique<eng::NullAudio>(res, 8);
    snd = audio->load("missing.ogg");
  }
  // Frames of the virtual clock: one update every 1000/60 ms.
  void runMs(double ms) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost an
    // extra frame. A span that is not a whole number of frames overshoots: 40 ms runs three
    // frames, 50 ms.
    double end = now + ms;
    while (now < end - 1e-9) {
      now += 1000.0 / 60;
      audio->update(now);
    }
  }
  // Members are destroyed in reverse order, so audio goes before the resources it was built on,
  // and those before the folder.
  vgtest::TempDir dir;
  eng::Resources res;
  std::unique_ptr<eng::NullAudio> audio;
  eng::SoundId snd = 0;
  double now = 0;
};

TEST_F(NullAudioTest, MissingAndRealFilesHavePlausibleLengths) {
  EXPECT_TRUE(audio->isSilent(snd));
  EXPECT_DOUBLE_EQ(audio->durationMs(snd), 1000);

  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "half.wav", nullAudioTestWav(8000, 4000)));
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "junk.ogg", "not a sound"));
  eng::SoundId wav = audio->load("half.wav");
  eng::SoundId junk = audio->load("junk.ogg");
  EXPECT_FALSE(audio->isSilent(wav));
  // 4000 bytes at 8000 bytes per second.
  EXPECT_DOUBLE_EQ(audio->durationMs(wav), 500);
  EXPECT_DOUBLE_EQ(audio->durationMs(junk), 1000);
  // An empty data chunk must not give a sound that ends before it starts.
  ASSERT_TRUE(eng::atomicWriteFile(dir.path / "empty.wav", nullAudioTestWav(8000, 0)));
  EXPECT_GT(audio->durationMs(audio->load("empty.wav")), 0);
  EXPECT_EQ(audio->calls.front(), "load missing.ogg 1000 silent");
}

TEST_F(NullAudioTest, CompletionFollowsTheClockAndCountsLoops) {
  struct Case {
    int loops;
    double endsAfterMs;  // < 0: never
  };
  // loops counts the repeats after the first pass, so 2 means three passes of 1000 ms; -1 repeats
  // until stopped.
  for (Case c : {Case{0, 1000}, Case{2, 3000}, Case{-1, -1}}) {
    SCOPED_TRACE(c.loops);
    int calls = 0;
    bool natural = false;
    int ch = audio->play(snd, 0, c.loops, [&](bool n) { ++calls, natural = n; });
    ASSERT_EQ(ch, 1);
    audio->update(now);  // the frame it started in
    double limit = c.endsAfterMs < 0 ? 10000 : c.endsAfterMs;
    // 980 ms takes 59 frames, 983.3 ms, just short of the end; the next 40 ms take it to 1033.3,
    // just past it.
    runMs(limit - 20);
    EXPECT_TRUE(audio->isPlaying(ch));
    EXPECT_EQ(calls, 0);
    runMs(40);
    if (c.endsAfterMs < 0) {
      EXPECT_TRUE(audio->isPlaying(ch));
      audio->stop(ch);
      EXPECT_FALSE(natural);
    } else {
      EXPECT_FALSE(audio->isActive(ch));
      EXPECT_TRUE(natural);
    }
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(NullAudioTest, PauseHoldsTheEndBackAndStopReportsNotNatural) {
  int calls = 0;
  // Starts as true so that the false expected at the end can only come from the callback.
  bool natural = true;
  int ch = audio->play(snd, 3, 0, [&](bool n) { ++calls, natural = n; });
  ASSERT_EQ(ch, 3);
  audio->update(now);
  runMs(500);
  audio->pause(ch);
  EXPECT_TRUE(audio->isPaused(ch));
  EXPECT_TRUE(audio->isActive(ch));
  EXPECT_FALSE(audio->isPlaying(ch));
  // Far longer than the sound. With 500 ms played before and 400 after, it is at 900 of 1000 only
  // if paused time does not count.
  runMs(2000);
  EXPECT_EQ(calls, 0);
  audio->resume(ch);
  runMs(400);
  EXPECT_TRUE(audio->isPlaying(ch));
  audio->stop(ch);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(natural);
  audio->stop(ch);  // stopping an idle channel calls nothing again
  EXPECT_EQ(calls, 1);
}

TEST_F(NullAudioTest, FadeIsLinearAndASoundFadedToZeroKeepsPlaying) {
  // Loops without end, as the fade and the wait after it outlast the 1000 ms sound.
  int ch = audio->play(snd, 0, -1);
  audio->setVolume(0.5f, 0);
  audio->update(now);
  audio->fade(ch, 1000, 0);
  audio->update(now);
  runMs(500);
  // The tolerance leaves room for one frame of the fade, about 0.017.
  EXPECT_NEAR(audio->volume(ch), 0.5, 0.02);
  runMs(600);
  EXPECT_FLOAT_EQ(audio->volume(ch), 0);
  EXPECT_TRUE(audio->isPlaying(ch));
  EXPECT_FLOAT_EQ(audio->volume(0), 0.5f);  // master untouched
  // Setting the volume cancels a fade in progress.
  audio->fade(ch, 1000, 1);
  runMs(100);
  // Set 100 ms into a 1000 ms fade; the 500 ms that follow lie within the fade's span, so one
  // still running would show in the volume.
  audio->setVolume(0.25f, ch);
  runMs(500);
  EXPECT_FLOAT_EQ(audio->volume(ch), 0.25f);
}

TEST_F(NullAudioTest, ReservedChannelsAreNotPickedButCanBeNamed) {
  audio->reserveChannels(1);
  EXPECT_EQ(audio->reserved(), 1);
  EXPECT_EQ(audio->findFreeChannel(), 2);
  EXPECT_EQ(audio->play(snd, 1, -1), 1);  // the music channel, by name
  EXPECT_EQ(audio->play(snd), 2);
  EXPECT_EQ(audio->findFreeChannel(), 3);
  // Takes up the remaining channels of the fixture's 8. From then on 0 means that no channel could
  // be given.
  for (int i = 3; i <= audio->channels(); ++i) EXPECT_EQ(audio->play(snd), i);
  EXPECT_EQ(audio->findFreeChannel(), 0);
  EXPECT_EQ(audio->play(snd), 0);
  EXPECT_EQ(audio->play(snd, 99), 0);
  EXPECT_EQ(audio->play(12345), 0);
}

TEST_F(NullAudioTest, CallbacksMayPlayAgainOnTheirOwnChannel) {
  // A looping effect rebuilt from its own completion handler: state must be clear when it runs.
  int plays = 0;
  // The function refers to itself by reference, so it must outlive the playback. Three natural
  // ends are counted and the first two start the sound again: 3 x 1000 ms fits into the 3100 run
  // below.
  std::function<void(bool)> again = [&](bool natural) {
    if (natural && ++plays < 3) audio->play(snd, 2, 0, again);
  };
  audio->play(snd, 2, 0, again);
  audio->update(now);
  runMs(3100);
  EXPECT_EQ(plays, 3);
  EXPECT_FALSE(audio->isActive(2));
  // Playing over a busy channel stops the old sound first.
  bool oldNatural = true;
  audio->play(snd, 4, -1, [&](bool n) { oldNatural = n; });
  audio->play(snd, 4, 0);
  EXPECT_FALSE(oldNatural);
  EXPECT_EQ(audio->playingOn(4), snd);
}

// A long headless run calls setVolume every frame: the log keeps the last volume of a channel in
// a row of them, and never more than its cap, newest calls last.
TEST_F(NullAudioTest, TheLogStaysBounded) {
  audio->calls.clear();
  int ch = audio->play(snd, 2, -1);
  // The last value is 9 / 10, so the whole row shrinks to "volume 2 0.9". The later change on
  // channel 2 gets its own line because channel 3 came between.
  for (int i = 0; i < 10000; ++i) audio->setVolume(float(i % 10) / 10, ch);
  audio->setVolume(0.5f, 3);
  audio->setVolume(0.25f, 3);
  audio->setVolume(0.75f, 2);
  const std::vector<std::string> want = {"play 2 missing.ogg loops=-1", "volume 2 0.9", "volume 3 0.25",
                                         "volume 2 0.75"};
  EXPECT_EQ(audio->calls, want);
  EXPECT_FLOAT_EQ(audio->volume(ch), 0.75f);  // the state follows every call

  // The channel differs from call to call, so no two neighbours could merge. The lower bound below
  // makes sure that trimming keeps a good part of the log.
  for (int i = 0; i < 200000; ++i) audio->stop(i % 7);
  EXPECT_LE(audio->calls.size(), std::size_t(1) << 16);
  EXPECT_GT(audio->calls.size(), std::size_t(1) << 14);
  EXPECT_EQ(audio->calls.back(), "stop " + std::to_string(199999 % 7));
}

}  // namespace

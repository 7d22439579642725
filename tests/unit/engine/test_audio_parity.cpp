// The SDL_mixer backend must report the same state as the null backend for the same calls
// (run with SDL_AUDIODRIVER=dummy, as the test runner does, so a real mixer plays).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/null_audio.hpp"
#include "engine/audio/sdl_audio.hpp"
#include "engine/io/files.hpp"
#include "support/test_game.hpp"

namespace {

// Builds a mono 16-bit PCM WAV in memory, so the tests need no sound asset. For 0.1 seconds n is
// 2205, which gives 4410 data bytes and a RIFF size of 4446.
std::string wav(double seconds) {
  const std::uint32_t rate = 22050, n = std::uint32_t(seconds * rate);
  std::string b;
  // Shifting the bytes out low end first gives the little-endian order WAV requires, whatever the
  // host's own order is.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
  };
  b += "RIFF";
  // The RIFF size leaves out the first eight bytes of the file, hence 36 header bytes and two for
  // each sample.
  u32(36 + n * 2);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(n * 2);
  // A sawtooth from 0 to 9800 that repeats after 50 samples, so the values stay inside the signed
  // 16-bit range.
  for (std::uint32_t i = 0; i < n; ++i) u16(std::uint16_t((i % 50) * 200));
  return b;
}

// Both backends read the same two files through one Resources and have 8 channels each. They are
// declared after res and dir, so they are destroyed before the resources and the folder they read
// from.
struct AudioPair : ::testing::Test {
  vgtest::TempDir dir;
  eng::Resources res;
  std::unique_ptr<eng::NullAudio> null;
  std::unique_ptr<eng::SdlAudio> sdl;
  void SetUp() override {
    ASSERT_TRUE(eng::atomicWriteFile(dir.path / "long.wav", wav(5)));
    ASSERT_TRUE(eng::atomicWriteFile(dir.path / "short.wav", wav(0.1)));
    ASSERT_TRUE(res.mountFolder(dir.path.string()));
    null = std::make_unique<eng::NullAudio>(res, 8);
    sdl = std::make_unique<eng::SdlAudio>(&res, 8);
    // Only a run that names a driver insists on an open device; without the variable the tests go
    // on either way.
    if (std::getenv("SDL_AUDIODRIVER")) {
      ASSERT_TRUE(sdl->deviceOpen()) << SDL_GetError();
    }
  }
  // The null backend goes first, so a variable that f assigns through a reference holds the SDL
  // backend's value afterwards.
  template <class F>
  void both(F f) {
    f(static_cast<eng::Audio&>(*null));
    f(static_cast<eng::Audio&>(*sdl));
  }
  void expectSame(const std::string& step) {
    eng::Audio& a = *null;
    eng::Audio& b = *sdl;
    EXPECT_FLOAT_EQ(a.volume(0), b.volume(0)) << step;
    EXPECT_EQ(a.reserved(), b.reserved()) << step;
    EXPECT_EQ(a.findFreeChannel(), b.findFreeChannel()) << step;
    for (int c = 1; c <= a.channels(); ++c) {
      EXPECT_EQ(a.isActive(c), b.isActive(c)) << step << " channel " << c;
      EXPECT_EQ(a.isPlaying(c), b.isPlaying(c)) << step << " channel " << c;
      EXPECT_EQ(a.isPaused(c), b.isPaused(c)) << step << " channel " << c;
      EXPECT_EQ(a.playingOn(c), b.playingOn(c)) << step << " channel " << c;
      EXPECT_NEAR(a.volume(c), b.volume(c), 1e-5) << step << " channel " << c;
    }
  }
};

TEST_F(AudioPair, SameStateForTheSameCalls) {
  eng::SoundId music = 0, fx = 0, missing = 0;
  both([](eng::Audio& a) { a.reserveChannels(1); });
  // The ids kept here come from the SDL backend, yet later calls pass them to both. This works
  // only while the two hand out equal ids for the same order of loads.
  both([&](eng::Audio& a) {
    music = a.load("long.wav", true);
    fx = a.load("long.wav");
    missing = a.load("nothing/here.wav");
  });
  EXPECT_FALSE(sdl->isSilent(music));
  EXPECT_TRUE(sdl->isSilent(missing));
  EXPECT_EQ(null->isSilent(fx), sdl->isSilent(fx));
  EXPECT_NEAR(null->durationMs(fx), sdl->durationMs(fx), 1);
  expectSame("loaded");

  both([&](eng::Audio& a) {
    a.play(music, 1, -1);
    a.setVolume(0.2f, 1);
  });
  expectSame("music");
  // Channel 1 is reserved and already plays the music, so the first channel an effect can get is
  // 2.
  int nullCh = null->play(fx), sdlCh = sdl->play(fx);
  EXPECT_EQ(nullCh, 2);
  EXPECT_EQ(sdlCh, 2);
  both([&](eng::Audio& a) { a.play(missing); });
  expectSame("effects");

  both([](eng::Audio& a) {
    a.setVolume(0.5f, 2);
    a.setVolume(0.8f, 0);
    a.fade(1, 500, 0);
  });
  // Time is fed in by hand: the steps from 0 to 600 pass the end of the 500 ms fade without any
  // waiting.
  for (double t = 0; t <= 600; t += 100) both([t](eng::Audio& a) { a.update(t); });
  expectSame("faded");
  EXPECT_FLOAT_EQ(sdl->volume(1), 0);
  EXPECT_TRUE(sdl->isPlaying(1));  // faded to 0, still playing

  both([](eng::Audio& a) { a.pause(0); });
  expectSame("paused all");
  both([](eng::Audio& a) { a.resume(2); });
  expectSame("resumed one");
  both([](eng::Audio& a) { a.stop(2); });
  expectSame("stopped one");
  both([&](eng::Audio& a) { a.unload(music); });
  expectSame("unloaded");
}

TEST_F(AudioPair, BothReportTheEndOfAShortSound) {
  eng::SoundId n = null->load("short.wav"), s = sdl->load("short.wav");
  int endedNull = 0, endedSdl = 0;
  // A natural end adds 1 and any other end adds 100, so a total of exactly 1 proves one callback
  // with the right reason; a repeated natural end would give 2.
  null->play(n, 0, 0, [&](bool natural) { endedNull += natural ? 1 : 100; });
  sdl->play(s, 0, 0, [&](bool natural) { endedSdl += natural ? 1 : 100; });
  auto start = std::chrono::steady_clock::now();
  // Real time has to pass for the mixer to play the 0.1 s sound. The loop stops once both ends are
  // seen, or after 200 sleeps of at least 10 ms each.
  for (int i = 0; i < 200 && (endedNull == 0 || endedSdl == 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    null->update(t);
    sdl->update(t);
  }
  EXPECT_EQ(endedNull, 1);
  EXPECT_EQ(endedSdl, 1);
  expectSame("ended");
}

}  // namespace

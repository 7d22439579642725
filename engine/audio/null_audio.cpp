/*
 * Records audio commands as text lines and passes them to ChannelAudio, which keeps the state. No
 * voice hook is overridden, so every sound is timed by its duration and callbacks still fire from
 * update(). load() takes that duration from the WAV header when there is one and otherwise keeps
 * the default. load() and play() log afterwards because their lines contain results; the other
 * commands log first, so calls made by their callbacks appear after them.
 */
#include "engine/audio/null_audio.hpp"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "engine/io/files.hpp"

namespace eng {

namespace {
// Reads four bytes, lowest first: 10 B1 02 00 in hex gives 176400. The caller must check that they
// exist. The unsigned cast stops bytes above 127 from sign-extending into the higher bits.
std::uint32_t nullAudioLe32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
  return v;
}

// Stream formatting keeps lines short: 1000 stays "1000", where std::to_string would add six
// decimals.
std::string nullAudioNum(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// The log stays bounded over a long headless run: footsteps set their volume every frame, so a
// volume line takes the place of the one right before it for the same channel, and past the cap
// the older half goes.
constexpr std::size_t kNullAudioMaxCalls = 1 << 16;

void nullAudioLog(std::vector<std::string>& calls, std::string line) {
  if (line.starts_with("volume ") && !calls.empty()) {
    const std::size_t channelEnd = line.find(' ', 7);
    // The trailing space is part of the match, so channel 3 does not replace a line for channel
    // 30.
    const std::string_view channel(line.data(), channelEnd + 1);  // "volume N "
    if (calls.back().starts_with(channel)) {
      calls.back() = std::move(line);
      return;
    }
  }
  if (calls.size() >= kNullAudioMaxCalls)
    calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(kNullAudioMaxCalls / 2));
  calls.push_back(std::move(line));
}
}  // namespace

// Walks the chunks until "data" and divides its size by the byte rate from "fmt ", which must come
// first. 88200 data bytes at 176400 bytes a second give 500 ms.
double wavDurationMs(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return 0;
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    std::uint64_t size = nullAudioLe32(b, at + 4);
    std::size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) byteRate = nullAudioLe32(b, body + 8);
    if (id == "data") {
      if (byteRate == 0) return 0;
      // A streamed file may leave the size unset or too big: use what is really there.
      std::uint64_t have = b.size() - body;
      if (size > have) size = have;
      return double(size) * 1000.0 / byteRate;
    }
    // Chunks are padded to an even length, so a 5-byte body advances by 6.
    at = body + std::size_t(size) + (size & 1);
  }
  return 0;
}

NullAudio::NullAudio(Resources& res, int channels) : ChannelAudio(channels), res_(res) {}

SoundId NullAudio::load(const std::string& path, bool stream) {
  Sound s;
  s.path = path;
  s.stream = stream;
  if (auto bytes = res_.read(path)) {
    s.silent = false;
    // Readable bytes that are not WAV give 0 here: the sound keeps the default length but does not
    // count as silent.
    double d = wavDurationMs(*bytes);
    if (d > 0) s.durationMs = d;
  }
  SoundId id = addSound(s);
  nullAudioLog(calls, "load " + path + " " + nullAudioNum(durationMs(id)) + (s.silent ? " silent" : ""));
  return id;
}

int NullAudio::play(SoundId id, int channel, int loops, std::function<void(bool)> onComplete) {
  int got = ChannelAudio::play(id, channel, loops, std::move(onComplete));
  // Logs the channel really used, or 0 when the play was refused, not the one asked for.
  nullAudioLog(calls, "play " + std::to_string(got) + " " + pathOf(id) + " loops=" + std::to_string(loops));
  return got;
}

void NullAudio::stop(int channel) {
  nullAudioLog(calls, "stop " + std::to_string(channel));
  ChannelAudio::stop(channel);
}

void NullAudio::pause(int channel) {
  nullAudioLog(calls, "pause " + std::to_string(channel));
  ChannelAudio::pause(channel);
}

void NullAudio::resume(int channel) {
  nullAudioLog(calls, "resume " + std::to_string(channel));
  ChannelAudio::resume(channel);
}

void NullAudio::setVolume(float v, int channel) {
  // The value is logged as passed, before clamping: 1.5 appears in the log while the channel
  // stores 1.
  nullAudioLog(calls, "volume " + std::to_string(channel) + " " + nullAudioNum(v));
  ChannelAudio::setVolume(v, channel);
}

void NullAudio::fade(int channel, double ms, float to) {
  nullAudioLog(calls, "fade " + std::to_string(channel) + " " + nullAudioNum(ms) + " " + nullAudioNum(to));
  ChannelAudio::fade(channel, ms, to);
}

void NullAudio::reserveChannels(int n) {
  nullAudioLog(calls, "reserve " + std::to_string(n));
  ChannelAudio::reserveChannels(n);
}

std::unique_ptr<Audio> makeNullAudio(Resources& res, int channels) {
  return std::make_unique<NullAudio>(res, channels);
}

}  // namespace eng

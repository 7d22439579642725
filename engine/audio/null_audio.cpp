#include "engine/audio/null_audio.hpp"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "engine/io/files.hpp"

namespace eng {

namespace {
std::uint32_t nullAudioLe32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
  return v;
}

std::string nullAudioNum(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}
}  // namespace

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
    at = body + std::size_t(size) + (size & 1);
  }
  return 0;
}

NullAudio::NullAudio(Resources& res, int channels, bool logCalls)
    : ChannelAudio(channels), logCalls(logCalls), res_(res) {}

void NullAudio::log(std::string line) {
  if (logCalls) calls.push_back(std::move(line));
}

SoundId NullAudio::load(const std::string& path, bool stream) {
  Sound s;
  s.path = path;
  s.stream = stream;
  if (auto bytes = res_.read(path)) {
    s.silent = false;
    double d = wavDurationMs(*bytes);
    if (d > 0) s.durationMs = d;
  }
  SoundId id = addSound(s);
  log("load " + path + " " + nullAudioNum(durationMs(id)) + (s.silent ? " silent" : ""));
  return id;
}

int NullAudio::play(SoundId id, int channel, int loops, std::function<void(bool)> onComplete) {
  int got = ChannelAudio::play(id, channel, loops, std::move(onComplete));
  log("play " + std::to_string(got) + " " + pathOf(id) + " loops=" + std::to_string(loops));
  return got;
}

void NullAudio::stop(int channel) {
  log("stop " + std::to_string(channel));
  ChannelAudio::stop(channel);
}

void NullAudio::pause(int channel) {
  log("pause " + std::to_string(channel));
  ChannelAudio::pause(channel);
}

void NullAudio::resume(int channel) {
  log("resume " + std::to_string(channel));
  ChannelAudio::resume(channel);
}

void NullAudio::setVolume(float v, int channel) {
  log("volume " + std::to_string(channel) + " " + nullAudioNum(v));
  ChannelAudio::setVolume(v, channel);
}

void NullAudio::fade(int channel, double ms, float to) {
  log("fade " + std::to_string(channel) + " " + nullAudioNum(ms) + " " + nullAudioNum(to));
  ChannelAudio::fade(channel, ms, to);
}

void NullAudio::reserveChannels(int n) {
  log("reserve " + std::to_string(n));
  ChannelAudio::reserveChannels(n);
}

std::unique_ptr<Audio> makeNullAudio(Resources& res, int channels, bool logCalls) {
  return std::make_unique<NullAudio>(res, channels, logCalls);
}

}  // namespace eng

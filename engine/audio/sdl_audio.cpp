/*
 * Makes ChannelAudio audible through SDL_mixer. load() decodes a file into a chunk, and
 * startVoice() plays it on the mixer channel numbered one below the engine's. Ends come back
 * through a process-wide queue, which update() drains before the base update so that they complete
 * in the same call. Without a device startVoice() returns false and the base class times the
 * sound.
 */
#include "engine/audio/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/audio/null_audio.hpp"
#include "engine/io/files.hpp"

namespace eng {

namespace sdl_audio_detail {

// The mixer reports ends from its own thread; they wait here until the next update on ours.
// A generation per channel tells an old voice's end from the one playing now.
struct Finished {
  std::mutex mutex;
  std::vector<std::pair<int, unsigned>> ended;
  // Atomics cannot be moved, so the vector is built at its final size; the constructor caps
  // channels at the same 256.
  std::vector<std::atomic<unsigned>> generation = std::vector<std::atomic<unsigned>>(256);
};

// One shared instance, because the mixer's callback is a plain function with no pointer to a
// backend.
Finished& finished() {
  static Finished f;
  return f;
}

void onChannelFinished(int mixChannel) {
  auto& f = finished();
  if (mixChannel < 0 || mixChannel >= int(f.generation.size())) return;
  std::lock_guard<std::mutex> lock(f.mutex);
  f.ended.emplace_back(mixChannel, f.generation[std::size_t(mixChannel)].load());
}

}  // namespace sdl_audio_detail

using namespace sdl_audio_detail;

SdlAudio::SdlAudio(const Resources* res, int channels, int rate)
    : ChannelAudio(std::clamp(channels, 1, 256)), res_(res), rate_(rate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: %s\n", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "audio: %s\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // Uses the clamped count from the base class; the parameter of the same name may be out of
  // range.
  Mix_AllocateChannels(this->channels());
  Mix_ChannelFinished(onChannelFinished);
  {
    // Drops ends left in the shared queue by an earlier backend.
    std::lock_guard<std::mutex> lock(finished().mutex);
    finished().ended.clear();
  }
}

SdlAudio::~SdlAudio() {
  if (open_) {
    // Unhooked first, so that halting queues no more ends. The chunks are freed only after
    // playback has stopped, and before the mixer closes.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
  }
  for (auto& [_, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  chunks_.clear();
  if (open_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

SoundId SdlAudio::load(const std::string& path, bool stream) {
  Sound s;
  s.path = path;
  s.stream = stream;
  Mix_Chunk* chunk = nullptr;
  if (auto bytes = res_ ? res_->read(path) : std::nullopt) {
    double wav = wavDurationMs(*bytes);
    if (wav > 0) s.durationMs = wav;
    if (open_) {
      // Decoded whole, music too: every channel then behaves the same.
      if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size())))
        chunk = Mix_LoadWAV_RW(rw, 1);
      if (chunk) {
        int freq = 0, ch = 0;
        Uint16 fmt = 0;
        Mix_QuerySpec(&freq, &fmt, &ch);
        // The chunk is already in the device's format. With 16-bit stereo at 22050 Hz a frame is 4
        // bytes, so 88200 bytes last 1000 ms.
        double frameBytes = double(ch) * double(SDL_AUDIO_BITSIZE(fmt) / 8);
        if (wav <= 0 && freq > 0 && frameBytes > 0)
          s.durationMs = double(chunk->alen) / frameBytes * 1000.0 / freq;
      }
      s.silent = chunk == nullptr;
    } else {
      s.silent = false;
    }
  }
  SoundId id = addSound(s);
  if (chunk) chunks_[id] = chunk;
  return id;
}

void SdlAudio::unload(SoundId id) {
  // Stops the channels using this sound before its chunk is freed.
  ChannelAudio::unload(id);
  auto it = chunks_.find(id);
  if (it == chunks_.end()) return;
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

bool SdlAudio::startVoice(int channel, SoundId id, int loops) {
  auto it = chunks_.find(id);
  if (!open_ || it == chunks_.end() || channel - 1 >= int(finished().generation.size())) return false;
  // Raised before playing, so even a very short voice reports its end under the new number, and
  // queued ends of older voices no longer match.
  ++finished().generation[std::size_t(channel - 1)];
  return Mix_PlayChannel(channel - 1, it->second, loops) >= 0;
}

void SdlAudio::stopVoice(int channel) {
  if (open_) Mix_HaltChannel(channel - 1);
}

void SdlAudio::pauseVoice(int channel) {
  if (open_) Mix_Pause(channel - 1);
}

void SdlAudio::resumeVoice(int channel) {
  if (open_) Mix_Resume(channel - 1);
}

void SdlAudio::applyVolume(int channel, float v) {
  if (open_) Mix_Volume(channel - 1, int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::update(double nowMs) {
  std::vector<std::pair<int, unsigned>> ended;
  {
    // The lock covers just the swap. Halting a channel calls onChannelFinished, which takes this
    // mutex, so it must be free when callbacks stop sounds.
    std::lock_guard<std::mutex> lock(finished().mutex);
    ended.swap(finished().ended);
  }
  for (auto [mixChannel, gen] : ended)
    if (gen == finished().generation[std::size_t(mixChannel)].load()) voiceEnded(mixChannel + 1);
  ChannelAudio::update(nowMs);
}

std::unique_ptr<Audio> makeSdlAudio(const Resources* res, int channels) {
  return std::make_unique<SdlAudio>(res, channels);
}

}  // namespace eng

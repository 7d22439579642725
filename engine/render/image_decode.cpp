/*
 * Turns encoded images into tightly packed RGBA rows, writes such rows as PNG, and finds image
 * sizes as cheaply as it can. A size comes from the PNG or JPEG header where that can be read,
 * otherwise from a full decode. A cache keeps the answer for each path, failures included, and the
 * display reaches it through an installed callback. Failures come back as an empty optional or
 * false.
 */
#include "engine/render/image_decode.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/engine.hpp"

namespace eng {

namespace image_detail {

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::optional<std::pair<int, int>> pngSize(std::string_view b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, chunk length and tag take 16 bytes, then width and height 4 each, hence the minimum
  // of 24.
  if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0 || b.substr(12, 4) != "IHDR") return std::nullopt;
  auto p = reinterpret_cast<const unsigned char*>(b.data());
  return std::pair<int, int>{int(be32(p + 16)), int(be32(p + 20))};
}

// Walks the marker segments after the two-byte start marker until a frame header turns up. Running
// out of bytes gives no size, which can simply mean that the caller passed too short a head.
std::optional<std::pair<int, int>> jpegSize(std::string_view b) {
  auto p = reinterpret_cast<const unsigned char*>(b.data());
  std::size_t n = b.size(), i = 2;
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
  while (i + 9 < n) {
    if (p[i] != 0xFF) return std::nullopt;
    unsigned char m = p[i + 1];
    // A marker may be preceded by extra 0xFF fill bytes, so advance by one and look again.
    if (m == 0xFF) {
      ++i;
      continue;
    }
    std::size_t len = (std::size_t(p[i + 2]) << 8) | p[i + 3];
    // C4, C8 and CC lie within the frame header range but don't start a frame.
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    // Height is stored before width: 01 E0 02 80 from i + 5 gives 640 wide by 480 high.
    if (sof) return std::pair<int, int>{(p[i + 7] << 8) | p[i + 8], (p[i + 5] << 8) | p[i + 6]};
    // The length counts its own two bytes but not the two of the marker.
    i += 2 + len;
  }
  return std::nullopt;
}

}  // namespace image_detail

std::optional<DecodedImage> decodeImage(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return std::nullopt;
  // The 1 makes the loader close rw, on failure too.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) return std::nullopt;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return std::nullopt;
  DecodedImage img;
  img.width = c->w;
  img.height = c->h;
  img.rgba.resize(std::size_t(c->w) * std::size_t(c->h) * 4);
  SDL_LockSurface(c);
  // Copied row by row because the surface's pitch may be larger than width * 4.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(img.rgba.data() + std::size_t(y) * std::size_t(c->w) * 4,
                static_cast<const std::uint8_t*>(c->pixels) + std::size_t(y) * std::size_t(c->pitch),
                std::size_t(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return img;
}

std::optional<DecodedImage> decodeResourceImage(const Resources& res, const std::string& path) {
  auto bytes = res.read(path);
  if (!bytes) return std::nullopt;
  return decodeImage(*bytes);
}

std::optional<std::pair<int, int>> imageSizeOf(std::string_view bytes) {
  if (auto s = image_detail::pngSize(bytes)) return s;
  if (auto s = image_detail::jpegSize(bytes)) return s;
  auto img = decodeImage(bytes);
  if (!img) return std::nullopt;
  return std::pair<int, int>{img->width, img->height};
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  // Written beside the target and then renamed, so a failed save leaves an existing file at the
  // path untouched.
  std::string tmp = path + ".tmp";
  bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
  SDL_FreeSurface(s);
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::optional<std::pair<float, float>> ImageSizeCache::size(const std::string& path) {
  auto it = sizes_.find(path);
  if (it != sizes_.end()) return it->second;
  std::optional<std::pair<float, float>> out;
  // PNG and JPEG headers give the size: the whole file is read only by the decoder, or here for
  // other formats (and a JPEG whose frame header lies beyond the first bytes).
  constexpr std::size_t kHead = 4096;
  std::optional<std::pair<int, int>> s;
  auto head = res_.readHead(path, kHead);
  if (head) {
    s = image_detail::pngSize(*head);
    if (!s) s = image_detail::jpegSize(*head);
    // A head shorter than kHead is already the whole file; only a full one can have been cut off
    // and needs the complete read before decoding.
    if (!s && head->size() == kHead) head = res_.read(path);
    if (!s && head) s = imageSizeOf(*head);
  }
  if (s && s->first > 0 && s->second > 0) out = std::pair<float, float>{float(s->first), float(s->second)};
  // An empty result is stored as well, so a missing or unreadable image isn't read again until its
  // path is forgotten.
  sizes_.emplace(path, out);
  return out;
}

void ImageSizeCache::forget(const std::string& path) {
  if (path.empty())
    sizes_.clear();
  else
    sizes_.erase(path);
}

void installImageProbe(Engine& engine) {
  // The callback's copy of the pointer keeps the cache alive after this function returns.
  auto cache = std::make_shared<ImageSizeCache>(engine.resources);
  engine.display.imageSize = [cache](const std::string& path) { return cache->size(path); };
}

}  // namespace eng

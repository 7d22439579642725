// Image files through SDL2_image: decoding resource bytes to RGBA, the natural-size probe the
// display factories use, and writing PNG files.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class Resources;

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, not premultiplied
};

// PNG, JPEG, BMP, GIF, TGA, WEBP, ... as SDL2_image reads them; nothing when unreadable.
std::optional<DecodedImage> decodeImage(std::string_view bytes);
std::optional<DecodedImage> decodeResourceImage(const Resources& res, const std::string& path);
// Size from the header for PNG and JPEG, otherwise by decoding.
std::optional<std::pair<int, int>> imageSizeOf(std::string_view bytes);

// Writes rows top to bottom as a PNG, through a temporary file renamed over `path`.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

// Natural sizes of resource images, each path read once (a missing file is remembered too).
class ImageSizeCache {
 public:
  explicit ImageSizeCache(const Resources& res) : res_(res) {}
  std::optional<std::pair<float, float>> size(const std::string& path);
  void forget(const std::string& path = {});

 private:
  const Resources& res_;
  std::map<std::string, std::optional<std::pair<float, float>>, std::less<>> sizes_;
};

// Points Display::imageSize at the engine's resources (headless and windowed alike).
void installImageProbe(Engine& engine);

}  // namespace eng

// Text through SDL2_ttf: fonts from the resources or a fallback font of the system's font packages,
// line layout (wrapping, UTF-8, right-to-left shaping through HarfBuzz), measuring (needs no window)
// and rasterizing labels for the renderer.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display.hpp"
#include "engine/render/image_decode.hpp"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Resources;

struct TextLine {
  std::string text;
  float width = 0;  // content units
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0, height = 0, lineHeight = 0;  // content units
  std::string face;                             // font file the layout was made with
  bool rtl = false;
};

class TtfFonts {
 public:
  // `res` may be null: then only the fallback fonts are used.
  explicit TtfFonts(const Resources* res);
  ~TtfFonts();
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  // A usable font was found (SDL_ttf started and some font opened).
  bool ok() const { return ok_; }
  TextLayout layout(const std::string& utf8, const std::string& font, float size, float wrapWidth);
  // White glyphs with coverage in alpha, at `scale` pixels per content unit, lines aligned in a box
  // `boxWidth` wide (the layout's width when smaller).
  std::optional<DecodedImage> rasterize(const TextLayout& layout, float size, float scale, TextAlign align,
                                        float boxWidth);
  // The system font files tried, in order, for text the chosen font cannot show.
  static const std::vector<std::string>& fallbackFiles();

 private:
  struct Face {
    std::string key;    // resource path or system file
    std::string bytes;  // resource fonts: kept alive for SDL_ttf
    bool fromResources = false;
  };
  TextLayout makeLayout(const std::string& utf8, const std::string& font, float size, float wrapWidth);
  TTF_Font* open(const std::string& faceKey, int px);
  const Face* faceFor(const std::string& key);
  std::string chooseFace(const std::string& font, const std::string& utf8);
  void setDirection(TTF_Font* f, bool rtl);

  const Resources* res_;
  bool ok_ = false;
  std::map<std::string, std::unique_ptr<Face>> faces_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, TextLayout> layouts_;
};

// Measures with the real fonts; results are cached, so relabelling to a known text is cheap.
class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<TtfFonts> fonts) : fonts_(std::move(fonts)) {}
  TextSize measure(const std::string& utf8, const std::string& font, float size, float wrapWidth) override;
  TtfFonts& fonts() { return *fonts_; }

 private:
  std::shared_ptr<TtfFonts> fonts_;
  std::map<std::string, TextSize> cache_;
};

// Null when SDL_ttf cannot start or no font is found.
std::shared_ptr<TtfFonts> makeTtfFonts(const Resources* res);

}  // namespace eng

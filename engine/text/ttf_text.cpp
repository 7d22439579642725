/*
 * Lays out and rasterizes text with SDL2_ttf. A layout picks the face that covers the text best,
 * measures at four times the nominal size and wraps into lines whose widths are kept in content
 * units; rasterize later opens the same face at the real pixel size and places the lines by those
 * widths. Faces, opened fonts and layouts are cached as they are asked for. Direction is a setting
 * of the cached font handle, which other texts also use, so it has to be set again before
 * measuring or drawing.
 */
#include "engine/text/ttf_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/io/files.hpp"

namespace eng {

namespace ttf_detail {

// Layout is done on fonts this many times the nominal size, so measures do not depend on the window.
constexpr float kLayoutScale = 4;

// The lead byte's range gives the sequence length and its first bits, and each following byte adds
// six more: C3 A9 starts as 0x03, then (0x03 << 6) | 0x29 gives 0xE9. Input is not validated; a
// sequence cut off by the end of the string yields the bits read so far.
std::vector<std::uint32_t> codepoints(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    int n = 1;
    if (c >= 0xF0)
      cp = c & 0x07, n = 4;
    else if (c >= 0xE0)
      cp = c & 0x0F, n = 3;
    else if (c >= 0xC0)
      cp = c & 0x1F, n = 2;
    for (int k = 1; k < n && i + std::size_t(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += std::size_t(n);
  }
  return out;
}

// Byte offsets where each code point starts, plus the end.
std::vector<std::size_t> cpStarts(std::string_view s) {
  // Continuation bytes look like 10xxxxxx and are skipped: an "a" followed by a two-byte character
  // gives 0, 1, 3, so neighbouring entries bound one character.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(s.size());
  return out;
}

bool isRtl(std::uint32_t cp) { return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFEFC); }
bool isHebrew(std::uint32_t cp) { return cp >= 0x0590 && cp <= 0x05FF; }

// A failed measure counts as zero width, the same as empty text, so it fits on a line and adds
// nothing to the layout's width.
int widthOf(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace ttf_detail

using namespace ttf_detail;

// The disk is checked once per process, at the first call. The order of the list is the order of
// preference.
const std::vector<std::string>& TtfFonts::fallbackFiles() {
  static const std::vector<std::string> files = [] {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansGeorgian-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArmenian-Regular.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/arphic/uming.ttc",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    };
    std::vector<std::string> out;
    // With an error code is_regular_file reports failure instead of throwing, so a path that
    // cannot be examined is just left out.
    std::error_code ec;
    for (const char* c : candidates)
      if (std::filesystem::is_regular_file(c, ec)) out.push_back(c);
    return out;
  }();
  return files;
}

TtfFonts::TtfFonts(const Resources* res) : res_(res) {
  if (TTF_Init() != 0) return;
  // Depends on the first fallback file opening; resource fonts play no part in it.
  ok_ = !fallbackFiles().empty() && open(fallbackFiles().front(), 16) != nullptr;
}

TtfFonts::~TtfFonts() {
  // Fonts are closed before TTF_Quit, and while faces_ still holds the bytes that resource fonts
  // read from.
  for (auto& [_, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  if (TTF_WasInit()) TTF_Quit();
}

const TtfFonts::Face* TtfFonts::faceFor(const std::string& key) {
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  auto face = std::make_unique<Face>();
  face->key = key;
  // A leading slash marks a system file, which SDL_ttf opens by name; any other key is a resource
  // path.
  if (key.rfind("/", 0) != 0) {
    // A resource font: its bytes must outlive every size opened from them.
    auto bytes = res_ ? res_->read(key) : std::nullopt;
    // Nothing is stored in faces_ for an unreadable resource; open remembers the failure for each
    // size instead.
    if (!bytes) return nullptr;
    face->bytes = std::move(*bytes);
    face->fromResources = true;
  }
  return (faces_[key] = std::move(face)).get();
}

TTF_Font* TtfFonts::open(const std::string& faceKey, int px) {
  px = std::clamp(px, 1, 2048);
  auto k = std::make_pair(faceKey, px);
  auto it = fonts_.find(k);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (const Face* face = faceFor(faceKey)) {
    if (face->fromResources) {
      // The stream reads straight from face->bytes without a copy, so those bytes must not change
      // or go while the font is open. The 1 passed to TTF_OpenFontRW hands the stream to SDL_ttf,
      // which closes it.
      SDL_RWops* rw = SDL_RWFromConstMem(face->bytes.data(), int(face->bytes.size()));
      if (rw) f = TTF_OpenFontRW(rw, 1, px);
    } else {
      f = TTF_OpenFont(faceKey.c_str(), px);
    }
  }
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the same face and size is not tried again.
  fonts_[k] = f;
  return f;
}

// One face serves the whole text. The named font is tried first, then the fallbacks, and the one
// lacking the fewest characters wins; the strict comparison keeps the earlier face on a tie. If
// three faces lack 3, 1 and 1 characters, the second is chosen. A face that lacks none ends the
// search.
std::string TtfFonts::chooseFace(const std::string& font, const std::string& utf8) {
  std::vector<std::string> order;
  if (!font.empty() && res_ && res_->exists(font)) order.push_back(font);
  for (const auto& f : fallbackFiles()) order.push_back(f);
  if (order.empty()) return {};
  auto cps = codepoints(utf8);
  std::string best = order.front();
  std::size_t bestMissing = SIZE_MAX;
  for (const auto& key : order) {
    TTF_Font* f = open(key, 16);
    if (!f) continue;
    std::size_t missing = 0;
    // Spaces and control characters are not counted, so a line break does not make a font look
    // incomplete.
    for (auto cp : cps)
      if (cp > 0x20 && !TTF_GlyphIsProvided32(f, cp)) ++missing;
    if (missing < bestMissing) best = key, bestMissing = missing;
    if (missing == 0) break;
  }
  return best;
}

void TtfFonts::setDirection(TTF_Font* f, bool rtl) {
  // Without HarfBuzz these fail and the text is drawn left to right, which is all we can do.
  TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, rtl ? "Arab" : "Latn");
}

TextLayout TtfFonts::layout(const std::string& utf8, const std::string& font, float size, float wrapWidth) {
  // The measurer and the renderer ask for the same layouts; make each once.
  std::string key = font + '\x1f' + std::to_string(size) + '\x1f' + std::to_string(wrapWidth) + '\x1f' + utf8;
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  TextLayout out = makeLayout(utf8, font, size, wrapWidth);
  // The cache is emptied whole when full. Callers receive copies, so clearing it leaves no one
  // with a dangling layout.
  if (layouts_.size() >= 2048) layouts_.clear();
  layouts_.emplace(std::move(key), out);
  return out;
}

// Splits the text at newlines, then wraps each paragraph that is too wide, filling lines greedily
// at spaces. If no font opens, the layout has no lines; empty text gives one empty line and so
// still has a line's height.
TextLayout TtfFonts::makeLayout(const std::string& utf8, const std::string& font, float size,
                                float wrapWidth) {
  TextLayout out;
  out.face = chooseFace(font, utf8);
  // A size of 20 opens the font at 80 pixels; a line measured there as 300 pixels is stored as 75
  // content units.
  TTF_Font* f = out.face.empty() ? nullptr : open(out.face, int(std::lround(size * kLayoutScale)));
  if (!f) return out;
  auto cps = codepoints(utf8);
  out.rtl = std::any_of(cps.begin(), cps.end(), isRtl);
  bool hebrew = std::any_of(cps.begin(), cps.end(), isHebrew);
  // Comes before any measuring, because direction and script change the shaping and with it the
  // widths.
  setDirection(f, out.rtl);
  if (out.rtl && hebrew) TTF_SetFontScriptName(f, "Hebr");
  const float limit = wrapWidth * kLayoutScale;
  auto push = [&](std::string line) {
    TextLine l;
    l.width = float(widthOf(f, line)) / kLayoutScale;
    l.text = std::move(line);
    out.lines.push_back(std::move(l));
  };
  std::string_view all(utf8);
  std::size_t start = 0;
  while (true) {
    std::size_t nl = all.find('\n', start);
    std::string para(all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!para.empty() && para.back() == '\r') para.pop_back();
    // A wrap width of zero or less turns wrapping off; newlines still split the text.
    if (wrapWidth <= 0 || float(widthOf(f, para)) <= limit) {
      push(para);
    } else {
      std::string line;
      std::size_t i = 0;
      while (i <= para.size()) {
        std::size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string cand = line.empty() ? word : line + " " + word;
        // With room for ten equal characters, "hello big world" keeps "hello big" (9); adding
        // "world" would make 15, so "hello big" is pushed and "world" opens the next line.
        if (float(widthOf(f, cand)) <= limit) {
          line = std::move(cand);
        } else {
          if (!line.empty()) push(std::move(line));
          line.clear();
          // A word wider than the line (or text without spaces) breaks between characters.
          if (float(widthOf(f, word)) > limit) {
            auto starts = cpStarts(word);
            std::size_t from = 0;
            for (std::size_t k = 1; k < starts.size(); ++k) {
              std::string piece = word.substr(from, starts[k] - from);
              // Cuts before the character that overflows: with room for three, "abcdefgh" pushes
              // "abc" and "def". The second condition keeps at least one character in each piece,
              // so a limit narrower than a glyph cannot push empty lines.
              if (float(widthOf(f, piece)) > limit && starts[k - 1] > from) {
                push(word.substr(from, starts[k - 1] - from));
                from = starts[k - 1];
              }
            }
            // The tail, "gh" in that case, stays open so that following words can join it.
            line = word.substr(from);
          } else {
            line = std::move(word);
          }
        }
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      push(std::move(line));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  out.lineHeight = float(TTF_FontLineSkip(f)) / kLayoutScale;
  out.height = out.lineHeight * float(out.lines.size());
  for (const auto& l : out.lines) out.width = std::max(out.width, l.width);
  return out;
}

std::optional<DecodedImage> TtfFonts::rasterize(const TextLayout& layout, float size, float scale,
                                                TextAlign align, float boxWidth) {
  if (layout.face.empty() || layout.lines.empty()) return std::nullopt;
  TTF_Font* f = open(layout.face, int(std::lround(size * scale)));
  if (!f) return std::nullopt;
  setDirection(f, layout.rtl);
  const float box = std::max(boxWidth, layout.width);
  const int lineSkip = TTF_FontLineSkip(f);
  DecodedImage img;
  // At least one pixel each way, so a layout of empty lines still gives an image.
  img.width = std::max(1, int(std::ceil(box * scale)));
  img.height = std::max(1, lineSkip * int(layout.lines.size()));
  img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 0);
  // Colour is white even where alpha is 0, so smoothing between neighbouring pixels does not pull
  // dark colour into the glyph edges.
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t li = 0; li < layout.lines.size(); ++li) {
    const auto& line = layout.lines[li];
    if (line.text.empty()) continue;
    SDL_Surface* c = TTF_RenderUTF8_Blended(f, line.text.c_str(), white);
    if (!c) continue;
    // The copy loop takes alpha from the top eight bits of each 32-bit pixel, which is where this
    // format keeps it.
    if (c->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* conv = SDL_ConvertSurfaceFormat(c, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(c);
      c = conv;
      if (!c) continue;
    }
    // Place by the laid-out width so that what was measured is what shows.
    float lw = line.width * scale;
    // In an image 200 pixels wide, a line of 50 starts at 0, 75 or 150 for left, centre or right.
    int x0 = align == TextAlign::Left     ? 0
             : align == TextAlign::Center ? int(std::lround((float(img.width) - lw) / 2))
                                          : int(std::lround(float(img.width) - lw));
    int y0 = lineSkip * int(li);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h && y0 + y < img.height; ++y) {
      // Rows are stepped by pitch because a surface may pad them beyond its width.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(c->pixels) +
                                                               std::size_t(y) * std::size_t(c->pitch));
      for (int x = 0; x < c->w; ++x) {
        int dx = x0 + x;
        // Glyphs drawn at this size can come out wider than the scaled layout width; what sticks
        // out is clipped.
        if (dx < 0 || dx >= img.width) continue;
        std::uint8_t& a = img.rgba[(std::size_t(y0 + y) * std::size_t(img.width) + std::size_t(dx)) * 4 + 3];
        // The larger coverage wins, since a surface can be taller than the line skip and its
        // transparent rows would otherwise erase part of a neighbouring line.
        a = std::max(a, std::uint8_t(row[x] >> 24));
      }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
  }
  return img;
}

TextSize TtfTextMeasurer::measure(const std::string& utf8, const std::string& font, float size,
                                  float wrapWidth) {
  std::string key = font;
  key += '\x1f';
  key += std::to_string(size);
  key += '\x1f';
  key += std::to_string(wrapWidth);
  key += '\x1f';
  key += utf8;
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  TextLayout l = fonts_->layout(utf8, font, size, wrapWidth);
  // A layout without lines is still reported as one line, with zero width and height.
  TextSize s{l.width, l.height, std::max(1, int(l.lines.size()))};
  if (cache_.size() > 4096) cache_.clear();
  cache_.emplace(std::move(key), s);
  return s;
}

std::shared_ptr<TtfFonts> makeTtfFonts(const Resources* res) {
  auto f = std::make_shared<TtfFonts>(res);
  if (!f->ok()) return nullptr;
  return f;
}

}  // namespace eng

/*
 * Puts RGBA pixels into textures, either one per image or as a region of a shared page filled
 * shelf by shelf. Both routes return a shared handle whose destructor gives the resource back: an
 * image's own texture is deleted, while a region only lowers its page's live count. That count
 * decides when a page is refilled from the top or dropped. Uploads need a current context;
 * destructors check a shared flag before touching GL.
 */
#include "engine/render/gl_textures.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace eng::gl_detail {

namespace {

// Acts on the currently bound texture. The default minifying filter needs mipmaps, and only level
// 0 is filled here, so without GL_NEAREST the texture would be incomplete.
void nearestClamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

AtlasPage::~AtlasPage() {
  if (id && contextAlive && *contextAlive) glDeleteTextures(1, &id);
}

Tex::~Tex() {
  // The id was copied from the page and other images may still draw from it, so only the page
  // deletes it.
  if (page)
    --page->live;
  else if (id && contextAlive && *contextAlive)
    glDeleteTextures(1, &id);
}

void Tex::rectOf(float sx, float sy, float sw, float sh, float out[4]) const {
  float tw = float(texW > 0 ? texW : 1), th = float(texH > 0 ? texH : 1);
  out[0] = (float(x) + sx) / tw;
  out[1] = (float(y) + sy) / th;
  out[2] = sw / tw;
  out[3] = sh / th;
}

bool allOpaque(int w, int h, const std::uint8_t* rgba) {
  std::size_t n = std::size_t(w) * std::size_t(h) * 4;
  for (std::size_t i = 3; i < n; i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

TexPtr uploadTexture(int w, int h, const std::uint8_t* rgba, const std::shared_ptr<bool>& alive) {
  auto t = std::make_shared<Tex>();
  t->w = t->texW = w;
  t->h = t->texH = h;
  // Null pixels reserve storage with undefined content, which therefore isn't marked opaque.
  t->opaque = rgba && allOpaque(w, h, rgba);
  t->bytes = std::size_t(w) * std::size_t(h) * 4;
  t->contextAlive = alive;
  glGenTextures(1, &t->id);
  glBindTexture(GL_TEXTURE_2D, t->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  nearestClamped();
  return t;
}

// Boxes of 400x100, 400x60 and 300x50 on an empty 1024 page land at (0,0), (400,0) and, as 800 +
// 300 exceeds 1024, on a new shelf at (0,100).
bool Atlas::place(AtlasPage& p, int w, int h, int& x, int& y) {
  if (p.live == 0) p.cursorX = p.shelfY = p.shelfH = 0;
  if (p.cursorX + w > p.size) {
    p.shelfY += p.shelfH;
    p.cursorX = p.shelfH = 0;
  }
  if (p.shelfY + h > p.size) return false;
  x = p.cursorX;
  y = p.shelfY;
  p.cursorX += w;
  p.shelfH = std::max(p.shelfH, h);
  return true;
}

TexPtr Atlas::add(int w, int h, const std::uint8_t* rgba) {
  const int pw = w + 2, ph = h + 2;
  // With 1024 pages the longest side accepted is 510. This limit also guarantees that placing on a
  // fresh page succeeds.
  if (w <= 0 || h <= 0 || pw > size_ / 2 || ph > size_ / 2) return nullptr;
  std::shared_ptr<AtlasPage> page;
  int x = 0, y = 0;
  for (auto& p : pages_)
    if (place(*p, pw, ph, x, y)) {
      page = p;
      break;
    }
  if (!page) {
    page = std::make_shared<AtlasPage>();
    page->size = size_;
    page->contextAlive = alive_;
    glGenTextures(1, &page->id);
    glBindTexture(GL_TEXTURE_2D, page->id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    nearestClamped();
    pages_.push_back(page);
    place(*page, pw, ph, x, y);
  }
  // The image with its edge pixels repeated around it.
  std::vector<std::uint8_t> padded(std::size_t(pw) * std::size_t(ph) * 4);
  for (int py = 0; py < ph; ++py) {
    // Rows 0 and 1 both copy image row 0, and the last two both copy row h - 1.
    int sy = std::clamp(py - 1, 0, h - 1);
    std::uint8_t* row = padded.data() + std::size_t(py) * std::size_t(pw) * 4;
    const std::uint8_t* src = rgba + std::size_t(sy) * std::size_t(w) * 4;
    std::memcpy(row + 4, src, std::size_t(w) * 4);
    std::memcpy(row, src, 4);
    std::memcpy(row + std::size_t(pw - 1) * 4, src + std::size_t(w - 1) * 4, 4);
  }
  glBindTexture(GL_TEXTURE_2D, page->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
  auto t = std::make_shared<Tex>();
  t->id = page->id;
  t->w = w;
  t->h = h;
  t->x = x + 1;
  t->y = y + 1;
  t->texW = t->texH = size_;
  t->opaque = allOpaque(w, h, rgba);
  t->page = page;
  ++page->live;
  return t;
}

std::size_t Atlas::bytes() const { return pages_.size() * std::size_t(size_) * std::size_t(size_) * 4; }

void Atlas::dropEmptyPages() {
  // At zero no image holds the page, so erasing it here runs its destructor.
  std::erase_if(pages_, [](const std::shared_ptr<AtlasPage>& p) { return p->live == 0; });
}

}  // namespace eng::gl_detail

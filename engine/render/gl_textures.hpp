// The OpenGL renderer's textures: images of their own, and atlas pages that pack the many small images
// a room uses (sheets, props, particles, the white texel) into a few textures, so that objects of
// different images draw in one batch from one sampler.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng::gl_detail {

struct AtlasPage {
  unsigned id = 0;
  int size = 0;
  int cursorX = 0, shelfY = 0, shelfH = 0;
  int live = 0;  // images placed on the page and still held
  std::shared_ptr<bool> contextAlive;
  ~AtlasPage();
};

struct Tex {
  unsigned id = 0;
  int w = 0, h = 0;        // the image
  int x = 0, y = 0;        // where it sits in its texture
  int texW = 0, texH = 0;  // the texture's size
  bool flipped = false;    // render targets: rows bottom to top
  bool opaque = false;     // no pixel with alpha below 1
  std::size_t bytes = 0;   // texture memory of its own (0 on an atlas page)
  std::shared_ptr<AtlasPage> page;
  std::shared_ptr<bool> contextAlive;
  ~Tex();
  // Texture coordinates (x, y, w, h) of the part (sx, sy, sw, sh) of the image, in image pixels.
  void rectOf(float sx, float sy, float sw, float sh, float out[4]) const;
};
using TexPtr = std::shared_ptr<Tex>;

bool allOpaque(int w, int h, const std::uint8_t* rgba);

// A texture of its own, nearest-neighbour, clamped at the edges.
TexPtr uploadTexture(int w, int h, const std::uint8_t* rgba, const std::shared_ptr<bool>& alive);

class Atlas {
 public:
  // A page is resident memory whole from its first image (16 MiB at 2048): small pages cost less
  // when only a few small images and labels are on them, and grow the cache in smaller steps.
  explicit Atlas(std::shared_ptr<bool> alive, int pageSize = 1024)
      : alive_(std::move(alive)), size_(pageSize) {}
  // Null when the image is too large to share a page. Each image gets a one-pixel border of its own
  // edge pixels, so nearest sampling at its edges never reads a neighbour.
  TexPtr add(int w, int h, const std::uint8_t* rgba);
  // Texture memory of the pages.
  std::size_t bytes() const;
  std::size_t pages() const { return pages_.size(); }
  // Gives back the memory of pages on which nothing is held any more.
  void dropEmptyPages();

 private:
  bool place(AtlasPage& p, int w, int h, int& x, int& y);
  std::shared_ptr<bool> alive_;
  int size_;
  std::vector<std::shared_ptr<AtlasPage>> pages_;
};

}  // namespace eng::gl_detail

// Writes the stand-in textures of the burn and sea effects into the resource folder:
//   lib/img/oggetti/noise.jpg  smooth noise whose levels are spread evenly over 0..1, so a burn
//                              eats the image at a steady pace
//   lib/img/oggetti/onde2.png  tileable waves that drive the sea's ripple
//   lib/img/oggetti/buio3.png  the dark veil the burn prop burns away
//   and the soft shapes of the room props: the fog cloud, the firefly and star dots, the light
//   ray, the rain streak and three water drops (fog1, pixelTondo4, pixelEclissi, raggio, rain,
//   waterDrop1..3)
// The output is deterministic. Usage: make_textures [resource folder]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double kTau = 6.283185307179586;

struct Picture {
  int w, h;
  std::vector<std::uint8_t> rgba;
  Picture(int width, int height) : w(width), h(height), rgba(std::size_t(width) * height * 4, 255) {}
  void set(int x, int y, double r, double g, double b) {
    std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
    auto byte = [](double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    p[0] = byte(r);
    p[1] = byte(g);
    p[2] = byte(b);
    p[3] = 255;
  }
  void setAlpha(int x, int y, double a) {
    rgba[(std::size_t(y) * w + x) * 4 + 3] = std::uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255));
  }
};

// A white-ish picture whose alpha is shape(u, v) with u, v in -1..1 across it.
template <class F>
Picture shape(int w, int h, double r, double g, double b, F alpha) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double u = 2 * (x + 0.5) / w - 1, v = 2 * (y + 0.5) / h - 1;
      p.set(x, y, r, g, b);
      p.setAlpha(x, y, alpha(u, v));
    }
  return p;
}

double smoothEdge(double d) { return std::clamp(1 - d, 0.0, 1.0) * std::clamp(1 - d, 0.0, 1.0); }

// A fixed hash of a lattice point to 0..1.
double lattice(int x, int y, int seed) {
  std::uint32_t h =
      std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return double(h & 0xffffff) / double(0xffffff);
}

// Value noise on a `cells` x `cells` lattice that wraps, so the texture tiles.
double valueNoise(double u, double v, int cells, int seed) {
  double x = u * cells, y = v * cells;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    return lattice(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  double sx = smooth(fx), sy = smooth(fy);
  double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

Picture noise(int size) {
  std::vector<double> v(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u = double(x) / size, t = double(y) / size, sum = 0, amp = 1;
      for (int octave = 0, cells = 4; octave < 5; ++octave, cells *= 2, amp *= 0.5)
        sum += amp * valueNoise(u, t, cells, 17 + octave);
      v[std::size_t(y) * size + x] = sum;
    }
  // Even levels: the share of pixels below any level equals the level.
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  Picture p(size, size);
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    double level = double(rank) / double(order.size() - 1);
    int x = int(order[rank] % size), y = int(order[rank] / size);
    p.set(x, y, level, level, level);
  }
  return p;
}

Picture waves(int size) {
  Picture p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u = double(x) / size, v = double(y) / size;
      // Whole frequencies only, so the pattern wraps at the edges.
      double s = std::sin(kTau * (3 * u + 2 * v)) + 0.6 * std::sin(kTau * (5 * u - 3 * v) + 1.3) +
                 0.4 * std::sin(kTau * (1 * u + 7 * v) + 2.1) + 0.3 * valueNoise(u, v, 8, 5);
      double level = std::clamp(0.5 + s / 4.6, 0.0, 1.0);
      p.set(x, y, level * 0.55, level * 0.75, level * 0.95);
    }
  return p;
}

Picture darkVeil(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double d = 0.02 + 0.03 * double(y) / h + 0.01 * valueNoise(double(x) / w, double(y) / h, 8, 9);
      p.set(x, y, d, d, d * 1.4);
    }
  return p;
}

bool save(const Picture& p, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.w, p.h, 32,
                                                      p.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool jpeg = path.extension() == ".jpg";
  bool ok = (jpeg ? IMG_SaveJPG(s, path.string().c_str(), 95) : IMG_SavePNG(s, path.string().c_str())) == 0;
  SDL_FreeSurface(s);
  if (!ok)
    std::fprintf(stderr, "make_textures: cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = argc > 1 ? argv[1] : VG_SOURCE_DIR "/resources";
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  const auto dir = root / "lib" / "img" / "oggetti";
  bool ok = save(noise(256), dir / "noise.jpg");
  ok = save(waves(256), dir / "onde2.png") && ok;
  ok = save(darkVeil(250, 120), dir / "buio3.png") && ok;
  ok = save(shape(256, 96, 1, 1, 1,
                  [](double u, double v) {
                    double n = valueNoise((u + 1) / 2, (v + 1) / 2, 6, 23);
                    return 0.9 * smoothEdge(std::hypot(u, v)) * (0.4 + 0.6 * n);
                  }),
            dir / "fog1.png") &&
       ok;
  auto dot = [](double u, double v) { return smoothEdge(std::hypot(u, v)); };
  ok = save(shape(32, 32, 1, 1, 1, dot), dir / "pixelTondo4.png") && ok;
  ok = save(shape(32, 32, 1, 1, 1, dot), dir / "pixelEclissi.png") && ok;
  ok = save(shape(48, 200, 1, 1, 0.9,
                  [](double u, double v) { return 0.8 * smoothEdge(std::abs(u)) * (1 - (v + 1) / 2); }),
            dir / "raggio.png") &&
       ok;
  ok = save(shape(4, 24, 0.8, 0.9, 1, [](double u, double) { return 0.9 * smoothEdge(std::abs(u) * 0.8); }),
            dir / "rain.png") &&
       ok;
  for (int i = 1; i <= 3; ++i) {
    const double tail = 0.2 * i;
    ok = save(shape(20, 20, 0.7, 0.85, 1,
                    [tail](double u, double v) {
                      return smoothEdge(std::hypot(u / (1 - tail * (1 - v) / 2), v));
                    }),
              dir / ("waterDrop" + std::to_string(i) + ".png")) &&
         ok;
  }
  IMG_Quit();
  if (ok) std::printf("make_textures: wrote %s\n", dir.string().c_str());
  return ok ? 0 : 1;
}

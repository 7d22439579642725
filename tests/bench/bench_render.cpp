// Renderer benchmarks in a real window (run under Xvfb with Mesa llvmpipe, see the README):
//   Sprites: 2,000 images of 10 textures at 1280 x 640, frame time and draw calls a frame.
//   SpritesMixed: the same with 1 in 10 drawn additively and 1 in 100 with a grayscale effect.
//   EmptyFrame: the fixed cost of a frame (clearing, the copy into the window).
//   Relabel: 100 labels given new texts every frame (fresh texts, and texts seen before).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/random.hpp"
#include "engine/display/display.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/text/ttf_text.hpp"
#include "tests/support/gl_window.hpp"

namespace {

struct BenchWindow {
  std::unique_ptr<eng::SdlPlatform> win;
  std::unique_ptr<eng::GlRenderer> gl;
  eng::Display display;
  BenchWindow() : win(vgtest::openWindow(1280, 640, false)), gl(vgtest::glRendererFor(*win)) {}
  ~BenchWindow() {
    display.setTextMeasurer(nullptr);
    display.stage().removeAll();
  }

  // Loads the label fonts into the renderer and the display; false (the benchmark skipped) without a font.
  bool useFonts(benchmark::State& state) {
    auto fonts = eng::makeTtfFonts(nullptr);
    if (!fonts) {
      state.SkipWithError("no font");
      return false;
    }
    gl->setFonts(fonts);
    measurer = std::make_unique<eng::TtfTextMeasurer>(fonts);
    display.setTextMeasurer(measurer.get());
    return true;
  }

  // Label i of a 10 x 10 grid.
  std::shared_ptr<eng::Text> gridLabel(int i, std::string text) {
    eng::TextOptions o;
    o.text = std::move(text);
    o.x = float(20 + (i % 10) * 38);
    o.y = float(10 + (i / 10) * 19);
    o.fontSize = 8;
    return display.newText(&display.stage(), o);
  }

 private:
  std::unique_ptr<eng::TtfTextMeasurer> measurer;
};

eng::DecodedImage tile(int seed) {
  eng::DecodedImage img;
  img.width = img.height = 32;
  img.rgba.resize(32 * 32 * 4);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = std::uint8_t(seed * 25);
    img.rgba[i + 1] = std::uint8_t(i % 255);
    img.rgba[i + 2] = 128;
    img.rgba[i + 3] = (i / 4) % 7 == 0 ? 0 : 255;
  }
  return img;
}

// range(0): the sprites' size in content units (16 is 51 x 51 pixels at 1280 x 640); range(1): 1 for
// the mixed blend modes and effects.
void Sprites(benchmark::State& state) {
  const float size = float(state.range(0));
  const bool mixed = state.range(1) == 1;
  BenchWindow w;
  eng::Random rnd(1);
  for (int t = 0; t < 10; ++t) w.gl->provideImage("bench/t" + std::to_string(t) + ".png", tile(t));
  std::vector<std::shared_ptr<eng::Image>> sprites;
  for (int i = 0; i < 2000; ++i) {
    auto im =
        w.display.newImageRect(&w.display.stage(), "bench/t" + std::to_string(i % 10) + ".png", size, size);
    im->x = float(rnd.range(0, 400));
    im->y = float(rnd.range(0, 200));
    im->rotation = float(rnd.range(0, 359));
    if (mixed && i % 10 == 3) im->blendMode = eng::BlendMode::Add;
    if (mixed && i % 100 == 7) im->effect = "filter.grayscale";
    sprites.push_back(im);
  }
  double t = 0;
  for (auto _ : state) {
    for (auto& s : sprites) s->x = s->x + 0.1f > 400 ? 0 : s->x + 0.1f;
    w.gl->render(w.display.stage(), t += 16.7);
    glFinish();
  }
  state.counters["drawCalls"] = w.gl->drawCalls();
}
BENCHMARK(Sprites)
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({16, 1})
    ->ArgNames({"size", "mixed"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void Relabel(benchmark::State& state) {
  const bool fresh = state.range(0) == 1;
  BenchWindow w;
  if (!w.useFonts(state)) return;
  std::vector<std::shared_ptr<eng::Text>> labels;
  for (int i = 0; i < 100; ++i) labels.push_back(w.gridLabel(i, "label"));
  long n = 0;
  for (auto _ : state) {
    ++n;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      long v = fresh ? n * 100 + long(i) : (n + long(i)) % 20;
      labels[i]->setText("Score " + std::to_string(v));
    }
    w.gl->render(w.display.stage(), double(n) * 16.7);
    glFinish();
  }
  state.counters["labels"] = double(w.gl->cachedLabels());
}
BENCHMARK(Relabel)->Arg(0)->Arg(1)->ArgName("fresh")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame without text changes, to take the drawing out of the relabelling figure.
void LabelsStill(benchmark::State& state) {
  BenchWindow w;
  if (!w.useFonts(state)) return;
  for (int i = 0; i < 100; ++i) w.gridLabel(i, "Score " + std::to_string(i));
  double t = 0;
  for (auto _ : state) {
    w.gl->render(w.display.stage(), t += 16.7);
    glFinish();
  }
}
BENCHMARK(LabelsStill)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {
// The fixed cost of a frame: clearing (and the copy into the window, where there is one).
void EmptyFrame(benchmark::State& state) {
  BenchWindow w;
  double t = 0;
  for (auto _ : state) {
    w.gl->render(w.display.stage(), t += 16.7);
    glFinish();
  }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}  // namespace

BENCHMARK_MAIN();

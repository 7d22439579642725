// The OpenGL renderer in a real window (the test script runs these under Xvfb with Mesa).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/display/display.hpp"
#include "engine/display/stand_in_label.hpp"
#include "engine/platform/sdl_platform.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/image_decode.hpp"
#include "engine/text/ttf_text.hpp"
#include "support/gl_window.hpp"
#include "support/test_game.hpp"

// The GL and D-Bus client libraries keep allocations until exit; leak checks here would only see those.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using Px = std::array<std::uint8_t, 4>;

bool near(const Px& p, int r, int g, int b, int tol = 8) {
  return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

std::string show(const Px& p) {
  return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
}

eng::DecodedImage solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  eng::DecodedImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(std::size_t(w * h) * 4);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r;
    img.rgba[i + 1] = g;
    img.rgba[i + 2] = b;
    img.rgba[i + 3] = 255;
  }
  return img;
}

struct Window : ::testing::Test {
  std::unique_ptr<eng::SdlPlatform> win;
  std::unique_ptr<eng::GlRenderer> gl;
  eng::Display display;
  int w = 1000, h = 600;  // content scaled by 2.5: bars of 50 px above and below

  void SetUp() override {
    try {
      win = vgtest::openWindow(w, h, false);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no window: " << e.what();
    }
    gl = vgtest::glRendererFor(*win);
    auto [dw, dh] = win->drawableSize();
    w = dw;
    h = dh;
  }
  void TearDown() override {
    display.stage().removeAll();
    gl.reset();
    win.reset();
  }
  eng::RectShape& rect(eng::Group* parent, float x, float y, float rw, float rh, eng::Color c) {
    auto r = display.newRect(parent, x, y, rw, rh);
    r->fill = eng::Paint::solid(c);
    return *r;
  }
  // Tile i of a 50 x 25 grid of 8 x 8 images, ten textures in turn.
  std::shared_ptr<eng::Image> tile(int i) {
    if (i < 10)
      gl->provideImage("test/t" + std::to_string(i) + ".png", solidImage(4, 4, std::uint8_t(i * 20), 0, 0));
    auto im = display.newImageRect(&display.stage(), "test/t" + std::to_string(i % 10) + ".png", 8, 8);
    im->x = float(i % 50) * 8;
    im->y = float(i / 50 % 25) * 8;
    return im;
  }
  Px windowPixel(int x, int y) {
    Px p{};
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
};

TEST_F(Window, LetterboxBarsAreBlackAndAQuadIsWhereItBelongs) {
  rect(&display.stage(), 200, 100, 400, 200, {1, 0, 0, 1});
  rect(&display.stage(), 100, 50, 40, 40, {0, 0, 1, 1});
  gl->render(display.stage(), 0);
  eng::Letterbox lb = gl->letterbox();
  ASSERT_GT(lb.y, 0) << "the window should have bars above and below";
  EXPECT_TRUE(near(windowPixel(w / 2, lb.y / 2), 0, 0, 0)) << show(windowPixel(w / 2, lb.y / 2));
  EXPECT_TRUE(near(windowPixel(w / 2, h - lb.y / 2), 0, 0, 0));
  EXPECT_TRUE(near(windowPixel(w / 2, h / 2), 255, 0, 0)) << show(windowPixel(w / 2, h / 2));
  int bx = lb.x + int(100 * lb.scale), by = lb.y + int(50 * lb.scale);
  EXPECT_TRUE(near(windowPixel(bx, by), 0, 0, 255)) << show(windowPixel(bx, by));
  // Just outside the blue quad's edge (80..120) is red again.
  EXPECT_TRUE(near(gl->contentPixel(123, 50), 255, 0, 0));
  EXPECT_TRUE(near(gl->contentPixel(117, 50), 0, 0, 255));
}

TEST_F(Window, BarsStayBlackOverAColouredBackground) {
  gl->setBackground({0, 0.5f, 0, 1});
  gl->render(display.stage(), 0);
  eng::Letterbox lb = gl->letterbox();
  ASSERT_GT(lb.y, 0);
  EXPECT_TRUE(near(windowPixel(w / 2, lb.y / 2), 0, 0, 0)) << show(windowPixel(w / 2, lb.y / 2));
  EXPECT_TRUE(near(windowPixel(w / 2, h - 1 - lb.y / 2), 0, 0, 0));
  EXPECT_TRUE(near(windowPixel(w / 2, h / 2), 0, 128, 0)) << show(windowPixel(w / 2, h / 2));
}

// A frame equal to the one the window shows is kept: not drawn, not presented. Anything that
// changes the picture draws again, an image given new pixels in the same place included.
TEST_F(Window, FramesEqualToTheLastShownAreKept) {
  gl->provideImage("test/k.png", solidImage(4, 4, 255, 0, 0));
  auto im = display.newImageRect(&display.stage(), "test/k.png", 40, 40);
  im->x = 200;
  im->y = 100;
  auto& box = rect(&display.stage(), 100, 100, 40, 40, {0, 0, 1, 1});
  struct Step {
    const char* what;
    std::function<void()> change;
    bool kept;
    Px atImage, atBox;
  };
  const Px red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  const std::vector<Step> steps = {
      {"first frame", [] {}, false, red, blue},
      {"same again", [] {}, true, red, blue},
      {"colour",
       [&] {
         box.fill = eng::Paint::solid({1, 1, 1, 1});
       },
       false, red, white},
      {"same after the colour", [] {}, true, red, white},
      {"new pixels", [&] { gl->provideImage("test/k.png", solidImage(4, 4, 0, 255, 0)); }, false, green,
       white},
      {"invalidated", [&] { gl->invalidate(); }, false, green, white},
      {"same after invalidating", [] {}, true, green, white},
  };
  for (const auto& s : steps) {
    s.change();
    gl->render(display.stage(), 0);
    EXPECT_EQ(gl->frameKept(), s.kept) << s.what;
    EXPECT_EQ(gl->drawCalls(), 1) << s.what;  // both on the atlas
    Px a = windowPixel(200 * w / 400, h / 2), b = windowPixel(100 * w / 400, h / 2);
    EXPECT_TRUE(near(a, s.atImage[0], s.atImage[1], s.atImage[2])) << s.what << show(a);
    EXPECT_TRUE(near(b, s.atBox[0], s.atBox[1], s.atBox[2])) << s.what << show(b);
  }
  // A read after a kept frame still sees the picture, and reading draws nothing again.
  EXPECT_TRUE(near(gl->contentPixel(200, 100), 0, 255, 0)) << show(gl->contentPixel(200, 100));
  gl->render(display.stage(), 0);
  EXPECT_TRUE(gl->frameKept());
}

// A frame that differs from the last one only in some places is drawn again only there: the
// picture must come out as a whole drawing's, bit for bit, whatever moved, came, went or blended
// over it, in clips and masks too.
TEST_F(Window, AFrameDrawnWhereItChangedIsTheWholeDrawing) {
  gl->provideImage("test/a.png", solidImage(4, 4, 200, 40, 40));
  gl->provideImage("test/mask.png", solidImage(16, 16, 255, 255, 255));
  rect(&display.stage(), 200, 100, 400, 200, {0.1f, 0.2f, 0.3f, 1});
  auto& glass = rect(&display.stage(), 150, 100, 180, 120, {0.9f, 0.9f, 0.2f, 0.35f});
  auto pic = display.newImageRect(&display.stage(), "test/a.png", 60, 60);
  pic->alpha = 0.6f;
  auto box = display.newContainer(&display.stage(), 120, 80);
  box->x = 280;
  box->y = 110;
  auto& stripe = rect(box.get(), 0, 0, 300, 12, {0, 1, 0, 0.7f});
  auto& masked = rect(&display.stage(), 320, 60, 50, 50, {1, 0, 1, 0.8f});
  masked.maskPath = "test/mask.png";
  auto wave = display.newImageRect(&display.stage(), "test/a.png", 80, 30);
  wave->x = 100;
  wave->y = 160;
  wave->effect = "filter.swirl";
  auto& top = rect(&display.stage(), 60, 40, 30, 30, {1, 1, 1, 0.5f});
  std::vector<std::shared_ptr<eng::RectShape>> sparks;
  for (int step = 0; step < 24; ++step) {
    SCOPED_TRACE(step);
    pic->x = 40.0f + 13.0f * float(step);
    pic->y = 60.0f + 5.0f * float(step % 7);
    pic->rotation = 7.0f * float(step);
    stripe.rotation = 11.0f * float(step);
    glass.alpha = step % 5 == 0 ? 0.35f : 0.5f;
    masked.x = 320.0f + float(step % 4);
    wave->effectParams["intensity"] = 0.05f * float(step % 6);
    if (step % 3 == 0) top.y = 40.0f + float(step);
    // Quads come and go in the middle of the drawing order.
    if (step % 4 == 1 && sparks.size() < 5) {
      auto s = display.newRect(&display.stage(), 30.0f * float(step % 13), 150, 6, 6);
      s->fill = eng::Paint::solid({1, 0.5f, 0, 0.9f});
      sparks.push_back(s);
    } else if (step % 4 == 3 && !sparks.empty()) {
      sparks.front()->removeSelf();
      sparks.erase(sparks.begin());
    }
    gl->render(display.stage(), 100.0 * step);
    int pw = 0, ph = 0, fw = 0, fh = 0;
    auto part = gl->readContent(pw, ph);
    gl->invalidate();
    gl->render(display.stage(), 100.0 * step);
    EXPECT_FALSE(gl->frameKept());
    auto whole = gl->readContent(fw, fh);
    ASSERT_EQ(pw, fw);
    ASSERT_EQ(ph, fh);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < part.size(); ++i) differ += part[i] != whole[i];
    EXPECT_EQ(differ, 0u);
  }
}

TEST_F(Window, ContainersClipTheirChildrenAlsoWhenRotated) {
  rect(&display.stage(), 200, 100, 400, 200, {0, 0, 0, 1});
  auto box = display.newContainer(&display.stage(), 100, 100);
  box->x = 200;
  box->y = 100;
  rect(box.get(), 0, 0, 300, 10, {0, 1, 0, 1});
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(240, 100), 0, 255, 0));
  EXPECT_TRUE(near(gl->contentPixel(260, 100), 0, 0, 0)) << show(gl->contentPixel(260, 100));

  box->rotation = 90;  // the stripe now runs down, still cut at the box
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(200, 140), 0, 255, 0)) << show(gl->contentPixel(200, 140));
  EXPECT_TRUE(near(gl->contentPixel(200, 160), 0, 0, 0)) << show(gl->contentPixel(200, 160));
  EXPECT_TRUE(near(gl->contentPixel(240, 100), 0, 0, 0));
}

TEST_F(Window, EffectsCompileAndChangePixels) {
  for (const auto& name : eng::effectNames()) {
    std::string log;
    EXPECT_TRUE(gl->compileEffect(name, &log)) << name << ": " << log;
  }
  gl->provideImage("test/orange.png", solidImage(8, 8, 255, 128, 0));
  auto img = display.newImageRect(&display.stage(), "test/orange.png", 100, 100);
  img->x = 200;
  img->y = 100;
  gl->render(display.stage(), 0);
  Px plain = gl->contentPixel(200, 100);
  EXPECT_TRUE(near(plain, 255, 128, 0)) << show(plain);

  img->effect = "filter.grayscale";
  gl->render(display.stage(), 0);
  Px grey = gl->contentPixel(200, 100);
  EXPECT_EQ(grey[0], grey[1]);
  EXPECT_EQ(grey[1], grey[2]);
  EXPECT_FALSE(near(grey, plain[0], plain[1], plain[2]));

  img->effect = "filter.brightness";
  img->effectParams["intensity"] = 1;
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(200, 100), 255, 255, 255));

  // A game's own effect: time and per-object parameters reach the program.
  ASSERT_TRUE(eng::registerEffect({"filter.custom.testFlag", {{"level", 0.25f}}, R"(
    vec4 effect(vec2 uv) { return vec4(P_level, u_time > 1.0 ? 1.0 : 0.0, uv.x > 0.5 ? 1.0 : 0.0, 1.0); })"}));
  img->effect = "filter.custom.testFlag";
  gl->render(display.stage(), 2000);
  EXPECT_TRUE(near(gl->contentPixel(170, 100), 64, 255, 0)) << show(gl->contentPixel(170, 100));
  EXPECT_TRUE(near(gl->contentPixel(230, 100), 64, 255, 255));
  img->effectParams["level"] = 1;
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(170, 100), 255, 0, 0)) << show(gl->contentPixel(170, 100));

  ASSERT_TRUE(eng::registerEffect({"filter.custom.broken", {}, "vec4 effect(vec2 uv) { return nonsense; }"}));
  std::string log;
  EXPECT_FALSE(gl->compileEffect("filter.custom.broken", &log));
  EXPECT_FALSE(log.empty());
  img->effect = "filter.custom.broken";  // drawn without the effect rather than not at all
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(200, 100), 255, 128, 0));
  eng::unregisterEffect("filter.custom.broken");
  eng::unregisterEffect("filter.custom.testFlag");
}

TEST_F(Window, SpritesOfManyTexturesShareABatch) {
  for (int i = 0; i < 500; ++i) tile(i);
  gl->render(display.stage(), 0);
  EXPECT_LE(gl->drawCalls(), 2);
}

// Additive sprites and sprites with an effect among plain ones, in painter's order: the batches hold.
TEST_F(Window, MixedBlendsAndEffectsShareBatches) {
  for (int i = 0; i < 2000; ++i) {
    auto im = tile(i);
    if (i % 10 == 3) im->blendMode = eng::BlendMode::Add;
    if (i % 100 == 7) im->effect = "filter.grayscale";
  }
  gl->render(display.stage(), 0);
  EXPECT_LE(gl->drawCalls(), 20);
}

TEST_F(Window, ObjectsOutsideTheViewAreNotDrawn) {
  auto& far = rect(&display.stage(), 900, 100, 40, 40, {1, 0, 0, 1});
  gl->render(display.stage(), 0);
  EXPECT_EQ(gl->drawCalls(), 0);
  far.x = 390;  // half in view
  gl->render(display.stage(), 0);
  EXPECT_EQ(gl->drawCalls(), 1);
  EXPECT_TRUE(near(gl->contentPixel(395, 100), 255, 0, 0)) << show(gl->contentPixel(395, 100));
}

// A large opaque picture draws unblended, straight into the window; what is drawn after it still
// blends over it, and a screenshot shows the same picture.
TEST_F(Window, OpaquePicturesKeepThePaintersOrder) {
  rect(&display.stage(), 200, 100, 400, 200, {0, 0, 1, 1});
  rect(&display.stage(), 100, 100, 40, 40, {1, 0, 0, 0.5f});
  auto& add = rect(&display.stage(), 300, 100, 40, 40, {0, 1, 0, 1});
  add.blendMode = eng::BlendMode::Add;
  gl->render(display.stage(), 0);
  Px straight = windowPixel(100 * w / 400, h / 2), added = windowPixel(300 * w / 400, h / 2);
  EXPECT_TRUE(near(straight, 128, 0, 127, 2)) << show(straight);
  EXPECT_TRUE(near(added, 0, 255, 255, 2)) << show(added);
  EXPECT_TRUE(near(gl->contentPixel(100, 100), 128, 0, 127, 2)) << show(gl->contentPixel(100, 100));
  EXPECT_TRUE(near(gl->contentPixel(300, 100), 0, 255, 255, 2)) << show(gl->contentPixel(300, 100));
}

// Opaque pictures over effects, translucent and blended layers: where the renderer leaves out what
// they hide, the pixels are those of the same drawing inside a clip, where nothing is left out.
TEST_F(Window, WhatOpaquePicturesHideIsLeftOutWithoutChangingThePicture) {
  gl->provideImage("test/fog.png", solidImage(8, 8, 180, 190, 200));
  gl->provideImage("test/wall.png", solidImage(4, 4, 90, 60, 30));
  auto scene = [&](eng::Group* parent, float ox, float oy, int step) {
    auto at = [&](eng::DisplayObject& o, float x, float y) {
      o.x = x + ox;
      o.y = y + oy;
    };
    at(rect(parent, 0, 0, 400, 200, {0.1f, 0.1f, 0.3f, 1}), 200, 100);
    auto fog = display.newImageRect(parent, "test/fog.png", 380, 180);
    at(*fog, 200, 100);
    fog->alpha = 0.5f;
    fog->effect = "filter.swirl";
    fog->effectParams["intensity"] = 0.05f * float(step);
    at(rect(parent, 0, 0, 300, 120, {0.8f, 0.2f, 0.1f, 0.4f}), 180, 90);
    auto& shade = rect(parent, 0, 0, 120, 120, {0.5f, 0.9f, 0.5f, 1});
    shade.blendMode = eng::BlendMode::Multiply;
    at(shade, 320, 120);
    at(rect(parent, 0, 0, 160, 90, {0.3f, 0.6f, 0.2f, 1}), 100.0f + 7 * float(step), 130);
    auto wall = display.newImageRect(parent, "test/wall.png", 120, 100);
    at(*wall, 300, 70);
    auto box = display.newContainer(parent, 100, 100);
    at(*box, 60, 60);
    rect(box.get(), 0, 0, 140, 60, {0.9f, 0.9f, 0.1f, 1});  // opaque, but cut by its clip
    auto& glow = rect(parent, 0, 0, 90, 90, {0.2f, 0.2f, 0.6f, 1});
    glow.blendMode = eng::BlendMode::Add;
    at(glow, 250, 120);
  };
  auto draw = [&](bool clipped, int step, std::vector<std::uint8_t>& window) {
    display.stage().removeAll();
    if (clipped) {
      auto all = display.newContainer(&display.stage(), 400, 200);
      all->x = 200;
      all->y = 100;
      scene(all.get(), -200, -100, step);
    } else {
      scene(&display.stage(), 0, 0, step);
    }
    // Past the frames that follow a read through the canvas: the last one drawn into the window.
    for (int i = 0; i < 3; ++i) {
      gl->invalidate();
      gl->render(display.stage(), 100.0 * step);
    }
    window.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    int cw = 0, ch = 0;
    return gl->readContent(cw, ch);  // drawn again in the canvas
  };
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    std::vector<std::uint8_t> windowLeft, windowAll;
    const auto left = draw(false, step, windowLeft), all = draw(true, step, windowAll);
    ASSERT_EQ(left.size(), all.size());
    std::size_t differ = 0, differInWindow = 0;
    for (std::size_t i = 0; i < left.size(); ++i) differ += left[i] != all[i];
    for (std::size_t i = 0; i < windowLeft.size(); ++i) differInWindow += windowLeft[i] != windowAll[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(differInWindow, 0u);
  }
  // The layers themselves show where nothing opaque covers them.
  EXPECT_FALSE(near(gl->contentPixel(200, 100), 25, 25, 76)) << show(gl->contentPixel(200, 100));
}

// Large opaque plain colours draw without a texture read; an opaque picture next to one, on the same
// atlas page, still shows its texture, in either order.
TEST_F(Window, OpaqueColoursAndPicturesNextToEachOther) {
  gl->provideImage("test/opaque.png", solidImage(4, 4, 200, 100, 50));
  for (bool colourFirst : {true, false}) {
    SCOPED_TRACE(colourFirst ? "colour first" : "picture first");
    display.stage().removeAll();
    auto colour = [&] { rect(&display.stage(), 100, 100, 120, 120, {0, 0.5f, 1, 1}); };
    auto picture = [&] {
      auto im = display.newImageRect(&display.stage(), "test/opaque.png", 120, 120);
      im->x = 300;
      im->y = 100;
    };
    if (colourFirst) colour();
    picture();
    if (!colourFirst) colour();
    gl->render(display.stage(), 0);
    EXPECT_TRUE(near(gl->contentPixel(100, 100), 0, 128, 255, 1)) << show(gl->contentPixel(100, 100));
    EXPECT_TRUE(near(gl->contentPixel(300, 100), 200, 100, 50, 1)) << show(gl->contentPixel(300, 100));
  }
}

// What a tree needs loads before its first frame; the cache keeps what the next tree shares and
// gives back the rest when over its budget.
TEST_F(Window, PreloadAndTheTextureBudget) {
  vgtest::TempDir dir;
  auto png = [&](const char* name, int iw, int ih) {
    auto img = solidImage(iw, ih, 200, 100, 50);
    ASSERT_TRUE(eng::writePng((dir.path / name).string(), iw, ih, img.rgba.data()));
  };
  png("small.png", 8, 8);
  png("big1.png", 1100, 4);  // too wide to share an atlas page
  png("big2.png", 1100, 4);
  eng::Resources res;
  ASSERT_TRUE(res.mountFolder(dir.path.string()));
  gl->setResources(&res);
  const std::size_t big = 1100 * 4 * 4, page = std::size_t(1024) * 1024 * 4;
  gl->setTextureBudget(page + big * 3 / 2);

  auto room = [&](const char* bigPath) {
    display.stage().removeAll();
    auto g = display.newGroup(&display.stage());
    display.newImageRect(g.get(), "small.png", 8, 8);
    auto hidden = display.newImageRect(g.get(), bigPath, 100, 4);
    hidden->isVisible = false;  // loaded all the same: it may show later
    gl->preload(display.stage());
  };
  room("big1.png");
  EXPECT_EQ(gl->cachedTextures(), 2u);
  gl->render(display.stage(), 0);
  EXPECT_EQ(gl->cachedTextures(), 2u) << "nothing loaded in the first frame";
  room("big2.png");
  EXPECT_EQ(gl->cachedTextures(), 2u) << "big1 evicted";
  EXPECT_EQ(gl->textureBytes(), page + big) << "the shared small image kept on its page";
}

TEST_F(Window, ScreenshotsSavesAndCaptures) {
  vgtest::TempDir dir;
  rect(&display.stage(), 200, 100, 400, 200, {0, 0.5f, 1, 1});
  auto g = display.newGroup(&display.stage());
  rect(g.get(), 50, 50, 20, 10, {1, 1, 0, 1});
  gl->render(display.stage(), 0);

  auto shot = (dir.path / "shot.png").string();
  ASSERT_TRUE(gl->screenshot(shot));
  auto bytes = eng::readWholeFile(shot);
  ASSERT_TRUE(bytes);
  auto size = eng::imageSizeOf(*bytes);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->first, gl->letterbox().width);

  auto saved = (dir.path / "group.png").string();
  ASSERT_TRUE(gl->saveAsPng(*g, saved));
  auto img = eng::decodeImage(*eng::readWholeFile(saved));
  ASSERT_TRUE(img);
  EXPECT_NEAR(double(img->width) / img->height, 2.0, 0.1);
  EXPECT_EQ(img->rgba[0], 255);
  EXPECT_EQ(img->rgba[2], 0);

  // A capture shows the frame it was taken from, the right way up.
  auto cap = gl->captureScreen(display);
  ASSERT_TRUE(cap->texture);
  display.stage().removeAll();
  cap->x = 200;
  cap->y = 100;
  display.stage().insert(cap);
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(50, 50), 255, 255, 0)) << show(gl->contentPixel(50, 50));
  EXPECT_TRUE(near(gl->contentPixel(50, 150), 0, 128, 255)) << show(gl->contentPixel(50, 150));
}

TEST_F(Window, LabelsRenderThroughTheFonts) {
  auto fonts = eng::makeTtfFonts(nullptr);
  if (!fonts) GTEST_SKIP() << "no system font";
  gl->setFonts(fonts);
  eng::TtfTextMeasurer m(fonts);
  display.setTextMeasurer(&m);
  eng::TextOptions o;
  o.text = "HHHH";
  o.fontSize = 40;
  o.x = 200;
  o.y = 100;
  auto t = display.newText(&display.stage(), o);
  t->fill = eng::Paint::solid({1, 1, 1, 1});
  EXPECT_GT(t->width, 40);
  gl->render(display.stage(), 0);
  int w = 0, h = 0;
  auto px = gl->readContent(w, h);
  int lit = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) lit += px[i] > 200 ? 1 : 0;
  EXPECT_GT(lit, 500);
  display.setTextMeasurer(nullptr);
}

}  // namespace

namespace {

// Pixels clearly darker than `around` (the ink of a stand-in's name on its quad) in the content
// rows y0..y1, columns x0..x1.
int inkPixels(const std::vector<std::uint8_t>& px, int w, int h, float x0, float y0, float x1, float y1,
              const Px& around) {
  const float sx = float(w) / 400, sy = float(h) / 200;
  const int limit = (around[0] + around[1] + around[2]) * 3 / 4;
  int n = 0;
  for (int y = int(y0 * sy); y < int(y1 * sy) && y < h; ++y)
    for (int x = int(x0 * sx); x < int(x1 * sx) && x < w; ++x) {
      const std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      n += p[0] + p[1] + p[2] < limit ? 1 : 0;
    }
  return n;
}

// A window whose renderer has the system's fonts, for the names on stand-ins.
struct StandIns : Window {
  void SetUp() override {
    Window::SetUp();
    if (IsSkipped()) return;
    auto fonts = eng::makeTtfFonts(nullptr);
    if (!fonts) GTEST_SKIP() << "no system font";
    gl->setFonts(fonts);
  }
  // A stand-in of 200 x 100 in the middle of the content area, named `label`.
  std::shared_ptr<eng::Image> standIn(const std::string& path, const std::string& label, eng::Color c) {
    auto im = display.newImageRect(&display.stage(), path, 200, 100);
    im->x = 200;
    im->y = 100;
    im->standIn = c;
    eng::setStandInLabel(*im, label);
    return im;
  }
};

}  // namespace

// A stand-in is drawn as its picture would be: tinted, faded, through its effect; and it shows its
// name, which a real picture of the same object never does.
TEST_F(StandIns, TakeThePicturesLookAndShowTheirName) {
  struct Case {
    const char* what;
    eng::Color standIn;
    std::optional<eng::Color> tint;
    float alpha;
    const char* effect;
    Px expect;  // the quad away from its name, over black
  };
  const Case cases[] = {
      {"plain", {0.6f, 0.4f, 0.2f, 1}, std::nullopt, 1, "", {153, 102, 51, 255}},
      {"tinted", {0.6f, 0.4f, 0.2f, 1}, eng::Color{0.5f, 0.5f, 0.5f, 1}, 1, "", {77, 51, 26, 255}},
      {"black", {0.6f, 0.4f, 0.2f, 1}, eng::Color{0, 0, 0, 1}, 1, "", {0, 0, 0, 255}},
      {"faded", {0.6f, 0.4f, 0.2f, 1}, std::nullopt, 0.5f, "", {77, 51, 26, 255}},
      {"greyed", {0.8f, 0.2f, 0.2f, 1}, std::nullopt, 1, "filter.grayscale", {97, 97, 97, 255}},
      {"greyed and darkened",
       {0.8f, 0.2f, 0.2f, 1},
       eng::Color{0.5f, 0.5f, 0.5f, 1},
       1,
       "filter.grayscale",
       {48, 48, 48, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    display.stage().removeAll();
    auto im = standIn("missing/chiave.png", "chiave", c.standIn);
    if (c.tint) im->fill = eng::Paint::solid(*c.tint);
    im->alpha = c.alpha;
    im->effect = c.effect;
    gl->render(display.stage(), 0);
    auto p = gl->contentPixel(115, 60);
    EXPECT_TRUE(near(p, c.expect[0], c.expect[1], c.expect[2], 4)) << show(p);
    if (c.tint && c.tint->r == 0) continue;
    int w = 0, h = 0;
    auto px = gl->readContent(w, h);
    EXPECT_GT(inkPixels(px, w, h, 150, 85, 250, 115, c.expect), 50) << "the name shows in the middle";
    EXPECT_EQ(inkPixels(px, w, h, 102, 52, 140, 148, c.expect), 0) << "and nowhere else";
  }

  // The same object with its picture: the picture, and no name.
  display.stage().removeAll();
  gl->provideImage("real/chiave.png", solidImage(4, 4, 200, 200, 200));
  standIn("real/chiave.png", "chiave", {0.6f, 0.4f, 0.2f, 1});
  gl->render(display.stage(), 0);
  int w = 0, h = 0;
  auto px = gl->readContent(w, h);
  EXPECT_EQ(inkPixels(px, w, h, 100, 50, 300, 150, {200, 200, 200, 255}), 0);
  EXPECT_TRUE(near(gl->contentPixel(200, 100), 200, 200, 200));
}

// A sprite whose sheet cannot be read shows its name on the stand-in, tinted like the sprite.
TEST_F(StandIns, OfSpritesShowTheirNameAndTint) {
  auto sheet = std::make_shared<eng::ImageSheet>();
  sheet->path = "missing/sheet.png";
  sheet->frames.push_back({{0, 0, 40, 80}, 0, 0, 40, 80});
  auto s = display.newSprite(&display.stage(), sheet, {{"stay", {0}, 100, 0, false}});
  s->x = 200;
  s->y = 100;
  s->xScale = s->yScale = 2;
  eng::setStandInLabel(*s, "Redoz");
  gl->render(display.stage(), 0);
  int w = 0, h = 0;
  auto px = gl->readContent(w, h);
  EXPECT_GT(inkPixels(px, w, h, 160, 90, 240, 110, {153, 102, 179, 255}), 20);
  EXPECT_TRUE(near(gl->contentPixel(165, 40), 153, 102, 179, 4)) << show(gl->contentPixel(165, 40));
  s->fill = eng::Paint::solid({0, 0, 0, 1});
  gl->render(display.stage(), 0);
  EXPECT_TRUE(near(gl->contentPixel(165, 40), 0, 0, 0)) << show(gl->contentPixel(165, 40));
}

// A smart sprite's layers lie on each other: the group names them over its box while any of them is a
// stand-in, and not once their pictures are there.
TEST_F(StandIns, AGroupNamesItsStandInLayers) {
  auto sheet = std::make_shared<eng::ImageSheet>();
  sheet->path = "missing/chrRedoz.png";
  sheet->frames.push_back({{0, 0, 80, 160}, 0, 0, 80, 160});
  auto group = display.newContainer(&display.stage(), 80, 160);
  group->x = 200;
  group->y = 100;
  eng::setStandInLabel(*group, "Redoz");
  for (int i = 0; i < 3; ++i) display.newSprite(group.get(), sheet, {{"stay", {0}, 100, 0, false}});
  gl->render(display.stage(), 0);
  int w = 0, h = 0;
  auto px = gl->readContent(w, h);
  EXPECT_GT(inkPixels(px, w, h, 170, 90, 230, 110, {153, 102, 179, 255}), 20);
  gl->provideImage("missing/chrRedoz.png", solidImage(80, 160, 200, 200, 200));
  gl->render(display.stage(), 0);
  px = gl->readContent(w, h);
  EXPECT_EQ(inkPixels(px, w, h, 160, 20, 240, 180, {200, 200, 200, 255}), 0);
}

// Names are made once: frames that draw the same stand-ins make no new label and record the same.
TEST_F(StandIns, NamesAreMadeOnce) {
  for (int i = 0; i < 30; ++i) {
    auto im = display.newImageRect(&display.stage(), "missing/p" + std::to_string(i) + ".png", 40, 30);
    im->x = 25 + float(i % 8) * 50;
    im->y = 20 + float(i / 8) * 45;
    im->standIn = eng::Color{0.5f, 0.6f, 0.7f, 1};
    eng::setStandInLabel(*im, "p" + std::to_string(i));
  }
  gl->render(display.stage(), 0);
  const std::size_t labels = gl->cachedLabels();
  EXPECT_EQ(labels, 30u);
  for (int f = 1; f <= 10; ++f) gl->render(display.stage(), 16.7 * f);
  EXPECT_EQ(gl->cachedLabels(), labels);
  EXPECT_TRUE(gl->frameKept()) << "an unchanged frame of stand-ins is kept, names and all";
}

// A picture flipped to face the other way still shows its name the right way round.
TEST_F(StandIns, MirroredShowTheirNameTheRightWayRound) {
  auto im = standIn("missing/tenda.png", "Fig", {0.6f, 0.6f, 0.6f, 1});
  gl->render(display.stage(), 0);
  int w = 0, h = 0;
  const auto ahead = gl->readContent(w, h);
  for (auto [sx, sy] : {std::pair{-1.0f, 1.0f}, std::pair{1.0f, -1.0f}}) {
    im->xScale = sx;
    im->yScale = sy;
    gl->render(display.stage(), 0);
    const auto flipped = gl->readContent(w, h);
    ASSERT_EQ(flipped.size(), ahead.size());
    int differ = 0;
    for (std::size_t i = 0; i < ahead.size(); i += 4) differ += flipped[i] != ahead[i] ? 1 : 0;
    EXPECT_LT(differ, 40) << sx << " " << sy << ": a texel's rounding at most, not a mirrored word";
  }
}

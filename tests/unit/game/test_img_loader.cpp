#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/display/stand_in_label.hpp"
#include "engine/io/files.hpp"
#include "engine/io/zip_writer.hpp"
#include "engine/render/image_decode.hpp"
#include "engine/render/renderer.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;
using vg::Json;

// The references e and il point into t, so t has to stay declared before them: members are
// initialised in declaration order.
struct ImgLoaderTest : ::testing::Test {
  vgtest::TestGame t;
  eng::Engine& e = t.engine;
  vg::ImgLoader& il = t.game.imgLoader;
};

TEST_F(ImgLoaderTest, DebugOutline) {
  struct Case {
    bool debug, noStroke, outlined;
  };
  for (Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                 Case{false, true, false}}) {
    t.game.util.isDebug = c.debug;
    auto img = il.createNewImage("lib/img/oggetti/raggio.png", 10, 20, &e.display.stage(), c.noStroke);
    if (c.outlined) {
      EXPECT_EQ(img->strokeWidth, 2);
      EXPECT_EQ(img->stroke.type, eng::Paint::Type::Solid);
      EXPECT_EQ(img->stroke.color, (eng::Color{0.15f, 0.7f, 0.2f, 0.4f}));
    } else {
      EXPECT_EQ(img->stroke.type, eng::Paint::Type::None) << c.debug << c.noStroke;
    }
    EXPECT_EQ(img->vars["fileName"], "lib/img/oggetti/raggio.png");
    EXPECT_EQ(img->x, 10);
    EXPECT_EQ(img->parent(), &e.display.stage());
  }
  EXPECT_EQ(il.createNewImage05("lib/img/GUI/button_e.png", 0, 0)->xScale, 0.4f);
}

TEST_F(ImgLoaderTest, ShapesAndSprites) {
  auto r = il.createNewRect(5, 6, 30, 10);
  EXPECT_EQ(r->width, 30);
  EXPECT_EQ(r->fill.color, (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(il.createNewCircle(0, 0, 7)->radius(), 7);
  // Three frames of 144 by 48 on a 144 by 144 sheet fit one per row, so frame 2 starts at 2 * 48 =
  // 96. The sprite starts on b although a is listed first, and it plays without a further call.
  auto s = il.newSprite("lib/img/scenes/p.png", 3, 144, 48, 144, 144, "b", nullptr,
                        {{"a", {0}, 1000, 1, false}, {"b", {1}, 1000, 1, false}});
  EXPECT_EQ(s->sequence(), "b");
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->sheet().frames.size(), 3u);
  EXPECT_EQ(s->sheet().frames[2].rect.yMin, 96) << "one frame a row on a 144-wide sheet";
  il.setMask(*r, "lib/img/GUI/mask.png");
  EXPECT_EQ(r->maskPath, "lib/img/GUI/mask.png");
}

TEST_F(ImgLoaderTest, ShadowGeometry) {
  struct Case {
    float w, h;
    bool wide;
    std::optional<float> size;
    float s;
  };
  // The expected size s is a quarter of the group's width (100 / 4 = 25), or the width over 2.5
  // when wide (100 / 2.5 = 40); a size passed in is taken as it is. The shadow is then 1.5 * s
  // wide and s high, so 37.5 by 25 in the first row, before yScale flattens it.
  for (Case c : {Case{100, 40, false, std::nullopt, 25}, Case{100, 40, true, std::nullopt, 40},
                 Case{100, 40, false, 15.0f, 15}, Case{0, 0, false, std::nullopt, 0}}) {
    auto g = e.display.newGroup(&e.display.stage());
    // The last row leaves the group empty, which must give a shadow of size zero at y -2 rather
    // than a failure.
    if (c.w > 0) e.display.newRect(g.get(), 0, 0, c.w, c.h);
    auto sh = il.creaOmbraGrp(*g, c.wide, c.size);
    EXPECT_FLOAT_EQ(sh->width, 1.5f * c.s);
    EXPECT_FLOAT_EQ(sh->height, c.s);
    EXPECT_FLOAT_EQ(sh->y, c.h / 2 - 2);
    EXPECT_FLOAT_EQ(sh->yScale, 0.07f);
    EXPECT_FLOAT_EQ(sh->anchorY, 0.1f);
    EXPECT_EQ(sh->fill.color, (eng::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(sh->vars["noColor"], true);
    EXPECT_EQ(vg::ImgLoader::shadowOf(*g), sh);
    EXPECT_EQ(g->children().back(), sh);
  }
}

TEST_F(ImgLoaderTest, SmartSpriteShadowSitsUnderTheFeet) {
  // The sprite is placed by its bottom edge, so y 150 is where the feet stand and the shadow
  // belongs at 148.
  auto s = il.newSmartSprite("chrRedoz.png", "stay", &e.display.stage(), 200, 150);
  auto sh = il.creaOmbraGrp(*s, false, 15.0f);
  float wx, wy;
  sh->localToContent(0, 0, wx, wy);
  EXPECT_FLOAT_EQ(wy, 150 - 2) << "2 units above the bottom edge";
  EXPECT_FLOAT_EQ(wx, 200);
}

TEST_F(ImgLoaderTest, WrapWithShadow) {
  auto parent = e.display.newGroup(&e.display.stage());
  auto obj = il.createNewImage("lib/img/oggetti/barile.png", 120, 80, parent.get());
  obj->vars["id"] = "barile";
  // This sibling lies above the barrel. Without it the wrapper would be the last child even if it
  // merely took the barrel's old place.
  il.createNewRect(0, 0, 5, 5, parent.get());
  auto g = il.creaOmbra(obj);
  EXPECT_EQ(parent->children().back(), g) << "the wrapper goes on top of the former parent";
  EXPECT_EQ(obj->parent(), g.get());
  // The wrapper takes over the position and the object moves to its origin, so the object stays
  // where it was on the screen.
  EXPECT_EQ(obj->x, 0);
  EXPECT_EQ(g->x, 120);
  EXPECT_EQ(g->y, 80);
  EXPECT_EQ(g->vars["id"], "barile");
  auto sh = vg::ImgLoader::shadowOf(*g);
  ASSERT_TRUE(sh);
  EXPECT_FLOAT_EQ(sh->height, 40 / 2.5f) << "wide shadow of a 40-wide stand-in";
}

TEST_F(ImgLoaderTest, CleanCacheWithLooseFilesChangesNothing) {
  auto img = il.createNewImage("lib/img/oggetti/raggio.png", 0, 0);
  il.cleanCache();
  EXPECT_FALSE(img->isRemoved());
  EXPECT_EQ(img->path, "lib/img/oggetti/raggio.png");
}

TEST(ImgLoaderArchive, CleanCacheTrimsTheTextureCacheToItsBudget) {
  vgtest::OwnResourcesGame g;
  // The stream is a temporary, so it is closed at the end of this statement and the archive is
  // complete on disk before start() runs.
  std::ofstream(g.res.path / "data.bin", std::ios::binary)
      << eng::storedZip({{"lib/img/oggetti/raggio.png", "not decoded by the null renderer"}});
  auto& game = g.start();
  game.util.zarBundleOn = true;
  game.bundle.loadBundleReader();
  ASSERT_TRUE(game.bundle.BundleReader->isArchive());
  auto& renderer = dynamic_cast<eng::NullRenderer&>(g.engine->renderer());
  auto img = game.imgLoader.createNewImage("lib/img/oggetti/raggio.png", 0, 0);
  EXPECT_EQ(renderer.trims, 0);
  game.imgLoader.cleanCache();
  EXPECT_EQ(renderer.trims, 1) << "the cache is trimmed, not dropped";
  EXPECT_FALSE(img->isRemoved());
  EXPECT_EQ(img->path, "lib/img/oggetti/raggio.png");
}

TEST(ImgLoaderStandIns, SizeFromManifestColourFromPathLoggedOnce) {
  vgtest::TempDir data, res;
  // The most specific size entry wins: the full path, then the longest folder prefix, then
  // default. So faro/sub/x.png takes 90 by 60 from faro/ and not 400 by 200 from scenes/, while
  // lib/img/GUI/x.png matches no entry and gets 30 by 20.
  ASSERT_TRUE(eng::atomicWriteFile(res.path / "standins.json",
                                   Json{{"default", {30, 20}},
                                        {"sizes",
                                         {{"lib/img/scenes/", {400, 200}},
                                          {"lib/img/scenes/tarnholm/faro/", {90, 60}},
                                          {"lib/img/scenes/tarnholm/faro/luna.png", {12, 12}}}}}
                                       .dump()));
  eng::Engine engine(vgtest::headlessConfig(data.path, res.path.string()));
  vg::Game game(engine, {});
  struct Case {
    const char* path;
    float w, h;
  };
  for (Case c : {Case{"lib/img/scenes/tarnholm/faro/luna.png", 12, 12},
                 Case{"lib/img/scenes/tarnholm/faro/cielo.png", 90, 60},
                 Case{"lib/img/scenes/tarnholm/faro/sub/x.png", 90, 60},
                 Case{"lib/img/scenes/menu/bg.png", 400, 200}, Case{"lib/img/GUI/x.png", 30, 20}}) {
    auto img = game.imgLoader.createNewImage(c.path, 0, 0);
    EXPECT_EQ(img->width, c.w) << c.path;
    EXPECT_EQ(img->height, c.h) << c.path;
    ASSERT_TRUE(img->standIn.has_value());
    EXPECT_EQ(*img->standIn, vg::standInColor(c.path));
  }
  EXPECT_NE(vg::standInColor("a.png"), vg::standInColor("b.png"));
  // The loop above has already loaded this path once, so a second line in the console would show
  // up as a count of 2.
  game.imgLoader.createNewImage("lib/img/GUI/x.png", 5, 5);
  int lines = 0;
  for (auto& l : game.console.lines()) lines += l.find("lib/img/GUI/x.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// A stand-in shows its file's base name, a real picture none.
TEST(ImgLoaderStandIns, NamedAfterTheirFile) {
  vgtest::TempDir data, res;
  const std::uint8_t px[4] = {255, 255, 255, 255};
  fs::create_directories(res.path / "lib/img/oggetti");
  ASSERT_TRUE(eng::writePng((res.path / "lib/img/oggetti/vero.png").string(), 1, 1, px));
  eng::Engine engine(vgtest::headlessConfig(data.path, res.path.string()));
  eng::installImageProbe(engine);
  vg::Game game(engine, {});
  struct Case {
    const char* path;
    const char* label;  // null: none
  };
  // Only the last extension is cut off, so button.e.png keeps button.e, and a bare name without
  // folder or extension stays whole.
  for (Case c : {Case{"lib/img/oggetti/chiave.png", "chiave"}, Case{"lib/img/GUI/button.e.png", "button.e"},
                 Case{"chiave", "chiave"}, Case{"lib/img/oggetti/vero.png", nullptr}}) {
    auto img = game.imgLoader.createNewImage(c.path, 0, 0);
    const std::string* label = eng::standInLabelOf(*img);
    if (!c.label) {
      EXPECT_FALSE(img->standIn.has_value()) << c.path;
      EXPECT_FALSE(label) << c.path;
      continue;
    }
    ASSERT_TRUE(label) << c.path;
    EXPECT_EQ(*label, c.label);
  }
  // A smart sprite names itself over its layers, which lie on each other and carry no name.
  auto s =
      game.imgLoader.newSmartSprite("chrRedoz.png", "stay", nullptr, 0, 0, {"corpo", "pupille", "bocca"});
  ASSERT_TRUE(eng::standInLabelOf(*s));
  EXPECT_EQ(*eng::standInLabelOf(*s), "chrRedoz");
  for (const auto& layer : s->layers) EXPECT_FALSE(eng::standInLabelOf(*layer));
}

TEST(ImgLoaderStandIns, ShippedManifestReads) {
  vgtest::TestGame t;
  auto img = t.game.imgLoader.createNewImage("lib/img/GUI/button_e.png", 0, 0);
  EXPECT_EQ(img->width, 32);
  EXPECT_TRUE(img->standIn.has_value());
}

}  // namespace

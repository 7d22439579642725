/*
 * Checks how sprites built from a JSON data file play their named sequences, run callbacks, pick
 * sheet frames per layer and cope with bad data. The fixture writes its own data file, starts a
 * game on it, and each test makes sprites through the image loader and steps the engine to move
 * the animation on. Sequences are started by name through call, playSeq, playSeqForced or
 * runSequenceMethod, which differ in when they restart and what they do with the stored callback.
 * Messages are read back from the game's console, where a problem is expected once and not once
 * per use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/files.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;
using vg::Json;

// The time is for one whole pass, not per frame: two frames over 200 ms last 100 ms each. Frame
// numbers count from 1, while sheetFrame() counts from 0.
Json seq(const char* name, std::vector<int> frames, int loopCount, double time = 200) {
  return {{"name", name},
          {"frames", frames},
          {"time", time},
          {"loopCount", loopCount},
          {"loopDirection", "forward"}};
}

// Describes a sheet with its frames in a single row, so the sheet is w * numFrames wide and h
// high.
Json entry(float w, float h, int numFrames, std::vector<std::string> layers, Json anims) {
  return {{"width", w},
          {"height", h},
          {"numFrames", numFrames},
          {"sheetContentWidth", w * numFrames},
          {"sheetContentHeight", h},
          {"spriteType", "custom"},
          {"animations", anims},
          {"layersCount", 1},
          {"layers", layers}};
}

// A game on a resource folder of its own, holding a small sprite-data file.
struct SmartSpriteTest : ::testing::Test, vgtest::OwnResourcesGame {
  // The data file must be on disk before start(), so that the game finds these entries and not a
  // missing file.
  void SetUp() override {
    Json list = Json::array();
    list.push_back({{"fig.png", entry(100, 80, 6, {"corpo"},
                                      Json::array({seq("stay", {1, 2}, 0), seq("wave", {3, 4}, 1),
                                                   seq("talk", {5, 6}, 0)}))}});
    // The 30 frames are shared by three layers, which gives each a block of 10.
    list.push_back({{"tri.png", entry(20, 20, 30, {"corpo", "pupille", "bocca"},
                                      Json::array({seq("stay", {1, 2}, 0), seq("blink", {5}, 1)}))}});
    // "init" stands second on purpose: if it is the one that runs, that cannot be because it came
    // first.
    list.push_back({{"starter.png", entry(10, 10, 4, {"corpo"},
                                          Json::array({seq("stay", {1}, 0), seq("init", {2, 3}, 1)}))}});
    list.push_back({{"odd.png", entry(10, 10, 2, {"corpo"}, Json::array({seq("play", {1, 2}, 1)}))}});
    // Hand-edited data: numbers no sheet has, and a type error.
    Json huge = entry(10, 10, 2, {"corpo"}, Json::array({seq("stay", {1, 2}, 0)}));
    // 1e300 fits no integer type, so the range check has to happen before any conversion to int.
    huge["numFrames"] = 1e300;
    huge["animations"][0]["time"] = -5;
    list.push_back({{"huge.png", huge}});
    Json many = entry(10, 10, 2, {"corpo"}, Json::array({seq("stay", {1, 2}, 0)}));
    // 2e9 still fits a 32-bit int, so this entry reaches the limit on frame counts by size alone,
    // unlike 1e300.
    many["numFrames"] = 2e9;
    many["animations"][0]["loopCount"] = 1e300;
    // One ordinary frame number beside one far too large and one negative.
    many["animations"][0]["frames"] = Json::array({1, 2e9, -3});
    list.push_back({{"many.png", many}});
    Json typo = entry(10, 10, 2, {"corpo"}, Json::array({seq("stay", {1, 2}, 0)}));
    // A string where a number belongs, and below it a number where a name belongs.
    typo["width"] = "wide";
    typo["animations"][0]["name"] = 7;
    list.push_back({{"typo.png", typo}});
    fs::create_directories(res.path / "lib/img/sprites");
    ASSERT_TRUE(eng::atomicWriteFile(res.path / "lib/img/sprites/spritesData.json", list.dump()));
    start();
  }
  // The game is released before the engine it runs on.
  void TearDown() override {
    game.reset();
    engine.reset();
  }
  // Puts the sprite on the stage at 200, 150. An empty seq leaves the choice of the first sequence
  // to the sprite.
  std::shared_ptr<vg::SmartSprite> make(const char* file, const std::string& seq = {},
                                        std::vector<std::string> layers = {}) {
    return game->imgLoader.newSmartSprite(file, seq, &engine->display.stage(), 200, 150, layers);
  }
};

TEST_F(SmartSpriteTest, ContainerStandsOnItsFeet) {
  auto s = make("fig.png");
  EXPECT_EQ(s->width, 104);
  EXPECT_EQ(s->height, 80);
  EXPECT_EQ(s->anchorY, 1);
  EXPECT_TRUE(s->clips);
  EXPECT_TRUE(s->isSmartSprite);
  EXPECT_EQ(s->vars["isSmartSprite"], true);
  EXPECT_EQ(s->fileName, "fig.png");
  // With the anchor at the bottom, the 104 by 80 box runs from y 70 to 150 and from x 148 to 252.
  auto b = s->contentBounds();
  EXPECT_EQ(b.yMax, 150) << "bottom edge at y";
  EXPECT_EQ(b.xMin + b.width() / 2, 200);
  ASSERT_EQ(s->numChildren(), 1u);
  EXPECT_EQ(s->layer("corpo"), s->child(0).get());
  EXPECT_EQ(s->child(0)->vars["layerName"], "corpo");
  EXPECT_EQ(s->currSeq(), "stay") << "without seq: the first of the list";
  // Centred instead (the die): the layers follow the box.
  s->setAnchorY(0.5f);
  EXPECT_EQ(s->child(0)->y, 0);
  EXPECT_EQ(s->child(0)->contentBounds().yMin, s->contentBounds().yMin);
}

TEST_F(SmartSpriteTest, SequenceMethods) {
  auto s = make("fig.png", "stay");
  int first = 0, second = 0;
  // The same method twice: the second changes nothing and the first callback runs at the end.
  s->call("wave", {}, [&] { ++first; });
  s->call("wave", {}, [&] { ++second; });
  // "wave" makes one pass of 200 ms, so it has ended by 300 ms.
  engine->runFor(300);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(s->seqFinita);

  // play after the end does nothing; playSeqForced restarts.
  s->play();
  engine->runFor(50);
  EXPECT_TRUE(s->seqFinita);
  EXPECT_FALSE(s->layers[0]->isPlaying());
  s->playSeqForced("wave");
  EXPECT_FALSE(s->seqFinita);
  EXPECT_TRUE(s->layers[0]->isPlaying());
  // frame() is the place within the sequence, so this is 1 although "wave" begins at frame 3 of
  // the sheet.
  EXPECT_EQ(s->layers[0]->frame(), 1);
  engine->runFor(300);
  EXPECT_EQ(first, 2) << "the callback stays on the sprite and runs at the next end";

  // A method without a callback while another sequence runs clears it.
  s->call("talk");
  // "talk" was called without a callback and dropped the stored one, so this run of "wave" ends
  // without raising first above 2.
  s->playSeq("wave");
  engine->runFor(300);
  EXPECT_EQ(first, 2);
}

TEST_F(SmartSpriteTest, PlaySeqDoesNotRestartTheCurrentSequence) {
  auto s = make("fig.png", "talk");
  // 120 ms is inside the second 100 ms frame. A restart would put the frame back to 1, which is
  // what the three calls below must not do.
  engine->runFor(120);
  int frame = s->layers[0]->frame();
  ASSERT_EQ(frame, 2);
  s->playSeq("talk");
  s->playSeq("");
  s->call("talk");
  EXPECT_EQ(s->layers[0]->frame(), frame);
  s->call("setSequence", Json::array({"wave"}));
  EXPECT_EQ(s->currSeq(), "wave");
  EXPECT_EQ(s->layers[0]->frame(), 1);
  EXPECT_FALSE(s->seqFinita);
}

TEST_F(SmartSpriteTest, StoppedSpritesSkipTheirCallbacks) {
  auto s = make("fig.png");
  int n = 0;
  s->call("wave", {}, [&] { ++n; });
  // Set while "wave" is running: the sequence still reaches its end and marks itself finished, but
  // the callback is left out.
  game->util.stopAllSprites = true;
  engine->runFor(300);
  EXPECT_TRUE(s->seqFinita);
  EXPECT_EQ(n, 0);
}

TEST_F(SmartSpriteTest, LayerFrameOffsets) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> sheets;
  };
  // Without layer names the three layers share one sheet. With names, each reads a sheet of its
  // own, and the frame shift is the same in both cases.
  for (const Case& c :
       {Case{{}, {"tri.png", "tri.png", "tri.png"}},
        Case{{"corpo", "pupille", "bocca"}, {"tri_corpo.png", "tri_pupille.png", "tri_bocca.png"}}}) {
    auto s = make("tri.png", "blink", c.names);
    ASSERT_EQ(s->layers.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      // "blink" is frame 5, index 4 on the sheet. With 30 / 3 = 10 frames per layer, the layers
      // show 4, 14 and 24.
      EXPECT_EQ(s->layers[k]->sheetFrame(), 4 + 10 * int(k)) << "layer " << k;
      EXPECT_EQ(s->layers[k]->sheet().path, "lib/img/sprites/" + c.sheets[k]);
    }
    EXPECT_NE(s->layer("pupille"), nullptr);
  }
  // "wave" starts at frame 3, which is index 2.
  auto one = make("fig.png", "wave");
  EXPECT_EQ(one->layers[0]->sheetFrame(), 2) << "one layer: no shift";
}

TEST_F(SmartSpriteTest, InitSequenceAndOperationNames) {
  auto s = make("starter.png");
  EXPECT_EQ(s->currSeq(), "init");
  auto odd = make("odd.png");
  // A sequence named like an operation takes its place as a method; the typed operation stays.
  odd->call("play");
  EXPECT_EQ(odd->currSeq(), "play");
}

TEST_F(SmartSpriteTest, DebugOutlineOnTop) {
  // The flag is set before the sprite is made, since the outline is checked as part of the new
  // sprite.
  game->util.isDebug = true;
  auto s = make("fig.png");
  // Child 0 is the layer. The outline comes after it, and later children are drawn on top.
  ASSERT_EQ(s->numChildren(), 2u);
  auto& r = *s->child(1);
  EXPECT_EQ(r.vars["isDebugRect"], true);
  EXPECT_EQ(r.stroke.color, (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(r.strokeWidth, 2);
  EXPECT_EQ(r.width, 104);
}

TEST_F(SmartSpriteTest, DataIsReadOnce) {
  make("fig.png");
  fs::remove(res.path / "lib/img/sprites/spritesData.json");
  // No sprite has used "tri.png" in this test, so finding it with the file gone shows that the
  // whole file was kept and not just the entry asked for.
  EXPECT_NE(game->imgLoader.spriteEntry("tri.png"), nullptr);
  // A name without data gives a quiet stand-in, logged once.
  auto s = make("nobody.png");
  make("nobody.png");
  EXPECT_TRUE(s->isSmartSprite);
  int lines = 0;
  for (auto& l : game->console.lines()) lines += l.find("nobody.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(game->console.saw("sprite without data, using a stand-in: nobody.png"));
}

TEST_F(SmartSpriteTest, NumbersNoSheetHasAreReportedWithTheFileAndRefused) {
  struct Case {
    const char* file;
    std::vector<std::string> lines;  // after "sprite data lib/img/sprites/spritesData.json, <file>: "
  };
  // The numbers appear as JSON prints them: 2e9 was stored as a double, hence the ".0" at its end.
  const std::vector<Case> cases = {
      {"huge.png",
       {"numFrames 1e+300 is not a frame count of 0 to 4096",
        "sequence stay: time -5 is not 0 to 3600000 ms"}},
      {"many.png",
       {"numFrames 2000000000.0 is not a frame count of 0 to 4096",
        "sequence stay: loopCount 1e+300 is not a count of 0 to 1000000"}},
      {"typo.png", {"width \"wide\" is not a size of 0 to 16384", "a sequence 7 is not named"}},
  };
  for (const auto& c : cases) {
    auto s = make(c.file);
    // Refused values still give a sprite, so callers get an object and not null.
    ASSERT_TRUE(s) << c.file;
    for (const auto& l : c.lines)
      EXPECT_TRUE(game->console.saw(std::string("sprite data lib/img/sprites/spritesData.json, ") + c.file +
                                    ": " + l))
          << c.file << ": " << l;
    for (const auto& layer : s->layers) EXPECT_LE(layer->sheet().frames.size(), 4096u) << c.file;
  }
  // A frame off the sheet is dropped, not played.
  auto many = make("many.png", "stay");
  // None of 1, 2e9 and -3 is left: with the entry's frame count refused, even frame 1 is off the
  // sheet.
  EXPECT_EQ(many->layers[0]->numFrames(), 0);
  // Reported once per entry, however many sprites use it.
  int lines = 0;
  for (auto& l : game->console.lines()) lines += l.find("huge.png: numFrames") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(SmartSpriteTest, ASequenceTheSheetLacksCompletesOnTheNextFrame) {
  auto s = make("fig.png", "stay");
  int done = 0;
  s->runSequenceMethod("walkBone", [&] { ++done; });
  // Both calls come before the next frame, and each callback must run: the second neither replaces
  // the first nor is ignored like a repeated running sequence.
  s->runSequenceMethod("walkBone", [&] { ++done; });
  EXPECT_EQ(done, 0) << "not from inside the call";
  EXPECT_EQ(s->currSeq(), "stay");
  engine->frame();
  EXPECT_EQ(done, 2);
  // Two calls were made, but the missing name is logged once.
  int lines = 0;
  for (auto& l : game->console.lines()) lines += l.find("no sequence walkBone") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // The stored callback of the running sequence is not replaced by the missing one.
  EXPECT_FALSE(s->callBack);
}

}  // namespace

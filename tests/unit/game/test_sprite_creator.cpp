/*
 * Checks the sprite builder from its smallest step to a whole run. sequenceFromTag turns one frame
 * tag into an animation sequence, convertExport turns one editor export into an entry with notes,
 * and execute works through the raw folder, writes spritesData.json and then removes the exports
 * it used. The first tests call the two conversions on JSON built in memory, and the fixture tests
 * drop files into a temporary resources folder, run the tool and look at the log, the data file
 * and what is left in raw. The last two tests check the shipped data itself, first against a fresh
 * build and then for the sequences the characters need.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/files.hpp"
#include "game/foundation/sprite_creator.hpp"
#include "game/foundation/standin_sheets.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;
using vg::Json;
namespace sc = vg::spriteCreator;

// Frame numbers in a tag start at 0 and include both ends, while sequences count from 1, so tag 0
// to 3 becomes frames 1, 2, 3, 4.
Json tag(const std::string& name, int from, int to, const std::string& dir = "forward") {
  return {{"name", name}, {"from", from}, {"to", to}, {"direction", dir}};
}

// A sequence as the builder writes it; a null time or loop count is left out.
Json written(const std::string& name, Json time, Json loops, std::vector<int> frames,
             const std::string& dir = "forward") {
  Json s = {{"name", name}};
  // The key is left out, not set to null, because JSON equality tells a missing key from a null
  // one.
  if (!time.is_null()) s["time"] = time;
  if (!loops.is_null()) s["loopCount"] = loops;
  s["frames"] = frames;
  s["loopDirection"] = dir;
  return s;
}

TEST(SpriteCreatorTags, OptionsInTagNames) {
  struct Case {
    Json tag;
    Json expected;
  };
  // With no options the time is 1000 and the loop count 0. A reverse tag is written as forward
  // with its frames turned round (4 to 7 gives 8, 7, 6, 5), and pingpong becomes bounce. The
  // numbers in frames are sheet frames as they stand, but those in frames$ count from the tag's
  // start: 1.3.1 on a tag from 10 gives 11, 13, 11. A single frame gets loop count 1 even with
  // repeat=3. Without name= the whole tag text stays the name, though its time is still read, and
  // of repeated options the last one counts.
  const std::vector<Case> cases = {
      {tag("walk", 0, 3), written("walk", 1000, 0, {1, 2, 3, 4})},
      {tag("name=walk,time=200", 0, 1), written("walk", 200, 0, {1, 2})},
      {tag("walk,time=200", 0, 1), written("walk,time=200", 200, 0, {1, 2})},
      {tag("r", 4, 7, "reverse"), written("r", 1000, 0, {8, 7, 6, 5})},
      {tag("p", 4, 5, "pingpong"), written("p", 1000, 0, {5, 6}, "bounce")},
      {tag("name=p,direction=pingpong", 0, 1), written("p", 1000, 0, {1, 2}, "bounce")},
      {tag("name=x,direction=sideways", 0, 1), written("x", 1000, 0, {1, 2}, "sideways")},
      {tag("name=blink,frames$=1.3.1", 10, 14), written("blink", 1000, 0, {11, 13, 11})},
      {tag("name=f,frames=5.6.7", 20, 30), written("f", 1000, 0, {5, 6, 7})},
      {tag("name=f,frames=5.6,frames$=1", 20, 30), written("f", 1000, 1, {21})},
      {tag("name=one,repeat=3", 2, 2), written("one", 1000, 1, {3})},
      {tag("name=g,repeat=2,,junk,size=9", 0, 1), written("g", 1000, 2, {1, 2})},
      {tag("name=bad,time=fast,repeat=x,frames=1.y.3", 0, 0), written("bad", nullptr, nullptr, {1, 3})},
      {tag("name=a,name=b,time=1,time=300", 0, 1), written("b", 300, 0, {1, 2})},
  };
  // The tag is printed on failure, as the cases have no names of their own.
  for (const auto& c : cases) EXPECT_EQ(sc::sequenceFromTag(c.tag), c.expected) << c.tag.dump();
}

// Frames are 30 by 50 and lie side by side, so four of them make a sheet of 120 by 50. The image
// name, not the export's file name, becomes the entry's key in the data file.
Json exportOf(const std::string& image, Json tags, int frames = 4,
              Json layers = Json::array({{{"name", "corpo"}}})) {
  // Starting from an object keeps frames an empty object, not null, when the count is 0.
  Json fr = Json::object();
  for (int i = 0; i < frames; ++i)
    fr["f" + std::to_string(i)] = {{"frame", {{"x", i * 30}, {"y", 0}, {"w", 30}, {"h", 50}}}};
  return {{"frames", fr},
          {"meta",
           {{"image", image},
            {"size", {{"w", 30 * frames}, {"h", 50}}},
            {"frameTags", tags},
            {"layers", layers}}}};
}

TEST(SpriteCreatorEntries, CustomAndMainExports) {
  // The tag named custom sets the sprite type and is not an animation, so stay is the one sequence
  // expected.
  Json e = sc::convertExport(exportOf("a.png", Json::array({tag("custom", 0, 3), tag("stay", 0, 1)}), 4,
                                      Json::array({{{"name", "corpo"}}, {{"name", "bocca"}}})))
               .entry;
  // layersCount is 1 here although layers lists two names, so it can't be read as the length of
  // that list.
  Json expected = {{"width", 30},
                   {"height", 50},
                   {"numFrames", 4},
                   {"sheetContentWidth", 120},
                   {"sheetContentHeight", 50},
                   {"spriteType", "custom"},
                   {"animations", Json::array({sc::sequenceFromTag(tag("stay", 0, 1))})},
                   {"layersCount", 1},
                   {"layers", {"corpo", "bocca"}}};
  EXPECT_EQ(e, expected);

  // A main tag makes the entry carry no animations key at all, even with a walk tag beside it.
  Json m = sc::convertExport(exportOf("m.png", Json::array({tag("walk", 0, 1), tag("main", 0, 3)}))).entry;
  EXPECT_EQ(m["spriteType"], "main");
  EXPECT_FALSE(m.contains("animations"));

  // Frames as an array work the same.
  Json arr = exportOf("b.png", Json::array({tag("stay", 0, 0)}));
  Json list = Json::array();
  // The keys f0 to f3 are dropped, which leaves the converter just the order of the frames.
  for (auto& [k, v] : arr["frames"].items()) list.push_back(v);
  arr["frames"] = list;
  EXPECT_EQ(sc::convertExport(arr).entry["numFrames"], 4);
  EXPECT_EQ(sc::convertExport(arr).entry["width"], 30);
}

// Exports as editors really write them, or as a hand edit breaks them: each bad one is refused
// with its reason, each oddity noted, and the entry never asks for frames the sheet lacks.
TEST(SpriteCreatorEntries, BadExportsAreRefusedAndOdditiesNoted) {
  struct Case {
    const char* what;
    Json exp;
    // Refused means that the entry comes back null; an oddity still gives an entry.
    bool refused;
    std::string note;  // part of the first note
  };
  // The export is taken by value, so each case changes its own copy and good stays intact for the
  // next one.
  auto with = [](Json e, const std::string& ptr, Json v) {
    e[Json::json_pointer(ptr)] = std::move(v);
    return e;
  };
  const Json good = exportOf("a.png", Json::array({tag("stay", 0, 1)}));
  Json noImage = good;
  noImage["meta"].erase("image");
  Json trimmed = good;
  // One frame of width 28 among frames of 30 is enough for the note.
  trimmed["frames"]["f2"]["frame"]["w"] = 28;
  // The sheet has frames 0 to 3, so a to of 4 is the first one past the end. The value 1e300 fits
  // no integer type, so it must be refused before it is converted to one. The last case is read
  // again below as cases[11]: put new cases after it or change that index.
  const std::vector<Case> cases = {
      {"from as text", with(good, "/meta/frameTags/0/from", "0"), true, "from \"0\" is not a frame"},
      {"to past the sheet", with(good, "/meta/frameTags/0/to", 4), true, "to 4 is not a frame"},
      {"to huge", with(good, "/meta/frameTags/0/to", 1e300), true, "is not a frame"},
      {"from after to", with(good, "/meta/frameTags/0/from", 3), true, "from is after to"},
      {"frame w as text", with(good, "/frames/f1/frame/w", "30"), true, "frame 1 has no frame w"},
      {"sheet size huge", with(good, "/meta/size/w", 2e9), true, "meta.size.w 2000000000"},
      {"frames not a list", with(good, "/frames", 7), true, "frames 7"},
      {"no meta.image", noImage, true, "no meta.image"},
      {"not an object", Json::array(), true, "not a JSON object"},
      {"trimmed sheet", trimmed, false, "frames of different sizes"},
      {"reverse pingpong", exportOf("a.png", Json::array({tag("p", 0, 1, "pingpong_reverse")})), false,
       "unknown direction pingpong_reverse"},
      {"frame item off the sheet", exportOf("a.png", Json::array({tag("name=f,frames=2.9.1e300", 0, 1)})),
       false, "frame 9 is not on the sheet"},
  };
  for (const auto& c : cases) {
    sc::Conversion r = sc::convertExport(c.exp);
    EXPECT_EQ(r.entry.is_null(), c.refused) << c.what;
    if (c.note.empty()) continue;
    // This must be an ASSERT, as the next line reads notes[0].
    ASSERT_FALSE(r.notes.empty()) << c.what;
    EXPECT_NE(r.notes[0].find(c.note), std::string::npos) << c.what << ": " << r.notes[0];
  }
  // The list 2.9.1e300 is split at its dots into 2, 9 and 1e300. The sheet has four frames, so
  // just the 2 is left and the sequence survives with it.
  auto frames = sc::convertExport(cases[11].exp).entry["animations"][0]["frames"];
  EXPECT_EQ(frames, Json::array({2}));

  // Group layers hold others and have no frames of their own.
  Json grouped = exportOf("g.png", Json::array({tag("stay", 0, 1)}), 4,
                          Json::array({{{"name", "testa"}},
                                       {{"name", "occhi"}, {"group", "testa"}, {"opacity", 255}},
                                       {{"name", "corpo"}, {"opacity", 255}}}));
  // Here testa is the group that occhi names, so it drops out of the layer names and leaves
  // exactly one note.
  sc::Conversion g = sc::convertExport(grouped);
  EXPECT_EQ(g.entry["layers"], Json::array({"occhi", "corpo"}));
  ASSERT_EQ(g.notes.size(), 1u);
  EXPECT_EQ(g.notes[0], "group layer testa not counted");
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder and log.
// Within one test the log grows from run to run.
struct SpriteCreatorRun : ::testing::Test {
  vgtest::TempDir res;
  std::vector<std::string> log;
  fs::path dataFile() const { return res.path / "lib/img/sprites/spritesData.json"; }
  fs::path raw() const { return res.path / "lib/img/sprites/raw"; }
  // A failed ASSERT in a helper leaves the helper, not the test that called it.
  void drop(const std::string& file, const Json& exp) {
    fs::create_directories(raw());
    ASSERT_TRUE(eng::atomicWriteFile(raw() / file, exp.dump()));
  }
  sc::Result run() {
    return sc::execute(res.path, [this](const std::string& l) { log.push_back(l); });
  }
  // Both results are dereferenced unchecked, so call this after a run that saved the data file.
  Json data() const { return *eng::parseJson(*eng::readWholeFile(dataFile())); }
  // Compares whole lines; a part of a line does not count.
  bool logged(const std::string& s) const {
    for (auto& l : log)
      if (l == s) return true;
    return false;
  }
};

// The entry is found by image name: again.json carries a.png, so it replaces what aaa.json gave.
TEST_F(SpriteCreatorRun, ReExportMovesTheEntryToTheEnd) {
  drop("aaa.json", exportOf("a.png", Json::array({tag("stay", 0, 1)})));
  drop("bbb.json", exportOf("b.png", Json::array({tag("stay", 0, 1)})));
  drop("ccc.json", exportOf("c.png", Json::array({tag("stay", 0, 1)})));
  auto r = run();
  EXPECT_TRUE(r.ok && r.saved);
  EXPECT_EQ(r.converted, 3);
  EXPECT_TRUE(logged("spritesData created from zero"));
  EXPECT_TRUE(logged("removing: lib/img/sprites/raw/aaa.json"));
  EXPECT_TRUE(fs::is_empty(raw()));

  // Without this the checks below could be met by lines of the first run.
  log.clear();
  drop("again.json", exportOf("a.png", Json::array({tag("walk", 0, 3)})));
  run();
  EXPECT_TRUE(logged("spritesData loaded"));
  EXPECT_TRUE(logged("processing file: again.json"));
  Json d = data();
  // Still three entries: the old a.png is taken out and the new one appended, which moves b.png
  // and c.png up to places 0 and 1.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(d[0].contains("b.png"));
  EXPECT_TRUE(d[1].contains("c.png"));
  ASSERT_TRUE(d[2].contains("a.png"));
  EXPECT_EQ(d[2]["a.png"]["animations"][0]["name"], "walk");
}

TEST_F(SpriteCreatorRun, ShortNamesLeaveTheFileUntouched) {
  fs::create_directories(dataFile().parent_path());
  // The space inside the brackets shows a rewrite: an empty array saved again would come out
  // without it.
  ASSERT_TRUE(eng::atomicWriteFile(dataFile(), "[ ]"));
  drop("a.js", Json::object());
  auto r = run();
  // Having nothing to convert is no failure, so ok is true while saved is false.
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(*eng::readWholeFile(dataFile()), "[ ]");
  EXPECT_TRUE(fs::exists(raw() / "a.js"));
}

// Data that can't be parsed must not be taken for an empty list, or the save would wipe the
// entries already there.
TEST_F(SpriteCreatorRun, BrokenDataFileStopsTheTool) {
  fs::create_directories(dataFile().parent_path());
  ASSERT_TRUE(eng::atomicWriteFile(dataFile(), "[{\"a.png\": {"));
  drop("export.json", exportOf("b.png", Json::array({tag("stay", 0, 1)})));
  auto r = run();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(*eng::readWholeFile(dataFile()), "[{\"a.png\": {") << "never replaced";
  EXPECT_TRUE(fs::exists(raw() / "export.json")) << "the export is kept";
}

TEST_F(SpriteCreatorRun, UndecodableExportIsKept) {
  // This one is valid JSON without the parts of an export, while garbage.json below can't be
  // parsed at all. Both stay in raw, and neither stops good.json.
  drop("broken.json", Json::object());
  fs::create_directories(raw());
  ASSERT_TRUE(eng::atomicWriteFile(raw() / "garbage.json", "{not json"));
  drop("good.json", exportOf("g.png", Json::array({tag("stay", 0, 1)})));
  auto r = run();
  EXPECT_EQ(r.converted, 1);
  EXPECT_TRUE(fs::exists(raw() / "garbage.json"));
  EXPECT_TRUE(fs::exists(raw() / "broken.json"));
  EXPECT_FALSE(fs::exists(raw() / "good.json"));
}

TEST_F(SpriteCreatorRun, ABadExportIsNamedAndSkippedAndTheRestGoOn) {
  Json bad = exportOf("b.png", Json::array({tag("stay", 0, 1)}));
  bad["meta"]["frameTags"][0]["to"] = "end";
  drop("bad_one.json", bad);
  drop("good.json", exportOf("g.png", Json::array({tag("stay", 0, 1)})));
  auto r = run();
  // A skipped export does not make the run fail; the log line and the file left in raw are the
  // signs of it.
  EXPECT_TRUE(r.ok && r.saved);
  EXPECT_EQ(r.converted, 1);
  EXPECT_TRUE(
      logged("sprite export lib/img/sprites/raw/bad_one.json skipped: tag stay: to \"end\" is not a "
             "frame of the sheet (0 to 3)"));
  EXPECT_TRUE(fs::exists(raw() / "bad_one.json"));
  EXPECT_FALSE(fs::exists(raw() / "good.json"));
}

// Exports may be removed only once the data is saved, since until then they hold the one copy of
// the new sprites.
TEST_F(SpriteCreatorRun, FailedSaveKeepsTheExports) {
  drop("good.json", exportOf("g.png", Json::array({tag("stay", 0, 1)})));
  // A folder where the data file should go: the write fails.
  fs::create_directories(dataFile() / "x");
  auto r = run();
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(fs::exists(raw() / "good.json"));
}

// The shipped stand-in sprite data is what the builder makes from the shipped stand-in list.
TEST(StandInSprites, ShippedDataMatchesTheList) {
  const fs::path shipped = VG_SOURCE_DIR "/resources";
  auto list = eng::parseJson(*eng::readWholeFile(shipped / vg::standins::kSpriteListPath));
  ASSERT_TRUE(list);
  vgtest::TempDir res;
  // The list is first written out as editor exports, so the comparison covers the same path a real
  // export takes.
  ASSERT_TRUE(vg::standins::writeSheetExports(res.path, *list));
  auto r = sc::execute(res.path, [](const std::string&) {});
  ASSERT_TRUE(r.saved);
  auto made = eng::parseJson(*eng::readWholeFile(res.path / "lib/img/sprites/spritesData.json"));
  auto committed = eng::parseJson(*eng::readWholeFile(shipped / "lib/img/sprites/spritesData.json"));
  ASSERT_TRUE(made && committed);
  // Parsed values are compared, so spacing is free, but the order of the entries in the array
  // counts.
  EXPECT_EQ(*made, *committed)
      << "run build/<dir>/make_standins --fresh after editing resources/standins/sprites.json";
}

TEST(StandInSprites, CharactersOfferTheSequencesTheRuntimePlays) {
  auto data =
      eng::parseJson(*eng::readWholeFile(VG_SOURCE_DIR "/resources/lib/img/sprites/spritesData.json"));
  ASSERT_TRUE(data && data->is_array());
  std::vector<std::string> needed = {"stay",         "walk",        "run",        "turn",
                                     "talk",         "vaiDiSpalle", "tocca",      "vaiDiFronte",
                                     "guardaDietro", "raccogli",    "raccogliSu", "raccogliDiSpalle"};
  // Adds stay1 to stay6 and talk1 to talk6, which makes 24 names in all.
  for (int i = 1; i <= 6; ++i) {
    needed.push_back("stay" + std::to_string(i));
    needed.push_back("talk" + std::to_string(i));
  }
  int characters = 0;
  for (const auto& el : *data) {
    for (const auto& [file, entry] : el.items()) {
      // The entry is const, so [] can't add a missing key: each shipped entry must have
      // animations.
      const auto& anims = entry["animations"];
      ASSERT_FALSE(anims.empty()) << file;
      for (const auto& a : anims) {
        EXPECT_GT(a["time"].get<double>(), 0) << file;
        EXPECT_FALSE(a["frames"].empty()) << file;
        // Frames count from 1, so a number equal to numFrames is still the last valid frame.
        for (const auto& f : a["frames"]) EXPECT_LE(f.get<int>(), entry["numFrames"].get<int>()) << file;
      }
      // The checks above hold for each sprite; those below are for files whose name starts with
      // chr.
      if (file.rfind("chr", 0) != 0) continue;
      ++characters;
      for (const auto& n : needed) {
        bool has = false;
        for (const auto& a : anims) has = has || a["name"] == n;
        EXPECT_TRUE(has) << file << " lacks " << n;
      }
    }
  }
  // Keeps the test from passing on data where no file name matches the prefix.
  EXPECT_GE(characters, 35);
}

}  // namespace

/*
 * Tests the developer step that merges the raw text table into one source file per language, and
 * the removal of texts that belong to episodes left out. A SourceGame runs in developer mode over
 * its own resource folder: a test puts tables there, calls prepare or removeEpisodes, and reads
 * the files back from disk to see the result. The last test starts no game and compares the files
 * in the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;

struct SourceGame : vgtest::OwnResourcesGame {
  std::vector<vg::LangEntry> langs{{"EN", "English", true, {}}, {"IT", "Italiano", true, {}}};

  SourceGame() {
    // put creates no folders, and a stream that fails to open reports nothing by itself, so the
    // folder is made up front.
    fs::create_directories(res.path / "lib/src/translations");
    vg::GameOptions o;
    o.dev = true;
    start(o);
  }
  void put(const std::string& path, const vg::Json& j) { std::ofstream(res.path / path) << j.dump(); }
  // A file that cannot be read gives JSON null, whose size is 0, so a missing file fails a
  // comparison instead of throwing. Content that does not parse still throws.
  vg::Json get(const std::string& path) {
    auto t = eng::readWholeFile(res.path / path);
    return t ? vg::Json::parse(*t) : vg::Json();
  }
  std::optional<std::string> raw(const std::string& path) { return eng::readWholeFile(res.path / path); }
};

vg::Json rec(int id, const std::string& text) { return {{"index", id}, {"talkerId", ""}, {"text", text}}; }

TEST(TxtSource, PrepareAppendsANewIdOnceAndLeavesEmptyColumnsEmpty) {
  SourceGame g;
  g.put(vg::txtSourceFilePath("EN"), vg::Json::array({rec(1, "one"), rec(2, "two")}));
  g.put(vg::txtSourceFilePath("IT"), vg::Json::array({rec(1, "uno"), rec(2, "due")}));
  // Id 3 is new and id 1 is in both files. Id 1 changes where it stands and id 3 goes to the end,
  // so the files read 1, 2, 3 although the raw rows come as 3, 1.
  g.put(vg::kRawTablePath, vg::Json::array({
                               {{"index", 3}, {"talkerId", "Redoz"}, {"ep", 1}, {"EN", "three"}},
                               {{"index", 1}, {"talkerId", ""}, {"ep", ""}, {"EN", "One"}, {"IT", "Uno"}},
                           }));
  ASSERT_TRUE(g.game->txtSource.prepare(g.langs));

  vg::Json en = g.get(vg::txtSourceFilePath("EN"));
  vg::Json it = g.get(vg::txtSourceFilePath("IT"));
  ASSERT_EQ(en.size(), 3u);
  ASSERT_EQ(it.size(), 3u);
  EXPECT_EQ(en[0]["text"], "One");  // updated in place
  EXPECT_FALSE(en[0].contains("ep"));
  EXPECT_EQ(en[1], rec(2, "two"));  // untouched
  EXPECT_EQ(en[2]["index"], 3);     // appended at the end
  EXPECT_EQ(en[2]["talkerId"], "Redoz");
  EXPECT_EQ(en[2]["ep"], 1);
  EXPECT_EQ(it[2]["text"], "");  // no Italian column
  EXPECT_EQ(g.get(vg::kRawTablePath), vg::Json::array());

  // The raw table is empty now: a second start merges nothing and leaves the files as they are.
  auto before = g.raw(vg::txtSourceFilePath("IT"));
  EXPECT_FALSE(g.game->txtSource.prepare(g.langs));
  // Compares the text of the file, not the parsed values, so a mere change of layout would fail
  // too.
  EXPECT_EQ(g.raw(vg::txtSourceFilePath("IT")), before);
}

TEST(TxtSource, PrepareCreatesAMissingLanguageFile) {
  SourceGame g;
  g.put(vg::kRawTablePath, vg::Json::array({{{"index", 7}, {"EN", "seven"}}}));
  ASSERT_TRUE(g.game->txtSource.prepare(g.langs));
  // The raw row has neither a talkerId nor an IT column, yet the new Italian file holds the row
  // with both fields present.
  EXPECT_EQ(g.get(vg::txtSourceFilePath("IT")), vg::Json::array({rec(7, "")}));
}

TEST(TxtSource, RemoveEpisodesKeepsSharedTextsAndIncludedEpisodes) {
  SourceGame g;
  vg::Json list = vg::Json::array();
  list.push_back(rec(1, "shared"));
  list.push_back({{"index", 2}, {"text", "ep1"}, {"ep", 1}});
  list.push_back({{"index", 3}, {"text", "ep2"}, {"ep", 2}});
  list.push_back({{"index", 4}, {"text", "ep6 as text"}, {"ep", "6"}});
  list.push_back({{"index", 5}, {"text", "empty ep"}, {"ep", ""}});
  list.push_back({{"index", 6}, {"text", "ep1 as text"}, {"ep", "1"}});
  list.push_back({{"index", 7}, {"text", "names no episode"}, {"ep", "x"}});
  for (auto& l : g.langs) g.put(vg::txtSourceFilePath(l.code), list);
  // Only episode 1 is included, so ids 3 and 4 go, the latter with its episode given as the text
  // "6". Ids 2 and 6 name episode 1 as a number and as text. Ids 1, 5 and 7 name no episode and
  // count as shared.
  g.game->txtSource.removeEpisodes(g.langs, {1});
  for (auto& l : g.langs) {
    std::vector<int> ids;
    for (auto& r : g.get(vg::txtSourceFilePath(l.code))) ids.push_back(r["index"].get<int>());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 5, 6, 7})) << l.code;
  }
}

TEST(TxtSource, ShippedMasterTableMatchesTheLanguageFiles) {
  // The committed files are what the tool makes from the master table: same ids, same order.
  fs::path root = VG_SOURCE_DIR "/resources";
  auto master = vg::Json::parse(*eng::readWholeFile(root / vg::kMasterTablePath));
  auto en = vg::Json::parse(*eng::readWholeFile(root / vg::txtSourceFilePath("EN")));
  auto zh = vg::Json::parse(*eng::readWholeFile(root / vg::txtSourceFilePath("ZH")));
  ASSERT_EQ(master.size(), en.size());
  ASSERT_EQ(master.size(), zh.size());
  // Going row by row catches a changed order as well as a changed text. ZH is compared by its
  // number of rows alone.
  for (std::size_t i = 0; i < master.size(); ++i) {
    ASSERT_EQ(en[i]["index"], master[i]["index"]);
    ASSERT_EQ(en[i]["text"], master[i]["EN"]);
  }
  EXPECT_EQ(vg::Json::parse(*eng::readWholeFile(root / vg::kRawTablePath)), vg::Json::array());
}

}  // namespace

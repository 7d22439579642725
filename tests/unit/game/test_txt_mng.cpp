/*
 * Tests how the text manager reads the language files, chooses a language and finds texts by id. A
 * TxtGame writes its JSON files first and then starts the engine and the game over them. A test
 * calls init with a list of languages, which reads the files and reports problems on the console,
 * and loadLang to pick the language that lookups prefer. The last test runs on the shipped
 * resources instead of files of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;

// Builds the list for init: "IT" becomes an entry with the code IT and the label "IT label". The
// order given is kept, and getLangIdx answers with the position in it.
std::vector<vg::LangEntry> txtTestLangs(std::vector<std::string> codes) {
  std::vector<vg::LangEntry> out;
  for (auto& c : codes) out.push_back({c, c + " label", true, std::nullopt});
  return out;
}

// A game over a resource folder of its own, holding the language files given.
struct TxtGame : vgtest::OwnResourcesGame {
  // The order of the steps matters. The files are on disk before the engine starts, and the
  // platform name and locales are set after the engine exists but before the game starts, so the
  // game meets them from its first step.
  explicit TxtGame(const std::vector<std::pair<std::string, vg::Json>>& files, bool dev = false,
                   std::string platform = "linux", std::vector<std::string> locales = {"en-US"}) {
    for (auto& [code, list] : files) write(code, list);
    startEngine();
    // A cast to a reference throws if the engine runs on another platform class, so the test stops
    // here instead of going on with the wrong device data.
    auto& p = dynamic_cast<eng::NullPlatform&>(engine->platform());
    p.platformName = std::move(platform);
    p.locales = std::move(locales);
    vg::GameOptions o;
    o.dev = dev;
    startGame(o);
  }
  void write(const std::string& code, const vg::Json& list) {
    fs::path p = res.path / vg::langFilePath(code);
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when write
    // returns.
    std::ofstream(p) << list.dump(1);
  }
  vg::TxtMng& txt() { return game->txtMng; }
};

vg::Json rec(int id, const std::string& text) { return {{"index", id}, {"talkerId", ""}, {"text", text}}; }

TEST(TxtMng, LanguageChoice) {
  struct Case {
    std::optional<std::string> saved;
    std::string platform;
    std::vector<std::string> locales;
    std::string expected;
  } cases[] = {
      {"IT", "linux", {"de-DE"}, "IT"},        // a listed saved code wins
      {"it", "linux", {"de-DE"}, "DE"},        // lower case is not listed: the device decides
      {std::nullopt, "ios", {"pt-BR"}, "PT"},  // iOS interface language, cut before "-"
      {std::nullopt, "linux", {"pt_BR"}, "PT"},
      {"XX", "linux", {"sv-SE"}, "EN"},   // an unlisted device language
      {std::nullopt, "linux", {}, "EN"},  // no device language at all
  };
  for (const auto& c : cases) {
    // All four files hold the same row, so the cases differ only in which code is chosen. With
    // "XX" saved and the locale sv-SE, neither XX nor SV is listed and English is the result.
    vg::Json one = vg::Json::array({rec(1, "x")});
    TxtGame g({{"EN", one}, {"IT", one}, {"DE", one}, {"PT", one}}, false, c.platform, c.locales);
    ASSERT_TRUE(g.txt().init(txtTestLangs({"EN", "IT", "DE", "PT"})));
    EXPECT_EQ(g.txt().loadLang(c.saved), c.expected) << c.saved.value_or("(none)") << " " << c.platform;
    EXPECT_EQ(g.txt().lang, c.expected);
  }
}

TEST(TxtMng, AMissingOrDamagedLanguageFileIsNamed) {
  TxtGame g({});
  g.txt().init(txtTestLangs({"EN"}));
  EXPECT_TRUE(g.game->console.saw("File error: " + vg::langFilePath("EN") + ": No such file or directory"));
  fs::path p = g.res.path / vg::langFilePath("EN");
  fs::create_directories(p.parent_path());
  // The array breaks off inside its first object and cannot be parsed. The second init reads the
  // file again and reports damage where the first reported absence.
  std::ofstream(p) << "[{\"index\": 1, ";
  g.txt().init(txtTestLangs({"EN"}));
  EXPECT_TRUE(g.game->console.saw("damaged file " + vg::langFilePath("EN")));
}

// Valid JSON of the wrong shape would load silently with the texts missing.
TEST(TxtMng, ALanguageFileOfTheWrongShapeNamesTheFileAndTheRowsSkipped) {
  const std::string file = "language file " + vg::langFilePath("EN");
  {
    // An object with the id as its key is valid JSON but not an array of rows, so the file is
    // refused as a whole.
    TxtGame g({{"EN", vg::Json{{"150", "Play"}}}});
    g.txt().init(txtTestLangs({"EN"}));
    EXPECT_TRUE(g.game->console.saw(file + " is not a list of text rows: no texts from it"));
  }
  {
    // The message names positions counted from 1, not ids, since a null row has no id to name. Row
    // 2 has a number as text, row 3 is null, row 5 has its index as a string and row 6 has a
    // number as talkerId.
    const vg::Json rows = vg::Json::array({rec(1, "one"),
                                           {{"index", 2}, {"talkerId", ""}, {"text", 5}},
                                           nullptr,
                                           rec(4, "four"),
                                           {{"index", "5"}, {"text", "five"}},
                                           {{"index", 6}, {"talkerId", 3}, {"text", "six"}}});
    TxtGame g({{"EN", rows}});
    g.txt().init(txtTestLangs({"EN"}));
    g.txt().loadLang("EN");
    EXPECT_TRUE(g.game->console.saw(file + ": skipped 4 malformed rows: 2, 3, 5, 6"));
    EXPECT_EQ(g.txt().getStory(1), "one");
    EXPECT_EQ(g.txt().getStory(4), "four");
    EXPECT_EQ(g.txt().getStory(2), "#2");
  }
  {
    vg::Json rows = vg::Json::array({rec(1, "one")});
    // The twelve nulls take positions 2 to 13. The message lists the first ten, 2 to 11, and only
    // counts the other two.
    for (int i = 0; i < 12; ++i) rows.push_back(nullptr);
    TxtGame g({{"EN", rows}});
    g.txt().init(txtTestLangs({"EN"}));
    EXPECT_TRUE(
        g.game->console.saw(file + ": skipped 12 malformed rows: 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 2 more"));
  }
}

TEST(TxtMng, ListHelpers) {
  TxtGame g({{"EN", vg::Json::array()}});
  g.txt().init(txtTestLangs({"EN", "IT"}));
  EXPECT_EQ(g.txt().getLangIdx("IT"), 1);
  EXPECT_EQ(g.txt().getLangIdx("it"), -1);
  EXPECT_EQ(g.txt().getLangIdx(std::nullopt), -1);
  // selLang ignores case and returns the code as it is listed, while getLangIdx above finds exact
  // matches only.
  EXPECT_EQ(g.txt().selLang("it"), "IT");
  EXPECT_EQ(g.txt().selLang(""), std::nullopt);
  EXPECT_EQ(g.txt().selLang("fr"), std::nullopt);
  EXPECT_EQ(g.txt().langsDescr[1], "IT label");
}

TEST(TxtMng, LookupsFallBackToEnglish) {
  vg::Json en = vg::Json::array({rec(10, "Hello"), rec(11, "Only English"), rec(12, "Bye {1}")});
  vg::Json it = vg::Json::array({rec(10, ""), rec(12, "Ciao {1}")});
  // The index is a string here, so the row is skipped and id 11 counts as missing in Italian.
  it.push_back({{"index", "11"}, {"talkerId", ""}, {"text", "numeric text is no id"}});
  TxtGame g({{"EN", en}, {"IT", it}});
  g.txt().init(txtTestLangs({"EN", "IT"}));
  g.txt().loadLang("IT");
  EXPECT_EQ(g.txt().getStory(10), "Hello");         // empty in Italian
  EXPECT_EQ(g.txt().getStory(11), "Only English");  // missing in Italian
  EXPECT_EQ(g.txt().getStory(12), "Ciao {1}");
  // For an id that no language has, getBattuta gives null, which a caller must check, while
  // getStory still gives a printable "#99".
  EXPECT_EQ(g.txt().getBattuta(99), nullptr);
  EXPECT_EQ(g.txt().getStory(99), "#99");
}

TEST(TxtMng, FirstOfTwoEqualIdsWins) {
  vg::Json en = vg::Json::array({rec(5, "first"), rec(5, "second")});
  TxtGame g({{"EN", en}});
  g.txt().init(txtTestLangs({"EN"}));
  g.txt().loadLang("EN");
  EXPECT_EQ(g.txt().getStory(5), "first");
}

TEST(TxtMng, ConsistencyCheckStopsOnDisagreeingFiles) {
  struct Case {
    const char* name;
    vg::Json second;
    bool passes;
    const char* message;
  } cases[] = {
      {"short file", vg::Json::array({rec(1, "a")}), false, "mancano righe: EN: 2, IT: 1"},
      {"stray brace", vg::Json::array({rec(1, "a {4}"), rec(2, "b")}), false,
       "problema di parentesi graffe: 1 in IT"},
      {"other id", vg::Json::array({rec(1, "a"), rec(3, "b")}), false, "Id non trovato: 2 di EN in IT"},
      {"placeholders", vg::Json::array({rec(1, "{0} {1} {2} {3}"), rec(2, "")}), true,
       "TRANSLATIONS CHECK DONE"},
  };
  // English holds ids 1 and 2 in each case and only the Italian list changes. The placeholder {4}
  // counts as a stray brace while {0} to {3} pass, and an empty text is no error.
  for (const auto& c : cases) {
    TxtGame g({{"EN", vg::Json::array({rec(1, "a"), rec(2, "b")})}, {"IT", c.second}}, true);
    bool ok = g.txt().init(txtTestLangs({"EN", "IT"}));
    EXPECT_EQ(ok, c.passes) << c.name;
    EXPECT_TRUE(g.game->console.saw(c.message)) << c.name;
  }
}

TEST(TxtMng, CheckRunsOnlyInDeveloperMode) {
  // One English row against no Italian rows would fail the row count in developer mode. With dev
  // false the lists are not compared and init succeeds.
  TxtGame g({{"EN", vg::Json::array({rec(1, "a")})}, {"IT", vg::Json::array()}}, false);
  EXPECT_TRUE(g.txt().init(txtTestLangs({"EN", "IT"})));
}

TEST(TxtMng, ShippedFilesPassTheCheck) {
  // Declared before the engine and the game, so the folder is destroyed last, after both that work
  // with it.
  vgtest::TempDir data;
  eng::Engine engine(vgtest::headlessConfig(data.path));
  vg::GameOptions o;
  o.dev = true;
  vg::Game game(engine, o);
  auto ep1 = game.episodes.load("ep1");
  ASSERT_TRUE(ep1);
  ASSERT_EQ(ep1->allLangs.size(), 14u);
  EXPECT_TRUE(game.txtMng.init(ep1->allLangs));
  EXPECT_TRUE(game.console.saw("TRANSLATIONS CHECK DONE"));
  const std::string line = game.txtMng.getStory(10027);
  // "#10027" would mean that the id was not found. Ruling it out first keeps the Italian
  // comparison below from passing on two missing texts.
  EXPECT_NE(line, "#10027");
  game.txtMng.loadLang("IT");
  EXPECT_EQ(game.txtMng.getStory(150), "Play");   // a menu text, in English for now
  EXPECT_EQ(game.txtMng.getStory(10027), line);  // a dialogue line too
}

}  // namespace

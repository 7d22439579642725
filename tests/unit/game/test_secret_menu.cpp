// The console's line and VAR argument parsing.
#include <gtest/gtest.h>

#include "game/frontend/secret_menu.hpp"
#include "support/files.hpp"
#include "support/test_game.hpp"

namespace {

// The first field is the command word, then come the argument, the episode and the JSON text. A
// line holding no equals sign at all is not a command, while a lone one parses to an empty word.
TEST(ConsoleLine, FieldsAreSplitAtEqualsAndEmptyOnesDropped) {
  struct Case {
    const char* text;
    const char* word;
    const char* arg;
    const char* episode;
    const char* json;
  };
  // A nullptr stands for a field that must be absent. In the fifth row the doubled separators
  // around the JSON are dropped, but those inside its braces stay.
  const Case cases[] = {
      {"DEBUG=ON", "DEBUG", "ON", nullptr, nullptr},
      {"==VAR==lang.IT==", "VAR", "lang.IT", nullptr, nullptr},
      {"EXPORT=progress=ep1", "EXPORT", "progress", "ep1", nullptr},
      // The JSON text is the rest of the line: only the command's own separators split it.
      {"IMPORT=tmp=ep1={\"a\":[1]}=ignored", "IMPORT", "tmp", "ep1", "{\"a\":[1]}=ignored"},
      {"IMPORT==tmp==ep1=={\"a=b\":\"==\"}==", "IMPORT", "tmp", "ep1", "{\"a=b\":\"==\"}"},
      {"=", "", nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = vg::parseConsoleLine(c.text);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->word, c.word);
    // The null test comes first because building a std::string from a null pointer is undefined.
    EXPECT_EQ(l->arg, c.arg ? std::optional<std::string>(c.arg) : std::nullopt);
    EXPECT_EQ(l->episode, c.episode ? std::optional<std::string>(c.episode) : std::nullopt);
    EXPECT_EQ(l->json, c.json ? std::optional<std::string>(c.json) : std::nullopt);
  }
  EXPECT_FALSE(vg::parseConsoleLine("SUPERHACK"));
}

// The text is split at dots into name, value and an optional num, which turns the value into a
// number.
TEST(ConsoleVar, ValuesKeepTheirTypeAndBadNumbersAreRefused) {
  auto text = vg::parseConsoleVar("volume.5");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->name, "volume");
  EXPECT_EQ(text->value, "5");
  auto num = vg::parseConsoleVar("volume.5.num");
  ASSERT_TRUE(num);
  EXPECT_TRUE(num->value.is_number_integer());
  EXPECT_EQ(num->value, 5);
  // Here the third part is 5 and not num, so the value stays the text "1".
  EXPECT_EQ(vg::parseConsoleVar("x.1.5.num")->value, "1");  // no decimal point can be given
  EXPECT_EQ(vg::parseConsoleVar("x.-3.num")->value, -3);
  // Either the name or the value is missing, or num is asked of something that is not a finite
  // number: 1e999 overflows a double.
  for (const char* bad :
       {"volume", "volume.", ".5", ".5.num", "..5.num", "x.abc.num", "x.inf.num", "x.nan.num", "x.1e999.num"})
    EXPECT_FALSE(vg::parseConsoleVar(bad)) << bad;
}

// The whole text must be digits after an optional minus. Ten digits are refused even where the
// number would fit an int, as 1234567890 does.
TEST(ConsoleNumber, OnlyShortDecimalWholeNumbers) {
  EXPECT_EQ(vg::consoleWholeNumber("16"), 16);
  EXPECT_EQ(vg::consoleWholeNumber("-2"), -2);
  for (const char* bad : {"", "-", "1.5", "16a", " 16", "1234567890", "0x10"})
    EXPECT_FALSE(vg::consoleWholeNumber(bad)) << bad;
}

// Runs commands on a game whose episode 1 is included.
struct SecretMenuGame : vgtest::TestGame {
  SecretMenuGame() { game.util.purchasedEpisodes = {1}; }
  std::string run(const std::string& text) { return game.secretMenu.execute(text); }
};

TEST(SecretMenu, AnExportedRecordHoldingEqualsImportsBack) {
  SecretMenuGame g;
  const vg::Json history =
      vg::Json::array({{{"id", "Redoz:"}, {"text", "2+2=4, == sure"}, {"col", {1, 1, 1}}}});
  g.game.loadsave.save(history, "conversations_ep1.txt");
  const std::string exported = g.run("EXPORT=conversations=ep1");
  ASSERT_EQ(eng::parseJson(exported), history);
  // Empties the stored record, so the last check can pass only if the import really wrote it.
  vgtest::writeRaw(g.data.path / "conversations_ep1.txt", "[]");
  const std::string import = "IMPORT=conversations=ep1=" + exported;
  // Success is reported as the done text followed by the whole command, JSON included.
  EXPECT_EQ(g.run(import), std::string(vg::kConsoleDone) + import);
  EXPECT_EQ(vgtest::decodeFile(g.data.path / "conversations_ep1.txt"), history);
}

TEST(SecretMenu, ImportTypeChecksTheHistoryAndVarNeedsAName) {
  SecretMenuGame g;
  // The third list starts with a valid entry, so each entry has to be checked before anything is
  // saved.
  for (const char* c : {"IMPORT=conversations=ep1=[{\"text\":5}]",
                        "IMPORT=conversations=ep1=[{\"text\":\"a\",\"col\":[\"x\",\"y\",\"z\"]}]",
                        "IMPORT=conversations=ep1=[{\"text\":\"a\"},7]", "VAR=.5.num", "VAR=.5"}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(g.run(c), vg::kConsoleNope);
  }
  // A refused command must leave no file behind, neither the history nor the settings.
  EXPECT_FALSE(std::filesystem::exists(g.data.path / "conversations_ep1.txt"));
  EXPECT_FALSE(std::filesystem::exists(g.data.path / vg::kSettingsFile));
  // An entry with text alone is accepted: id and col may be left out.
  EXPECT_EQ(g.run("IMPORT=conversations=ep1=[{\"text\":\"a\"}]"),
            std::string(vg::kConsoleDone) + "IMPORT=conversations=ep1=[{\"text\":\"a\"}]");
}

}  // namespace

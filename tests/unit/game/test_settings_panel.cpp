/*
 * Drives the settings panel the way a player in a room does and checks what that leaves in the
 * game state, the stored settings, the settings file and the audio. Each test builds its own
 * PanelRoom, opens the panel, moves the highlight by scroll calls or keys, then confirms or
 * closes. Input is held back for 250 ms after a move and closing fades over time, so the tests run
 * the engine between steps to let locks and fades end. The room's own counters show whether a
 * close was reported once and whether the keys went back to the room.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "game/foundation/selettore.hpp"
#include "support/files.hpp"
#include "support/panel_room.hpp"

namespace {

using Kind = vg::SettingsPanel::EntryKind;

// Gives the entry kinds in list order. highlighted() counts from 1 and uses 0 for none, so tests
// read the chosen kind as kinds(p)[p.highlighted() - 1] and need a highlight first.
std::vector<Kind> kinds(const vg::SettingsPanel& p) {
  std::vector<Kind> out;
  for (const auto& e : p.entries()) out.push_back(e.kind);
  return out;
}

// Channel 0 carries the master volume, a fraction of the panel's 0 to 10 scale: 8 on the panel
// reads 0.8 here.
float masterVolume(vgtest::PanelRoom& r) { return r.t.game.soundMng.audio().volume(0); }

TEST(SettingsPanel, EntriesFollowTheKeyboardFlagAndWhereItOpens) {
  struct Case {
    bool keyboard, fromMenu;
    std::vector<Kind> want;
  } cases[] = {
      {true,
       false,
       {Kind::Language, Kind::Volume, Kind::Keyboard, Kind::Controller, Kind::Menu, Kind::Close}},
      {false, false, {Kind::Language, Kind::Volume, Kind::Controller, Kind::Menu, Kind::Close}},
      {true, true, {Kind::Language, Kind::Volume, Kind::Keyboard, Kind::Controller, Kind::Close}},
  };
  for (const auto& c : cases) {
    vgtest::PanelRoom r;
    // The flag has to be set before the panel opens, because the list is compared straight after
    // opening.
    r.t.game.util.isKeyboard = c.keyboard;
    r.openSettings(c.fromMenu);
    EXPECT_EQ(kinds(r.panel()), c.want) << c.keyboard << c.fromMenu;
    const auto& m = r.t.engine.display.metrics;
    const auto& e = r.panel().entries();
    EXPECT_FLOAT_EQ(e[0].label->y, m.centerY() - 55);  // the entries keep their places
    EXPECT_FLOAT_EQ(e[1].label->y, m.centerY() - 40);
    // Close is the last entry in all three lists, so its place must not move when Keyboard or Menu
    // is left out.
    EXPECT_FLOAT_EQ(e.back().label->y, m.centerY() + 70);
    EXPECT_EQ(e[0].label->text(), "Language");
    EXPECT_EQ(r.t.game.state()["panel"], "settings");
  }
}

// The version label names the build's version.
TEST(SettingsPanel, TheVersionLabelNamesTheBuildsVersion) {
  vgtest::PanelRoom r;
  r.openSettings(false);
  std::vector<std::string> versions;
  // A std::function is used because the lambda calls itself through the captured name, which a
  // plain auto lambda could not do.
  std::function<void(const eng::DisplayObject&)> find = [&](const eng::DisplayObject& o) {
    if (auto* t = dynamic_cast<const eng::Text*>(&o); t && t->text().starts_with("V:"))
      versions.push_back(t->text());
    // The cast to Group is unchecked and relies on isGroup() having been tested first.
    if (o.isGroup())
      for (const auto& c : static_cast<const eng::Group&>(o).children()) find(*c);
  };
  find(*r.panel().group());
  ASSERT_EQ(versions.size(), 1u);
  // "V: " and three numbers with dots between.
  const std::string v = versions[0].substr(std::min<size_t>(3, versions[0].size()));
  // With "V: 1.2.3", v is "1.2.3": a digit at both ends, two dots and nothing else. The test for
  // ".." is needed because "1..2" also has two dots and digits at its ends. The cast to unsigned
  // char keeps isdigit defined for negative char values.
  EXPECT_TRUE(versions[0].starts_with("V: ") && !v.empty() && std::isdigit(static_cast<unsigned char>(v.front())) &&
              std::isdigit(static_cast<unsigned char>(v.back())) && std::count(v.begin(), v.end(), '.') == 2 &&
              v.find_first_not_of("0123456789.") == std::string::npos && v.find("..") == std::string::npos)
      << versions[0];
}

TEST(SettingsPanel, ScrollingWrapsSkipsTheGreyControllerEntryAndHoldsALock) {
  vgtest::PanelRoom r;
  r.t.game.util.isKeyboard = false;
  r.openSettings();
  auto& p = r.panel();
  p.scrollDown();
  EXPECT_EQ(p.highlighted(), 1);  // from none, down gives the first entry
  p.scrollDown();                 // within 250 ms: nothing
  EXPECT_EQ(p.highlighted(), 1);
  r.t.engine.runFor(300);
  p.scrollDown();
  r.t.engine.runFor(300);
  p.scrollDown();  // the controller entry is grey and skipped
  // The list here is Language, Volume, Controller, Menu, Close. The highlight went 1, 2 and then
  // 4, so index 3 is Menu.
  EXPECT_EQ(kinds(p)[p.highlighted() - 1], Kind::Menu);
  r.t.engine.runFor(300);
  r.t.game.util.isController = true;
  p.scrollUp();  // reachable on the next scroll
  EXPECT_EQ(kinds(p)[p.highlighted() - 1], Kind::Controller);
  p.hide();

  // Opening again starts with no highlight, although the panel was hidden with Controller chosen.
  r.openSettings();
  p.scrollUp();  // from none, up gives the close entry
  EXPECT_EQ(kinds(p)[p.highlighted() - 1], Kind::Close);
  r.t.engine.runFor(300);
  p.scrollDown();  // and past the end wraps to the first
  EXPECT_EQ(p.highlighted(), 1);
}

TEST(SettingsPanel, VolumeArrowsClampAndEscapeKeepsTheStoredVolumeHeardAndSaved) {
  vgtest::PanelRoom r;
  r.openSettings();
  auto& p = r.panel();
  r.press("s");
  r.press("s");  // volume
  r.press("e");
  ASSERT_EQ(r.t.game.state()["panel"], "volume");
  r.press("d");  // at 10 the right arrow stays at 10
  EXPECT_EQ(p.shownVolume(), 10);
  r.press("a");
  r.press("a");
  // The shown value went from 10, held there by the clamp, to 9 and then 8.
  EXPECT_EQ(p.volumeLabel()->text(), "8");
  EXPECT_FLOAT_EQ(masterVolume(r), 0.8f);  // heard at once
  EXPECT_EQ(r.t.game.state()["settingsPanel"]["volume"], 8);

  // Escape in a room: the panel fades and closes with the volume panel still open.
  p.sbiadisciEChiudi();
  r.t.engine.runFor(300);
  EXPECT_FALSE(p.isShowed());
  // The arrows change what is shown and heard, but the stored number stays 10 until "e" confirms,
  // so closing here has to bring the sound back from 0.8 to 1.0.
  EXPECT_EQ(r.t.game.gameProgress.settingNumber("volume", 10), 10);
  EXPECT_FLOAT_EQ(masterVolume(r), 1.0f);  // what is heard is what is stored
  EXPECT_EQ(r.t.game.state()["panel"], nullptr);
}

TEST(SettingsPanel, ConfirmingTheVolumeKeepsItAndPressesRightAfterAnArrowDoNothing) {
  vgtest::PanelRoom r;
  r.openSettings();
  auto& p = r.panel();
  r.press("s");
  r.press("s");
  r.press("e");
  // slotKey is used in place of press so that no waiting time comes between the arrow and the
  // confirm.
  r.slotKey("a");
  r.slotKey("e");  // within 250 ms of the arrow: nothing
  EXPECT_EQ(r.t.game.state()["panel"], "volume");
  r.t.engine.runFor(300);
  // With the lock over, the same key confirms: 9 is stored and the state goes back from "volume"
  // to "settings".
  r.press("e");
  EXPECT_EQ(r.t.game.state()["panel"], "settings");
  EXPECT_EQ(r.t.game.gameProgress.settingNumber("volume", 10), 9);
  p.hide();
  auto saved = vgtest::decodeFile(r.t.data.path / vg::kSettingsFile);
  EXPECT_EQ(saved["volume"], 9);  // every close writes the settings file
  EXPECT_FLOAT_EQ(masterVolume(r), 0.9f);
}

TEST(SettingsPanel, ClosingDuringTheBackToMenuQuestionGivesTheRoomItsKeysBack) {
  vgtest::PanelRoom r;
  r.openSettings();
  auto& p = r.panel();
  for (int i = 0; i < 3; ++i) r.press("s");  // language, volume, (the grey controller entry) back to menu
  ASSERT_EQ(kinds(p)[p.highlighted() - 1], Kind::Menu);
  r.press("e");
  ASSERT_TRUE(r.t.game.popUp.isShowed);
  EXPECT_EQ(r.t.game.popUp.title(), "Back to the menu");
  EXPECT_EQ(r.t.game.popUp.buttons->getSelButtonIdx(), 2);  // on "No"

  p.sbiadisciEChiudi();  // Escape in the room
  r.t.engine.runFor(300);
  EXPECT_FALSE(p.isShowed());
  // The question has to go with the panel, or it would stay up over a room that has its keys back.
  EXPECT_FALSE(r.t.game.popUp.isShowed);
  const int before = r.roomKeys;
  r.slotKey("s");
  EXPECT_EQ(r.roomKeys, before + 1);  // the room's handler, not a dead panel's
}

TEST(SettingsPanel, ASecondCloseDuringTheFadeClosesOnce) {
  vgtest::PanelRoom r;
  r.openSettings();
  auto& p = r.panel();
  p.sbiadisciEChiudi();
  // 100 ms falls inside the fade, so the second close meets a panel that is still on its way out.
  r.t.engine.runFor(100);
  p.sbiadisciEChiudi();
  r.t.engine.runFor(400);
  EXPECT_EQ(r.closes, 1);
  r.openSettings();
  p.sbiadisciEChiudi();
  p.hide();  // the room's teardown during the fade
  // Long enough for the interrupted fade to have ended. hide() already counted the second close,
  // and a late fade end must not make it three.
  r.t.engine.runFor(400);
  EXPECT_EQ(r.closes, 2);
  p.hideIfShowed();
  EXPECT_EQ(r.closes, 2);
}

TEST(SettingsPanel, LanguageGridChoosesByKeysAndTheInviteOpensOnlyHttps) {
  vgtest::PanelRoom r;
  auto& langs = r.t.game.gameSettings.allLangs;
  langs.clear();
  for (const char* code : {"EN", "IT", "DE", "FR", "ES"})
    langs.push_back({code, std::string(code) + " label", true, {}});
  // The text manager is set up again from the rewritten list, before the panel builds its labels
  // from the five languages.
  r.t.game.txtMng.init(r.t.game.gameSettings.allLangs);
  r.t.game.gameProgress.settings["lang"] = "EN";
  r.openSettings();
  auto& p = r.panel();
  r.press("s");
  r.press("e");
  ASSERT_EQ(r.t.game.state()["panel"], "language");
  const auto& labels = p.languageLabels();
  ASSERT_EQ(labels.size(), 5u);
  const auto& m = r.t.engine.display.metrics;
  EXPECT_FLOAT_EQ(labels[4]->x, m.centerX() - 120);  // four a row
  EXPECT_FLOAT_EQ(labels[4]->y, m.centerY() - 50);

  // NullPlatform records the addresses it is asked to open, so the invite can be run without a
  // browser.
  auto& platform = dynamic_cast<eng::NullPlatform&>(r.t.engine.platform());
  vg::runAction(*p.inviteLabel(), eng::Json::object());
  p.inviteUrl = "http://vesperglass.example/translate";
  // The first run opened the panel's default https address. This one carries plain http and must
  // add nothing, which leaves one recorded address.
  vg::runAction(*p.inviteLabel(), eng::Json::object());
  EXPECT_EQ(platform.openedUrls, (std::vector<std::string>{"https://vesperglass.example/translate"}));

  r.press("s");  // four places on: Español
  r.press("a");  // back one, wrapping: Français
  // The choice went from index 0 (EN) to 4 (ES) and back to 3 (FR). Confirming stores it, closes
  // the whole panel and writes the file, with no separate close needed.
  r.press("e");
  EXPECT_EQ(r.t.game.gameProgress.settingText("lang"), "FR");
  EXPECT_EQ(r.languages, 1);
  EXPECT_FALSE(p.isShowed());
  EXPECT_EQ(r.closes, 1);
  EXPECT_EQ(vgtest::decodeFile(r.t.data.path / vg::kSettingsFile)["lang"], "FR");
  const int before = r.roomKeys;
  r.slotKey("s");
  EXPECT_EQ(r.roomKeys, before + 1);
}

}  // namespace

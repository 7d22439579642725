/*
 * Checks the tables that the game settings hold from the start, how an episode's tables are merged
 * over them, and the language lookups that depend on that merge. Each test builds its own
 * TestGame, so a merge made in one test does not reach the others. Keyed tables are merged row by
 * row, while the language list is swapped as a whole.
 */
#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace {

TEST(GameSettings, StaticTables) {
  vgtest::TestGame tg;
  const auto& gs = tg.game.gameSettings;
  EXPECT_EQ(gs.audioFiles.canzoni.at("menu"), "lib/sounds/soundtrack/menu.wav");
  // These are the effects present before a merge; merging ep1 in the next test brings the count to
  // 93.
  EXPECT_EQ(gs.audioFiles.effetti.size(), 11u);
  EXPECT_EQ(gs.audioFiles.effetti.at("passiNPC").fileName, gs.audioFiles.effetti.at("passi").fileName);
  EXPECT_TRUE(gs.audioFiles.effetti.at("passiNPC").keepMeAlive);
  EXPECT_FALSE(gs.audioFiles.effetti.at("gatto").keepMeAlive);

  // ASSERT stops the test here, because indexing up to 4 below would run past the end of a shorter
  // list.
  ASSERT_EQ(gs.buttons.size(), 5u);
  EXPECT_EQ(gs.buttons[0].label, "ee");
  EXPECT_EQ(gs.buttons[0].yPos, "bottom");
  EXPECT_EQ(gs.buttons[4].label, "hh");
  EXPECT_EQ(gs.buttons[4].xPos, 3);
  EXPECT_EQ(gs.buttons[4].img, "button_h.png");

  EXPECT_EQ(gs.inventoryItemsManualPos, (std::vector<std::string>{"sos", "obiettivi", "yt"}));
  EXPECT_EQ(gs.inventoryItems.at("yt").descr, 152);
  EXPECT_TRUE(gs.inventoryItems.at("sos").isCurativo);
  EXPECT_EQ(gs.imgPath, "C:/progetti/velatri/Project");
  ASSERT_EQ(gs.availabilities.size(), 2u);
  EXPECT_TRUE(gs.availabilities[0].isAvailable);
  EXPECT_FALSE(gs.availabilities[1].isAvailable);
  EXPECT_EQ(gs.newGameSettings["wrongItemsCount"], 0);
}

TEST(GameSettings, MergeOfEpisodeRowsReplacesRowsOfTheSameKey) {
  vgtest::TestGame tg;
  auto& gs = tg.game.gameSettings;
  gs.mergeEpisode(*tg.game.episodes.load("ep1"));
  EXPECT_EQ(gs.audioFiles.canzoni.size(), 27u);
  EXPECT_EQ(gs.audioFiles.effetti.size(), 93u);
  EXPECT_EQ(gs.inventoryItems.size(), 66u);
  EXPECT_EQ(gs.inventoryItems.begin()->first, "sos") << "pinned rows keep their place";
  EXPECT_EQ(gs.allLangs.size(), 14u);

  vg::EpisodeTable other;
  other.hasAudio = other.hasItems = other.hasLangs = true;
  // The keys used here and below are already in the settings after ep1, so the merge must
  // overwrite their rows: the item count stays at 66 while the row for sos changes.
  other.audioFiles.effetti["passi"] = vg::EffectRow{"lib/sounds/effects/ep9/passi.mp3", false};
  other.audioFiles.canzoni["menu"] = "lib/sounds/soundtrack/ep9/menu.mp3";
  other.inventoryItems["sos"] = vg::InventoryItemDef{"x.png", 1, {}, 2, false, {}, {}, {}, {}};
  other.allLangs = {{"EN", "English", true, {}}};
  gs.mergeEpisode(other);
  EXPECT_EQ(gs.audioFiles.effetti.at("passi").fileName, "lib/sounds/effects/ep9/passi.mp3");
  EXPECT_FALSE(gs.audioFiles.effetti.at("passi").keepMeAlive);
  EXPECT_EQ(gs.audioFiles.canzoni.at("menu"), "lib/sounds/soundtrack/ep9/menu.mp3");
  EXPECT_EQ(gs.inventoryItems.at("sos").fileName, "x.png");
  EXPECT_EQ(gs.inventoryItems.size(), 66u);
  EXPECT_EQ(gs.allLangs.size(), 1u) << "the last included episode's list stands";

  // A placeholder carries no tables and changes nothing.
  gs.mergeEpisode(*tg.game.episodes.load("ep2"));
  EXPECT_EQ(gs.audioFiles.effetti.size(), 93u);
  EXPECT_EQ(gs.allLangs.size(), 1u);
}

TEST(GameSettings, LanguageLookups) {
  vgtest::TestGame tg;
  auto& gs = tg.game.gameSettings;
  EXPECT_EQ(gs.getLangDes("IT"), "") << "no list before the merge";
  gs.mergeEpisode(*tg.game.episodes.load("ep1"));
  EXPECT_EQ(gs.getLangDes("IT"), "Italiano");
  EXPECT_EQ(gs.getLangDes("ZH"), "中文（简体）");
  EXPECT_EQ(gs.getLangDes("XX"), "");
  ASSERT_NE(gs.getLang("DE"), nullptr);
  EXPECT_EQ(gs.getLang("DE")->label, "Deutsch");
  // Codes match by exact case, so de misses DE. A miss gives a null pointer here, where getLangDes
  // gives an empty string.
  EXPECT_EQ(gs.getLang("de"), nullptr);
}

}  // namespace

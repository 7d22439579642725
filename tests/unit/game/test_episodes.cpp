/*
 * Pins the contents of the episode tables and the rules for looking them up. Episode ids go
 * through the registry's load(), which returns a shared table or null; scene names are then turned
 * into positions and back by the table itself. The counts and sample entries are fixed on purpose,
 * so adding, removing or moving an entry in the data means updating the numbers here.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/test_game.hpp"

namespace {

TEST(EpisodeTable, RoomListOfEpisodeOne) {
  vgtest::TestGame tg;
  auto ep1 = tg.game.episodes.load("ep1");
  ASSERT_TRUE(ep1);
  EXPECT_EQ(ep1->id, "ep1");
  EXPECT_EQ(ep1->prefix, "1_tarnholm.");
  EXPECT_EQ(ep1->sceneCount(), 106);
  // A set drops duplicates, so its size equals the scene count only if no id occurs twice.
  EXPECT_EQ(std::set<std::string>(ep1->scenes.begin(), ep1->scenes.end()).size(), 106u) << "ids are unique";

  int town = 0, ship = 0;
  for (const auto& s : ep1->scenes) {
    EXPECT_TRUE(vg::startsWith(s, "1_tarnholm.")) << s;
    town += vg::startsWith(s, "1_tarnholm.citta.");
    ship += vg::startsWith(s, "1_tarnholm.nave.");
  }
  EXPECT_EQ(town, 45 + 2);  // 2..46, and fineMondo and mappaCitta at the end
  // Positions 47 to 103 make 103 - 47 + 1 = 57. With the 47 town scenes, the intro and the outro
  // this gives the full 106.
  EXPECT_EQ(ship, 57);

  struct Case {
    const char* name;
    int idx;
  };
  // Positions start at 1, and 0 means not found. The name is looked up with the episode prefix in
  // front, so "citta.porto" matches "1_tarnholm.citta.porto" at 16, while "porto" alone matches
  // nothing.
  for (const auto& c : std::vector<Case>{{"intro", 1},
                                         {"citta.relittoDentro", 2},
                                         {"citta.porto", 16},
                                         {"citta.molo2", 46},
                                         {"nave.nave1", 47},
                                         {"nave.finaleBello", 103},
                                         {"outro", 104},
                                         {"citta.fineMondo", 105},
                                         {"citta.mappaCitta", 106},
                                         {"citta.nowhere", 0},
                                         {"porto", 0}})
    EXPECT_EQ(ep1->indexOfName(c.name), c.idx) << c.name;
  EXPECT_EQ(ep1->indexOfScene("1_tarnholm.citta.porto"), 16);
  EXPECT_EQ(ep1->sceneIdAt(16), "1_tarnholm.citta.porto");
  // The valid range is 1 to 106. The 0 that indexOfName() returns for an unknown name therefore
  // gives no scene when passed on, instead of the first one.
  EXPECT_FALSE(ep1->sceneIdAt(0).has_value());
  EXPECT_FALSE(ep1->sceneIdAt(107).has_value());
  EXPECT_FALSE(ep1->sceneIdAt(-1).has_value());
}

TEST(EpisodeTable, AudioItemsLanguagesAndHints) {
  vgtest::TestGame tg;
  auto ep1 = tg.game.episodes.load("ep1");
  ASSERT_TRUE(ep1);
  const auto& a = ep1->audioFiles;
  EXPECT_EQ(a.canzoni.size(), 26u);
  EXPECT_EQ(a.effetti.size(), 82u);
  // A song's key and its file name are independent: "villaggio" plays menu_solenne.mp3, whereas
  // "bosco" happens to match. Paths cannot be built from keys.
  EXPECT_EQ(a.canzoni.at("villaggio"), "lib/sounds/soundtrack/ep1/menu_solenne.mp3");
  EXPECT_EQ(a.canzoni.at("bosco"), "lib/sounds/soundtrack/ep1/bosco.mp3");
  EXPECT_EQ(a.canzoni.at("finale"), "lib/sounds/soundtrack/ep1/nave/finale.mp3");
  EXPECT_EQ(a.effetti.at("vento").fileName, "lib/sounds/effects/ep1/ventata.mp3");
  EXPECT_EQ(a.effetti.at("locanda").fileName, "lib/sounds/effects/ep1/locanda.mp3");
  int kept = 0;
  // Adds the flag as 0 or 1, so the sum is the number of effects marked keepMeAlive.
  for (const auto& [name, row] : a.effetti) kept += row.keepMeAlive;
  EXPECT_EQ(kept, 8);
  EXPECT_TRUE(a.effetti.at("palude").keepMeAlive);
  for (const auto& [name, row] : tg.game.gameSettings.audioFiles.effetti)
    EXPECT_EQ(a.effetti.count(name), 0u) << name << " repeats a base effect";

  const auto& items = ep1->inventoryItems;
  EXPECT_EQ(items.size(), 63u);
  // The two fields exclude each other and one of them is always present: an item has an analisi id
  // exactly when isCurativo is false.
  for (const auto& [key, d] : items) EXPECT_EQ(d.isCurativo, !d.analisi.has_value()) << key;
  EXPECT_EQ(items.at("seppia").fileName, "lib/img/oggetti/inventario/ep1/seppiaBig.png");
  EXPECT_EQ(items.at("retino").fileName, "lib/img/oggetti/inventario/ep1/retino.png");
  EXPECT_EQ(items.at("carta3").fileName, "lib/img/oggetti/inventario/ep1/memory/3.png");
  for (int i = 0; i < 6; ++i) {
    const char* bones[] = {"osso_scapola",  "osso_radio",     "osso_femore",
                           "osso_calcagno", "osso_clavicola", "osso_rotula"};
    // The bones have consecutive descriptions in the order of this array, from 10241 for
    // osso_scapola to 10246 for osso_rotula, but share one analisi id. Reordering the array breaks
    // the match.
    EXPECT_EQ(items.at(bones[i]).descr, 10241 + i);
    EXPECT_EQ(items.at(bones[i]).analisi, 103457);
  }
  for (int i = 1; i <= 5; ++i) {
    const auto& card = items.at("carta" + std::to_string(i));
    EXPECT_EQ(card.descr, 7050);
    EXPECT_EQ(card.analisi, 103478);
  }
  EXPECT_EQ(items.at("spada").wrongItemDescr, items.at("spada").analisi);
  EXPECT_EQ(items.at("occhio").wrongItemDescr, items.at("occhio").analisi);
  EXPECT_EQ(ep1->defaultAnswer, 8000);

  // Stops the test on a wrong size, because front(), back() and index 7 below are not checked by
  // the vector.
  ASSERT_EQ(ep1->allLangs.size(), 14u);
  EXPECT_EQ(ep1->allLangs.front().code, "EN");
  EXPECT_EQ(ep1->allLangs[7].label, "Čeština");
  EXPECT_EQ(ep1->allLangs.back().code, "ID");

  EXPECT_EQ(ep1->aiutini.size(), 27u);
  std::size_t questions = 0;
  for (const auto& t : ep1->aiutini) questions += t.domande.size();
  EXPECT_EQ(questions, 46u);
  // The first hint links to the plain video address; the later ones checked here append their own
  // "?t=" offset to it.
  EXPECT_EQ(ep1->aiutini.front().soluzioni, ep1->videoBase);
  EXPECT_EQ(ep1->aiutini[1].soluzioni, ep1->videoBase + "?t=18");
  const auto& cane = ep1->aiutini[9];
  // Confirms which topic index 9 holds, so a shifted table shows up as a wrong id and not just as
  // puzzling question fields.
  EXPECT_EQ(cane.id, "cane");
  EXPECT_EQ(cane.domande[1].showAfter, "cenato");
  EXPECT_EQ(cane.domande[1].doneBy, "gabbianiScoglieraGone");
  EXPECT_EQ(ep1->aiutini.back().soluzioni, ep1->videoBase + "?t=511");
}

TEST(EpisodeRegistry, PlaceholdersAndUnknownIds) {
  vgtest::TestGame tg;
  auto& reg = tg.game.episodes;
  EXPECT_EQ(reg.ids(), (std::vector<std::string>{"ep1", "ep2", "ep3", "ep4", "ep5", "ep6", "ep7"}));
  // Indexed by n - 2, so ep2 reads entry 0 and ep7 reads entry 5.
  const char* intros[] = {"2_quillon.intro", "3_tessmora.intro", "4_ostrel.intro",
                          "5_panthis.intro", "6_korvel.intro",   "6_lumbrae.intro"};
  for (int n = 2; n <= 7; ++n) {
    auto t = reg.load(vg::EpisodeRegistry::episodeId(n));
    ASSERT_TRUE(t) << n;
    // A placeholder holds its intro as the only scene. Its prefix is empty and its has... flags
    // are off, so callers can tell that there is no audio, item or language data to use.
    EXPECT_EQ(t->scenes, std::vector<std::string>{intros[n - 2]});
    EXPECT_TRUE(t->prefix.empty());
    EXPECT_FALSE(t->hasAudio || t->hasItems || t->hasLangs);
    EXPECT_FALSE(t->specialItems);
  }
  // ep6 and ep7 both have scenes starting with "6_", so an episode number cannot be derived from a
  // scene id.
  EXPECT_TRUE(vg::startsWith(reg.load("ep7")->scenes[0], "6_"));
  // Ids must match exactly, including case. Path-like and module-like spellings are refused too,
  // with null and not with an exception.
  for (const char* bad : {"ep8", "ep0", "", "../ep1", "lib.src.navigator.ep1", "EP1"})
    EXPECT_EQ(reg.load(bad), nullptr) << bad;
  // Compares pointers, not contents: a second load must hand out the very same table.
  EXPECT_EQ(reg.load("ep1"), reg.load("ep1")) << "built once, shared read-only";
}

}  // namespace

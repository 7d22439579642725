// A test-only room for the adventure runtime: Redoz at the left, a barrel that is described and
// takes the key, the innkeeper with a three-line chain and a choice list that comes back, played
// through the developer start-up and the scripted driver in-process. Every hotspot row that takes
// items, and the barrel when it refuses one, logs the use in `itemUses`.
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/script.hpp"
#include "game/runtime/obj_ext.hpp"
#include "game/runtime/personaggi.hpp"
#include "support/room_game.hpp"
#include "support/script_lines.hpp"
#include "support/test_game.hpp"

namespace vgtest {

// Text ids of the fixture (stand-in entries of the master table).
enum AdventureLine : int {
  kBarrelDescr = 99100,  // Redoz
  kChainFirst = 99101,   // Redoz, Oste, Redoz
  kChainLast = 99103,
  kAskShip = 99104,  // choice rows
  kAskRum = 99105,
  kSayBye = 99106,      // the exiting row
  kShipAnswer = 99107,  // Oste
  kRumAnswer = 99108,   // Oste
  kByeAnswer = 99109,   // Redoz
  kWrongUse = 99110,    // Redoz
  kGhostLine = 99111,   // FantasmaMarinaio
  kParamLine = 99112,   // Redoz, "#99112 {1}"
};

struct AdventureRoom {
  static constexpr const char* kRoom = "1_tarnholm.test.adventure";
  std::unique_ptr<TestGame> tg;
  std::ostringstream out;
  std::unique_ptr<eng::ScriptDriver> driver;
  std::vector<std::string> itemUses;  // "key@hotspot"
  std::vector<int> endedWith;         // what the choice list reported
  int chainDone = 0;

  using Extra = std::function<void(vg::RoomDecl&, vg::Room&)>;
  // extra: more of the room's fill.
  explicit AdventureRoom(Extra extra = {}) {
    vg::GameOptions o;
    o.dev = true;
    o.room = kRoom;
    tg = std::make_unique<TestGame>(o);
    auto& g = tg->game;
    g.rooms.add(vg::RoomRegistry::modulePath(kRoom),
                [this, extra](vg::RoomDecl& d, vg::Room& r) { fill(d, r, extra); });
    g.start();
    driver = std::make_unique<eng::ScriptDriver>(
        tg->engine, [this] { return tg->game.state(); }, out);
    run({"wait-until input true 5000"});
  }

  void fill(vg::RoomDecl& d, vg::Room& r, const Extra& extra) {
    using namespace vg::rows;
    const float cx = 200;
    d.cameraSettings = stillCamera(800);
    d.squad = std::vector<std::string>{vg::kRedoz};
    d.squadY = 180;
    vg::CharacterPlacement oste;
    oste.id = "Oste";
    oste.fileName = "chrOste.png";
    oste.x = cx + 150;
    oste.y = 180;
    oste.isNPC = true;
    d.charactersDef = std::vector<vg::CharacterPlacement>{oste};
    vg::Room* rp = &r;
    vg::OnView barrel;
    barrel.descr = kBarrelDescr;
    barrel.itemToUse = "chiave";
    barrel.onItemUsed = [](const std::string&) {};
    d.objs.push_back(invisibleItem(40).at(cx - 100, 180).grp(1).id("botte").onView(barrel));
    vg::OnView talk;
    talk.action = [this, rp] {
      rp->updateConversation(
          kChainFirst, kChainLast,
          [this, rp] {
            ++chainDone;
            eng::Json rows =
                eng::Json::array({{{"labelId", kAskShip}, {"from", kShipAnswer}},
                                  {{"labelId", kAskRum}, {"from", kRumAnswer}},
                                  {{"labelId", kSayBye}, {"from", kByeAnswer}, {"isExiter", true}}});
            rp->showConversation(rows, [this](int id) { endedWith.push_back(id); });
          },
          eng::Json(), "");
    };
    d.objs.push_back(invisibleItem(40).at(cx + 150, 180).grp(1).id("oste").onView(talk));
    d.onSceneReady = [this, rp, cx] {
      if (rp->currentCharacter) rp->currentCharacter->x = cx - 250;
      if (auto* e = vg::objExt(rp->obj("botte")))
        e->onWrongItem = [this](const std::string& key) { itemUses.push_back(key + "@botte"); };
    };
    if (extra) extra(d, r);
    for (auto& row : d.objs) {
      if (!row.onView || (row.onView->itemToUse.empty() && row.onView->itemsToUse.empty())) continue;
      row.onView->onItemUsed = [this, own = row.onView->onItemUsed, id = row.id](const std::string& key) {
        itemUses.push_back(key + "@" + id);
        if (own) own(key);
      };
    }
  }

  vg::Game& game() { return tg->game; }
  eng::Engine& engine() { return tg->engine; }
  vg::Room& room() { return *tg->game.baseSceneHelper.room(); }
  vg::Character& redoz() { return *vg::character(room().currentCharacter); }
  eng::ObjPtr obj(const std::string& id) { return room().obj(id); }

  // Runs script lines (each must succeed), then returns the state.
  eng::Json run(std::initializer_list<std::string> lines) { return runScriptLines(*driver, out, lines); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) tg->engine.frame();
  }
  // Puts Redoz on an object and lets the scene step see it.
  void standAt(const std::string& id) {
    room().currentCharacter->x = obj(id)->x;
    frames(1);
  }
  // Speaks and waits until the line may be skipped, then skips it.
  void skipLine() { run({"wait 1000", "press space 50"}); }
  // Gives the item when it is not held, opens the inventory and selects it.
  vg::InventoryItem& selectItem(const std::string& key) {
    auto& inv = game().inventory;
    if (!inv.isInInventory(key).value_or(false)) {
      EXPECT_TRUE(giveItem(game(), key)) << key;
    }
    if (!inv.isShowed) inv.show();
    auto* item = inv.item(key);
    EXPECT_NE(item, nullptr) << key;
    inv.select(item->idx);
    return *item;
  }
};

}  // namespace vgtest

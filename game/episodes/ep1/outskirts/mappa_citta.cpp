// The town map: six areas of the town to pick with keys or a touch; the choice fades out to the
// area's first room.
#include <array>

#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sound_mng.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/game.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/navigator.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace {

struct MapArea {
  const char* marker;
  const char* key;
  int label;
  const char* arrival;
  float dx, dy;
};

// In set-up order, which is also the key grid read row by row (west | east).
constexpr std::array<MapArea, 6> kAreas = {{
    {"b1", "bosco", 8111, "citta.relittoDentro", -80, -40},
    {"b6", "villaggioNord", 8116, "citta.viaVecchia", 80, -55},
    {"b2", "faro", 8112, "citta.spiaggia2", -35, 0},
    {"b5", "locanda", 8115, "citta.locandaFuori", 50, 25},
    {"b3", "porto", 8113, "citta.porto", -55, 45},
    {"b4", "villaggioSud", 8114, "citta.viaPalazzi", 25, 85},
}};

constexpr int kPrompt = 8110;
constexpr double kPromptMs = 2000;
constexpr double kChoiceFadeMs = 1000;

struct MappaCittaState {
  std::shared_ptr<Selettore> selector;
  std::array<eng::ObjPtr, kAreas.size()> labels;
  std::array<eng::ObjPtr, kAreas.size()> touches;
};

SmartSprite* marker(Room& room, const MapArea& a) {
  auto o = room.obj(a.marker);
  return o ? o->as<SmartSprite>() : nullptr;
}

void chooseArea(Room& room, const MapArea& a) {
  auto& s = room.state<MappaCittaState>();
  if (s.selector) s.selector->tastieraDisabled = true;
  if (auto* m = marker(room, a)) m->playSeq(std::string(a.key) + "On");
  const auto idx = room.navigator().getIdx(a.arrival);
  auto limitR = room.obj("limitR");
  if (!idx || !limitR) throw std::runtime_error(std::string("town map: no room to go to for ") + a.arrival);
  room.baseSceneHelper().setChangeSceneToIdx(limitR, *idx, true);
  room.fadeOutToNext(kChoiceFadeMs);
}

void buildChoiceScreen(Room& room) {
  auto& g = room.game;
  for (const char* step : {"passiNPC", "passi", "passi2"})
    if (auto* e = g.soundMng.effect(step)) e->forceFree();
  auto& s = room.state<MappaCittaState>();
  auto layer = room.getGrp(1);
  std::vector<eng::ObjPtr> list;
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    const MapArea& a = kAreas[i];
    auto* m = marker(room, a);
    if (!m) throw std::runtime_error(std::string("town map: marker missing: ") + a.marker);
    m->playSeq(a.key);
    m->vars["nome"] = a.key;
    auto choose = [&room, &a](const Json&) { chooseArea(room, a); };
    auto label = g.uiKit.createResizedLabel(layer.get(), g.txtMng.getStory(a.label), m->x, m->y - 5, "center",
                                            12, choose);
    auto touch = g.imgLoader.createNewRect(m->x, m->y - 23, 80, 40, layer.get());
    touch->isVisible = false;
    touch->isHitTestable = true;
    g.uiKit.createButton(touch, choose, true);
    std::weak_ptr<SmartSprite> wm = std::static_pointer_cast<SmartSprite>(m->shared_from_this());
    const std::string plain = a.key, lit = std::string(a.key) + "On";
    setHook(*label, "onUnselected", [wm, plain] {
      if (auto mm = wm.lock()) mm->playSeq(plain);
    });
    m->methods["turnOn"] = [wm, lit](eng::MethodCall&) -> Json {
      if (auto mm = wm.lock()) mm->playSeq(lit);
      return nullptr;
    };
    s.labels[i] = label;
    s.touches[i] = touch;
    list.push_back(label);
  }
  s.touches[4]->xScale = s.touches[4]->yScale = 0.7f;  // the harbour
  s.touches[5]->xScale = 1.7f;                         // the south village
  s.selector = creaSelettoreTastiera(g, list, true, true);
  s.selector->quadNav = true;
  s.selector->columnsNum = 2;
  s.selector->onSelected = [&room](const eng::ObjPtr& label) {
    auto& st = room.state<MappaCittaState>();
    for (std::size_t i = 0; i < kAreas.size(); ++i)
      if (st.labels[i] == label)
        if (auto* m = marker(room, kAreas[i])) m->call("turnOn");
  };
  g.util.onKeyForCurrentMenu = s.selector->keyHandler();
  room.updateConversation(kPrompt);
  g.util.makeTimer(kPromptMs, [&room] {
    if (!room.tornDown) room.conversationBoard().hide();
  });
  room.keepCinematic();
}

}  // namespace

void fillMappaCitta(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  const auto& m = room.game.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  d.squadY = cy + 70;
  d.cameraSettings = steadyCamera(500, 1, {0.1f, 1, 0});
  d.objs = {img("lib/img/scenes/tarnholm/mappa/bg1.png").at(cx, cy).grp(1).id("bg1")};
  for (const auto& a : kAreas)
    d.objs.push_back(sprite("mappaLuoghi.png", a.key).at(cx + a.dx, cy + a.dy).grp(1).id(a.marker));
  d.objs.push_back(img("lib/img/oggetti/buio.png").at(cx, cy).grp(3).id("buio").alpha(0.5f).xScale(1.2f));
  d.onSceneReady = [&room] { buildChoiceScreen(room); };
  // An area this build has no room for: the map takes its keys back.
  d.onChangeRefused = [&room] {
    if (auto& sel = room.state<MappaCittaState>().selector) sel->tastieraDisabled = false;
    room.keepCinematic();
  };
}

}  // namespace vg::ep1

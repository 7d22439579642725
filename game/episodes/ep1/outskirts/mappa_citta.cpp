// The town map: six areas of the town to pick with keys or a touch; the choice fades out to the
// area's first room.
#include <array>

#include "engine/display/display.hpp"
#include "game/episodes/ep1/episode.hpp"
#include "game/episodes/ep1/outskirts/outskirts_rooms.hpp"
#include "game/episodes/ep1/outskirts/steady_camera.hpp"
#include "game/episodes/ep1/story.hpp"
#include "game/foundation/img_loader.hpp"
#include "game/foundation/selettore.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/foundation/ui_kit.hpp"
#include "game/foundation/util.hpp"
#include "game/runtime/base_scene_helper.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/conversation_board.hpp"
#include "game/runtime/room.hpp"

namespace vg::ep1 {

namespace mappa_citta {

// One area of the map. The key names the marker's plain sequence, and the key with "On" its lit
// one; dx and dy are offsets from the screen centre.
struct MapArea {
  const char* marker;
  const char* key;
  int label;
  SceneId arrival;
  float dx, dy;
};

// In set-up order, which is also the key grid read row by row (west | east).
constexpr std::array<MapArea, 6> kAreas = {{
    {"b1", "bosco", 8111, kSceneRelittoDentro, -80, -40},
    {"b6", "villaggioNord", 8116, kSceneViaVecchia, 80, -55},
    {"b2", "faro", 8112, kSceneSpiaggia2, -35, 0},
    {"b5", "locanda", 8115, kSceneLocandaFuori, 50, 25},
    {"b3", "porto", 8113, kScenePorto, -55, 45},
    {"b4", "villaggioSud", 8114, kSceneViaPalazzi, 25, 85},
}};

constexpr int kPrompt = 8110;
constexpr double kPromptMs = 2000;
constexpr double kChoiceFadeMs = 1000;

// Labels and touches keep the order of kAreas, so one index finds an area's label, touch and
// marker.
struct MappaCittaState {
  std::shared_ptr<Selettore> selector;
  std::array<eng::ObjPtr, kAreas.size()> labels;
  std::array<eng::ObjPtr, kAreas.size()> touches;
};

// Gives null if the hotspot is not a SmartSprite, which callers must check.
SmartSprite* marker(Room& room, const MapArea& a) { return room.hotspot(a.marker)->as<SmartSprite>(); }

// Both the label and the touch area end here. The keys are turned off first so that a second press
// cannot change the choice during the fade; onChangeRefused turns them on again.
void chooseArea(Room& room, const MapArea& a) {
  auto& s = room.state<MappaCittaState>();
  if (s.selector) s.selector->tastieraDisabled = true;
  if (auto* m = marker(room, a)) m->playSeq(std::string(a.key) + "On");
  // Closed: the fade leaves by it, the player never walks there.
  room.exit(Edge::Right).to(a.arrival).closed();
  room.fadeOutToNext(kChoiceFadeMs);
}

void buildChoiceScreen(Room& room) {
  for (const SoundId& step : {kSndPassiNPC, kSndPassi, kSndPassi2}) room.stop(step);
  auto& s = room.state<MappaCittaState>();
  auto layer = room.getGrp(1);
  std::vector<eng::ObjPtr> list;
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    const MapArea& a = kAreas[i];
    auto* m = marker(room, a);
    // A missing marker stops the set-up, because the fixed indexes below rely on every area being
    // filled.
    if (!m) throw std::runtime_error(std::string("town map: marker missing: ") + a.marker);
    m->playSeq(a.key);
    m->vars["nome"] = a.key;
    // Holding the area by reference is fine here: kAreas is static and outlives the callbacks.
    auto choose = [&room, &a](const Json&) { chooseArea(room, a); };
    auto label = room.uiKit().createResizedLabel(layer.get(), room.txtMng().getStory(a.label), m->x, m->y - 5,
                                                 "center", 12, choose);
    auto touch = room.imgLoader().createNewRect(m->x, m->y - 23, 80, 40, layer.get());
    // Not drawn, but still hit-testable, so it catches touches around the small marker.
    touch->isVisible = false;
    touch->isHitTestable = true;
    room.uiKit().createButton(touch, choose, true);
    // The marker stores turnOn itself, so a shared pointer in that closure would make it own
    // itself and never be freed.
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
  // These indexes follow the order of kAreas. The 80 by 40 area becomes 56 by 28 for the harbour
  // and 136 by 40 for the south village.
  s.touches[4]->xScale = s.touches[4]->yScale = 0.7f;  // the harbour
  s.touches[5]->xScale = 1.7f;                         // the south village
  s.selector = room.keySelector(list, true, true);
  // Two columns turn the flat list into rows 0|1, 2|3 and 4|5, matching west and east on the map.
  s.selector->quadNav = true;
  s.selector->columnsNum = 2;
  // Finds the area by comparing label pointers and lights its marker; the label's onUnselected
  // hook puts the plain sequence back.
  s.selector->onSelected = [&room](const eng::ObjPtr& label) {
    auto& st = room.state<MappaCittaState>();
    for (std::size_t i = 0; i < kAreas.size(); ++i)
      if (st.labels[i] == label)
        if (auto* m = marker(room, kAreas[i])) m->call("turnOn");
  };
  room.util().onKeyForCurrentMenu = s.selector->keyHandler();
  room.updateConversation(kPrompt);
  // Only the prompt goes after two seconds; the choice itself has no time limit here.
  room.after(kPromptMs, [&room] { room.conversationBoard().hide(); });
  room.keepCinematic();
}

}  // namespace mappa_citta

void fillMappaCitta(RoomDecl& d, Room& room) {
  using namespace vg::rows;
  using namespace mappa_citta;
  const auto& m = room.frame();
  const float cx = m.centerX(), cy = m.centerY();
  d.squadY = cy + 70;
  d.cameraSettings = steadyCamera(500, 1, {0.1f, 1, 0});
  d.objs = {img("lib/img/scenes/tarnholm/mappa/bg1.png").at(cx, cy).grp(1).id("bg1")};
  // The marker id set here is what marker() looks up, and the key is its first sequence.
  for (const auto& a : kAreas)
    d.objs.push_back(sprite("mappaLuoghi.png", a.key).at(cx + a.dx, cy + a.dy).grp(1).id(a.marker));
  d.objs.push_back(img("lib/img/oggetti/buio.png").at(cx, cy).grp(3).id("buio").alpha(0.5f).xScale(1.2f));
  d.onSceneReady = [&room] { buildChoiceScreen(room); };
  // An area this build has no room for: the map takes its keys back.
  d.onChangeRefused = [&room] {
    // The selector exists only after buildChoiceScreen, hence the check.
    if (auto& sel = room.state<MappaCittaState>().selector) sel->tastieraDisabled = false;
    room.keepCinematic();
  };
}

}  // namespace vg::ep1

#include "game/runtime/adventure_wiring.hpp"

#include "game/game.hpp"

namespace vg {

namespace {

// Builds the room's dialogue modules and puts the line, acting and choice operations on it.
void wireDialogue(Game& g, Room& r) {
  g.conversationBoard.init();
  g.conversationHistory.init();
  g.lineDriver.reset();
  g.acting.reset();
  r.conversationBoard = g.conversationBoard.grp;
  r.updateConversation = [gg = &g](int from, int to, Hook cb, Json params, const std::string& talker) {
    std::optional<long long> last;
    if (to > from) last = to;
    gg->lineDriver.updateConversation(from, last, std::move(cb), params, talker);
  };
  Room* rp = &r;
  r.viewItem = [gg = &g, rp] { gg->acting.viewItem(*rp); };
  r.performOnViewAction = [gg = &g, rp] { gg->acting.performOnViewAction(*rp); };
  auto& history = g.conversationHistory;
  history.onShowing = [gg = &g] {
    gg->walker.pause();
    gg->camera.pause();
  };
  history.onHiding = [gg = &g] {
    gg->walker.resume();
    gg->camera.resume();
  };
  g.conversationChoiceMng.onChoiceSelected = [gg = &g](std::optional<int> from, std::optional<int> to,
                                                       std::function<void()> done) {
    if (!from) {
      done();
      return;
    }
    std::optional<long long> last;
    if (to) last = *to;
    gg->lineDriver.updateConversation(*from, last, std::move(done));
  };
}

// The act, settings and history buttons, and the tap that skips a line.
void wireButtons(Game& g, Room& r) {
  auto& joy = g.joystick;
  Room* rp = &r;
  auto input = [gg = &g] {
    auto* s = gg->baseScene.current();
    return s && s->roomInput;
  };
  if (auto* b = joy.button(1)) b->cbAction = [gg = &g, rp] { gg->acting.actionEntry(*rp); };
  if (auto* b = joy.button(3))
    b->cbAction = [gg = &g, rp, input] {
      if (input()) gg->roomPause.open(*rp);
    };
  if (auto* b = joy.button(5))
    b->cbAction = [gg = &g, input] {
      if (!input()) return;
      if (auto* inv = gg->seams.inventory) inv->hide();
      gg->conversationHistory.showHide();
    };
  joy.onScreenTouched = [gg = &g] {
    if (gg->conversationBoard.skippable) gg->conversationBoard.executeCallback();
  };
}

void wireCinematics(Game& g, Room& r) {
  auto* c = &g.cinematic;
  r.isInCinematic = [c] { return c->isInCinematic(); };
  r.startCinematic = [c] { c->startCinematic(); };
  r.startCinematicAndPause = [c] { c->startCinematicAndPause(); };
  r.keepCinematic = [c] { c->keepCinematic(); };
  r.endCinematic = [c] { c->endCinematic(); };
  r.endCinematicAndResume = [c] { c->endCinematicAndResume(); };
  r.endCinematicReal = [c] { c->endCinematicReal(); };
  r.startCinematicAuto = [c] { c->startCinematicAuto(); };
  r.endCinematicAuto = [c] { c->endCinematicAuto(); };
}

void freeAdventure(Game& g) {
  g.conversationChoiceMng.hide();
  g.conversationBoard.free();
  g.conversationHistory.free();
  g.lineDriver.reset();
  g.sceneStep.end();
  g.cinematic.end();
  g.roomPause.stopListening();
  g.joystick.onScreenTouched = nullptr;
}

}  // namespace

AdventureWiring::AdventureWiring(Game& game) : game_(game) {
  Game* g = &game_;
  auto& slots = game_.baseScene.slots;
  slots.startDialogue = [g](Room& r) { wireDialogue(*g, r); };
  slots.wireButtons = [g](Room& r) { wireButtons(*g, r); };
  slots.letterbox = [g](Room& r) {
    if (r.mainFrame) g->cinematic.begin(*r.mainFrame, r.isPuzzle);
  };
  slots.choices = [g](Room& r) {
    Room* rp = &r;
    r.showConversation = [g, rp](Json choices, std::function<void(int)> cb) {
      g->camera.zoomOut();
      if (rp->mainFrame)
        g->conversationChoiceMng.show(*rp->mainFrame, choicesFromJson(choices), std::move(cb));
    };
  };
  slots.cinematicOps = [g](Room& r) { wireCinematics(*g, r); };
  slots.roomKeys = [g](Room& r) {
    Room* rp = &r;
    r.key_enter = [g, rp] { g->roomKeys.keyEnter(*rp); };
    r.key_space = [g] { g->roomKeys.keySpace(); };
    g->baseSceneHelper.onPressingKey = [g, rp](const HeldKeys&) { g->roomKeys.onPressingKey(*rp); };
  };
  slots.hotspotIndicator = [g, prev = slots.hotspotIndicator](Room& r) {
    doIfFunction(prev, r);
    g->sceneStep.begin(r);
  };
  slots.sceneStep = [g](Room& r) { g->sceneStep.step(r); };
  slots.inputDeviceListener = [g](Room& r) { g->roomPause.listenToDevices(r); };
  slots.removeInputDeviceListener = [g](Room&) { g->roomPause.stopListening(); };
  slots.freeRoomServices = [g, prev = slots.freeRoomServices](Room& r) {
    doIfFunction(prev, r);
    freeAdventure(*g);
  };
  game_.baseSceneHelper.slots.hideSettingsPanel = [g] {
    if (auto* p = g->seams.settings; p && p->isShowed()) p->hide();
  };
}

}  // namespace vg

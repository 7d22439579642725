#include "game/runtime/adventure_wiring.hpp"

#include "game/game.hpp"

namespace vg {

AdventureWiring::AdventureWiring(Game& game) : game_(game) {}

void AdventureWiring::startServices(Room& r) {
  Game* g = &game_;
  game_.conversationBoard.init();
  game_.conversationHistory.init();
  game_.lineDriver.reset();
  game_.acting.reset();
  auto& history = game_.conversationHistory;
  history.onShowing = [g] {
    g->walker.pause();
    g->camera.pause();
  };
  history.onHiding = [g] {
    g->walker.resume();
    g->camera.resume();
  };
  game_.conversationChoiceMng.onChoiceSelected = [g](std::optional<int> from, std::optional<int> to,
                                                     std::function<void()> done) {
    if (!from) {
      done();
      return;
    }
    std::optional<long long> last;
    if (to) last = *to;
    g->lineDriver.updateConversation(*from, last, std::move(done));
  };

  // The act, settings and history buttons, and the tap that skips a line.
  auto& joy = game_.joystick;
  Room* rp = &r;
  auto input = [g] {
    auto* s = g->baseScene.current();
    return s && s->roomInput;
  };
  if (auto* b = joy.button(1)) b->cbAction = [g, rp] { g->acting.actionEntry(*rp); };
  if (auto* b = joy.button(3))
    b->cbAction = [g, rp, input] {
      if (input()) g->roomPause.open(*rp);
    };
  if (auto* b = joy.button(5))
    b->cbAction = [g, input] {
      if (!input()) return;
      if (auto* inv = g->seams.inventory) inv->hide();
      g->conversationHistory.showHide();
    };
  joy.onScreenTouched = [g] {
    if (g->conversationBoard.skippable) g->conversationBoard.executeCallback();
  };

  if (r.mainFrame) game_.cinematic.begin(*r.mainFrame, r.decl.isPuzzle);
  game_.baseSceneHelper.onPressingKey = [g, rp](const HeldKeys&) { g->roomKeys.onPressingKey(*rp); };
  game_.sceneStep.begin(r);  // the indicator exists before the entrance
}

void AdventureWiring::startSceneStep(Room& r) {
  Game* g = &game_;
  Room* rp = &r;
  r.onFrameT.push_back([g, rp] {
    if (auto* s = g->baseScene.current(); s && !s->changeFlag && !rp->tornDown) g->sceneStep.step(*rp);
  });
  game_.roomPause.listenToDevices(r);
}

void AdventureWiring::closeSettingsPanel() {
  if (auto* p = game_.seams.settings; p && p->isShowed()) p->hide();
}

void AdventureWiring::freeServices() {
  game_.roomPause.stopListening();
  game_.conversationChoiceMng.hide();
  game_.conversationBoard.free();
  game_.conversationHistory.free();
  game_.lineDriver.reset();
  game_.sceneStep.end();
  game_.cinematic.end();
  game_.joystick.onScreenTouched = nullptr;
}

}  // namespace vg

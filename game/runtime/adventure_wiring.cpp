/*
 * Connects the adventure services to the life of a room through callbacks and ordered start and
 * stop calls. plugPanels fills the seams once; startLines, startServices and startSceneStep then
 * run in that order for each room. On the way out closePanels comes before freeServices, because a
 * panel's close hook still needs the room.
 */
#include "game/runtime/adventure_wiring.hpp"

#include "game/runtime/context.hpp"

namespace vg {

AdventureWiring::AdventureWiring(Runtime& game) : game_(game) {}

void AdventureWiring::plugPanels() {
  auto& s = game_.roomServices.seams;
  Runtime* g = &game_;
  s.showOverlay = [g](const std::string& name, eng::Group& layer) -> eng::ObjPtr {
    return g->tutorial.show(name, layer);
  };
  s.hideOverlay = [g](const eng::ObjPtr& overlay, double delayMs) {
    g->tutorial.nascondi(std::dynamic_pointer_cast<eng::Group>(overlay), delayMs);
  };
  s.showHints = [g] { g->aiutini.show(); };
  s.openWalkthrough = [g] { g->aiutini.showYT(); };
}

void AdventureWiring::startLines() {
  game_.conversationBoard.init();
  game_.conversationHistory.init();
  game_.lineDriver.reset();
  game_.acting.reset();
}

void AdventureWiring::startServices(Room& r) {
  Runtime* g = &game_;
  game_.conversationChoiceMng.onChoiceSelected = [g](std::optional<int> from, std::optional<int> to,
                                                     std::function<void()> done) {
    // Without a first line there is nothing to say, so the choice is finished at once; otherwise
    // the line driver receives the callback.
    if (!from) {
      done();
      return;
    }
    std::optional<long long> last;
    if (to) last = *to;
    g->lineDriver.updateConversation(*from, last, std::move(done));
  };

  Room* rp = &r;
  if (r.mainFrame) game_.cinematic.begin(*r.mainFrame, r.decl.isPuzzle);
  // The raw room pointer is good only while the room lives; BaseSceneHelper::destroy clears this
  // handler.
  game_.baseSceneHelper.onPressingKey = [g, rp](const HeldKeys&) { g->roomKeys.onPressingKey(*rp); };
  game_.sceneStep.begin(r);  // the indicator exists before the entrance
}

void AdventureWiring::startSceneStep(Room& r) {
  Runtime* g = &game_;
  Room* rp = &r;
  r.onFrameT.push_back([g, rp] {
    // Tested each frame, so stepping stops as soon as a scene change is flagged or teardown
    // begins, even if the entry is still in the list.
    if (auto* s = g->baseScene.current(); s && !s->changeFlag && !rp->tornDown) g->sceneStep.step(*rp);
  });
  game_.roomPause.listenToDevices(r);
}

void AdventureWiring::closePanels() {
  // hide() calls the panel's onClose, so this has to run before the key handler and the timers are
  // cleared.
  if (auto* p = game_.seams.settings; p && p->isShowed()) p->hide();
  game_.aiutini.reset();
  game_.tutorial.reset();
  game_.plotTwister.reset();
}

void AdventureWiring::freeServices() {
  game_.roomPause.stopListening();
  game_.conversationChoiceMng.hide();
  game_.conversationBoard.free();
  game_.conversationHistory.free();
  game_.lineDriver.reset();
  game_.sceneStep.end();
  game_.cinematic.end();
}

}  // namespace vg

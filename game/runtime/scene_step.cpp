/*
 * Picks the hotspot for the controlled character on each step and lets that one choice drive the
 * exit bar, the indicator and the eyes. step runs the ghost voice first, then the search and its
 * blocking test, the eyes, the walk bounds and the footsteps, and last the eyes of the other
 * characters. Hooks and exit actions can end the scene midway, so step looks at changeFlag and
 * tornDown again before it goes on. begin and end bracket a room and reset the voice state that
 * ghostVoice keeps between frames.
 */
#include "game/runtime/scene_step.hpp"

#include <cmath>

#include "game/runtime/context.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

namespace {

// An empty list filters nothing. With no controlled character hideFor cannot reject, but a filled
// showFor does: an object meant for certain characters stays out of reach when there is none.
bool sceneStepListAllows(const OnView& v, const eng::DisplayObject* controlled) {
  const ObjExt* e = objExt(controlled);
  const std::string id = e ? e->id : std::string();
  if (!v.hideFor.empty() && controlled && isContained(v.hideFor, id)) return false;
  if (!v.showFor.empty() && (!controlled || !isContained(v.showFor, id))) return false;
  return true;
}

// marginY defaults to half the object's height, kept on the object.
float sceneStepMarginY(eng::DisplayObject& o) {
  // The first call stores the default, so it reflects the height at that moment: 80 high gives 40.
  if (auto m = objNumber(o, "marginY")) return *m;
  const float m = o.height / 2;
  o.vars["marginY"] = m;
  return m;
}

}  // namespace

SceneStep::SceneStep(Runtime& game) : indicator(game), game_(game) {}

void SceneStep::begin(Room& room) {
  ghostFrames = 0;
  voiceFading_ = false;
  voiceFreeTimer_.reset();
  if (room.mainFrame)
    indicator.init(*room.mainFrame, game_.util.currentEpisode.empty() ? "ep1" : game_.util.currentEpisode);
}

void SceneStep::end() {
  indicator.free();
  voiceFading_ = false;
  voiceFreeTimer_.reset();
}

// Distances are not compared. A later match in room.oi replaces an earlier one of its kind, and an
// ordinary match beats a low-priority one even when that is nearer. A pushable match ends the
// search at once, so nothing after it can replace it.
eng::ObjPtr SceneStep::findHotspot(Room& room, const eng::DisplayObject& ref,
                                   const eng::DisplayObject* controlled) const {
  eng::ObjPtr ordinary, lowPty;
  const double rx = getAbsoluteX(ref);
  for (const auto& [id, o] : room.oi) {
    if (!o || o->isRemoved()) continue;
    auto* e = objExt(o);
    if (!e || !e->onView || e->isWalkLimit) continue;
    const OnView& v = *e->onView;
    if (v.picked || v.done || v.pause) continue;
    // Without a margin an object 100 wide is reached within 40 on either side of its x; exactly 40
    // is already out of reach.
    const double reach = v.margin ? *v.margin : o->width / 2.5;
    if (!(std::abs(rx - getAbsoluteX(*o)) < reach)) continue;
    if (objFlag(*o, "yEnabled") && !(std::abs(getAbsoluteY(ref) - getAbsoluteY(*o)) < sceneStepMarginY(*o)))
      continue;
    if (!sceneStepListAllows(v, controlled)) continue;
    (e->isLowPty ? lowPty : ordinary) = o;
    if (v.pushable) break;
  }
  return ordinary ? ordinary : lowPty;
}

// A pushable candidate is never blocked, not even by another pushable.
bool SceneStep::isPushBlocked(Room& room, const eng::DisplayObject& cand,
                              const eng::DisplayObject* controlled) const {
  const auto* ce = objExt(&cand);
  if (ce && ce->onView && ce->onView->pushable) return false;
  for (const auto& [id, o] : room.oi) {
    if (!o || o.get() == &cand || o->isRemoved()) continue;
    auto* e = objExt(o);
    if (!e || !e->onView || !e->onView->pushable) continue;
    const float marginY = sceneStepMarginY(*o);
    if (!sceneStepListAllows(*e->onView, controlled)) continue;
    if (objFlag(*o, "yEnabled") && !(std::abs(getAbsoluteY(cand) - getAbsoluteY(*o)) < marginY)) continue;
    // Half of both widths, at least 20: widths 60 and 40 give 50, widths 10 and 12 give 11 and so
    // 20. The candidate's own blockedMargin replaces the result, even below 20.
    double dist = std::max(20.0, cand.width / 2.0 + o->width / 2.0);
    if (auto bm = objNumber(cand, "blockedMargin")) dist = *bm;
    if (std::abs(getAbsoluteX(cand) - getAbsoluteX(*o)) < dist) return true;
  }
  return false;
}

void SceneStep::ghostVoice(Room& room) {
  auto& board = game_.conversationBoard;
  auto* voice = game_.soundMng.effect("voceFantasma");
  ++ghostFrames;
  if (room.isGhostSpeaking.value_or(false)) {
    board.spookyBalloon();
    // Every 100th frame the line shakes briefly. Its x and alpha are set back first, so the 5
    // units are measured from the centre and do not add up over the bursts.
    if (ghostFrames % 100 == 0 && board.line) {
      auto& tr = game_.engine.transitions;
      board.line->x = game_.engine.display.metrics.centerX();
      board.line->alpha = 1;
      eng::TweenParams p;
      p.time = 50;
      p.iterations = 5;
      p.easing = eng::Easing::ContinuousLoop;
      p.set("x", board.line->x + 5).set("alpha", 0.5f);
      tr.to(board.line, std::move(p));
    }
    if (!voice) return;
    if (voiceFading_) {
      // Speaking again before the voice was freed: keep it.
      game_.util.stopTimer(voiceFreeTimer_);
      voiceFreeTimer_.reset();
      voiceFading_ = false;
      voice->fadeIn(500, 1);
    } else if (!voice->isPlayed) {
      voice->play(1, -1);
      voice->fadeIn(500, 1);
    }
    return;
  }
  // voiceFading_ lets the fade start once, not on each silent frame. The voice is freed at 510 ms,
  // just after the 500 ms fade, and looked up again then instead of keeping a pointer across the
  // wait.
  if (voice && voice->isPlayed && !voiceFading_) {
    voiceFading_ = true;
    voice->fadeOut(500);
    Runtime* g = &game_;
    voiceFreeTimer_ = game_.util.makeTimer(510, [this, g] {
      voiceFading_ = false;
      voiceFreeTimer_.reset();
      if (auto* v = g->soundMng.effect("voceFantasma")) v->forceFree();
    });
  }
  board.normalBalloon();
}

// The flag is cleared once the bound is set, so moving the object later does not move the bound. A
// maximum at x 900 with width 100 gives maxX 880; a minimum at x 100 with the same width gives
// minX 120.
void SceneStep::walkBounds(Room& room) {
  auto* layer = game_.baseSceneHelper.getCharactersGrp().get();
  if (!layer) return;
  for (const auto& [id, o] : room.oi) {
    auto* e = objExt(o);
    if (!e) continue;
    if (e->limitForWalkerMax) {
      layer->maxX = o->x - o->width / 5;
      e->limitForWalkerMax = false;
    }
    if (e->limitForWalkerMin) {
      layer->minX = o->x + o->width / 5;
      e->limitForWalkerMin = false;
    }
  }
}

// play is called just when the loop is not running yet, otherwise each frame would start it anew.
// Turning counts as walking, so the steps do not cut out while the character turns.
void SceneStep::footsteps(Room& room, const eng::DisplayObject& ch) {
  auto loop = [this](const char* name, bool on, float volume) {
    auto* e = game_.soundMng.effect(name);
    if (!e) return;
    if (on) {
      if (!e->isPlayed) e->play(volume, -1);
      e->setVolume(volume);
    } else if (e->isPlayed) {
      e->forceFree();
    }
  };
  const auto* c = character(&ch);
  const std::string seq = c ? c->currSeq() : std::string();
  loop("passi", seq == "walk" || seq == "turn", 0.5f);
  loop("passi2", seq == "run", 0.5f);
  bool anyWalks = false;
  for (const auto& [id, o] : room.characters)
    if (auto* oc = character(o); oc && oc->currSeq() == "walk") anyWalks = true;
  loop("passiNPC", anyWalks, 0.3f);
}

// step clears nearLimits but leaves nearLimit pointing at the last limit, so both are tested. The
// bar advances just while the character moves towards that limit, negative xScale facing limitL.
// True means the action ended the scene and step must stop.
bool SceneStep::autoExit(Room& room, const eng::DisplayObject& ch) {
  auto* c = character(&ch);
  if (!c) return false;
  auto limit = c->nearLimit.lock();
  auto* le = objExt(limit);
  if (!le || !le->onView || le->onView->done || !c->nearLimits || !c->isInMovement()) return false;
  const bool facing = (le->id == "limitL" && ch.xScale < 0) || (le->id == "limitR" && ch.xScale > 0);
  if (!facing || !indicator.updateAutoSceneChange()) return false;
  // One action per fill.
  indicator.resetBar();
  game_.acting.performOnViewAction(room);
  auto* scene = game_.baseScene.current();
  return !scene || scene->changeFlag || room.tornDown;
}

void SceneStep::step(Room& room) {
  auto* scene = game_.baseScene.current();
  auto& util = game_.util;
  auto& gp = game_.gameProgress;
  auto& camera = game_.camera;
  auto& board = game_.conversationBoard;
  if (!scene || scene->changeFlag) return;
  game_.cinematic.stepPendingEnd(board.isShowed);
  // A missing "specs" counts as 1. While it is 0 the calculator is asked for on each step, until
  // its callback saves 1.
  if (gp.settingNumber("specs", 1) == 0)
    util.startFrameRateCalculator([gpp = &gp](double) {
      gpp->settings["specs"] = 1;
      gpp->saveSettings();
    });
  auto& inv = game_.inventory;
  if (camera.zoom == 2 && (game_.joystick.isMoving() || inv.isShowed)) camera.zoomOut();
  ghostVoice(room);
  if (room.tornDown || scene->changeFlag) return;

  bool toShow = false;
  // Cleared on each step, so it stays null when nothing is in reach or when a line, a choice or a
  // pause closes interaction.
  room.viewingItem = nullptr;
  InventoryItem* noted = nullptr;
  const eng::ObjPtr ch = room.currentCharacter;
  if (auto* c = character(ch)) {
    c->nearLimits = false;
    for (const char* id : {"limitL", "limitR"}) {
      auto lim = room.obj(id);
      if (lim && std::abs(getAbsoluteX(*lim) - getAbsoluteX(*ch)) < 50) {
        c->nearLimits = true;
        c->nearLimit = lim;
        break;
      }
    }
    indicator.muovi(*ch);
    // The indicator lies outside the characters' layer, so it copies the layer's scale and
    // position to stay aligned with the character.
    if (auto* layer = ch->parent(); layer && indicator.grp) {
      indicator.grp->xScale = layer->xScale;
      indicator.grp->yScale = layer->yScale;
      indicator.grp->x = layer->x;
      indicator.grp->y = layer->y;
    }
    noted = inv.getSelectedItem();
    auto found = findHotspot(room, *ch, ch.get());
    const bool open = !game_.joystick.isPaused() && !board.isShowed &&
                      !game_.conversationChoiceMng.isShowed && !util.isPaused;
    if (found && open && !isPushBlocked(room, *found, ch.get())) {
      room.viewingItem = found;
      auto* e = objExt(found);
      if (e && e->onPassingBy) {
        // Called through a local copy, so the callable survives if the hook replaces itself or
        // removes its object.
        auto fn = e->onPassingBy;
        fn();
        if (room.tornDown || scene->changeFlag) return;
      }
      // This governs the indicator alone: with feedback hidden or the camera zoomed the object is
      // still viewingItem and can be acted on.
      toShow =
          !room.decl.hideFeedBack && !(e && e->hideFeedBack) && scene->hotspotFeedback && camera.zoom == 1;
      if (toShow && !camera.doingIntoScene && !game_.cinematic.manual) {
        indicator.show();
        if (autoExit(room, *ch)) return;
      }
    }
    // Eyes.
    if (!room.viewingItem) {
      if (c->watchingHotspots && !c->eyesBlocked) c->watchingHotspots = false;
    } else if (!c->eyesBlocked && !objExt(room.viewingItem)->noEyesMovement) {
      c->lookIt(*room.viewingItem);
      c->watchingHotspots = true;
    }
    if (c->watchingHotspots || board.isShowed || c->eyesBlocked) {
      c->guardaAttornoCount = 0;
    } else {
      c->guardaAttorno();
      c->guardaAvanti();
    }
    walkBounds(room);
    footsteps(room, *ch);
  }
  if (noted) inv.shake(*noted);
  if (!toShow) indicator.collapse();

  // Reach is measured from each other character, but the hideFor and showFor lists are still
  // tested against the controlled one.
  for (const auto& [id, o] : room.characters) {
    if (!o || o == ch) continue;
    auto* oc = character(o);
    if (!oc || oc->eyesBlocked) continue;
    if (auto seen = findHotspot(room, *o, ch.get())) {
      oc->lookIt(*seen);
      oc->watchingHotspots = true;
    } else if (oc->watchingHotspots) {
      oc->moveEyes(0, 0);
      oc->watchingHotspots = false;
    }
  }
}

}  // namespace vg

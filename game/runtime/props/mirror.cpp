/*
 * Raises and lowers the mirror through one remembered tween, so a new direction cancels the old
 * one. isVisible stays true until hidden runs at the end of lowering, and use reads it to choose
 * the direction.
 */
#include "game/runtime/props/mirror.hpp"

#include "game/runtime/context.hpp"

namespace vg {

std::shared_ptr<eng::Image> makeSpecchio(Runtime& game, float x, float y, eng::Group& group) {
  auto img = game.imgLoader.createNewImage("lib/img/scenes/tarnholm/specchio.png", x, y, &group);
  auto ext = std::make_shared<Specchio>();
  ext->game_ = &game;
  ext->self_ = img;
  ext->upY = y;
  ext->downY = y + Specchio::kDrop;
  img->ext = ext;
  ext->hidden();
  return img;
}

void Specchio::hidden() {
  auto o = self_.lock();
  if (!o) return;
  o->isVisible = false;
  o->y = downY;
  o->alpha = 0;
  hiding = false;
}

void Specchio::show() {
  auto o = self_.lock();
  if (!o || !game_) return;
  auto& tr = game_->engine.transitions;
  o->isVisible = true;
  tr.cancel(tween_);
  eng::TweenParams p;
  p.time = kMoveMs;
  p.set("y", upY).set("alpha", 1);
  tween_ = tr.to(o, std::move(p));
  hiding = false;
  if (onShowing) {
    // Runs a copy, so the callback may replace onShowing without destroying itself.
    auto fn = onShowing;
    fn();
  }
}

void Specchio::hide() {
  auto o = self_.lock();
  // Because of hiding, use has no effect during the 250 ms of lowering; a direct show can still
  // turn it back.
  if (!o || !game_ || hiding) return;
  hiding = true;
  auto& tr = game_->engine.transitions;
  tr.cancel(tween_);
  eng::TweenParams p;
  p.time = kMoveMs;
  p.set("y", downY).set("alpha", 0);
  eng::ObjWeak weak = o;
  p.onComplete = [weak] {
    if (auto m = weak.lock())
      if (auto* s = specchio(m)) s->hidden();
  };
  tween_ = tr.to(o, std::move(p));
}

void Specchio::use() {
  auto o = self_.lock();
  if (!o) return;
  if (o->isVisible)
    hide();
  else
    show();
}

}  // namespace vg

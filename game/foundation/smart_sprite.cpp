/*
 * Drives a stack of sprite children as one figure: a sequence is first selected on each child that
 * has it, then the children are played together. seqFinita ties the steps together: the end event
 * sets it, selecting a sequence clears it, and play refuses while it is set. The first layer
 * answers for the whole when the current sequence is asked for.
 */
#include "game/foundation/smart_sprite.hpp"

#include "game/foundation/util_color.hpp"

namespace vg {

eng::Sprite* SmartSprite::layer(std::string_view name) const {
  for (std::size_t i = 0; i < layers.size() && i < layerNames.size(); ++i)
    if (layerNames[i] == name) return layers[i].get();
  return nullptr;
}

// Shifts the children against the anchor so they keep their place in the box: with width 100,
// going from 0.5 to 0 gives dx = 50, and centerX() also goes from 0 to 50.
void SmartSprite::setAnchorX(float a) {
  const float dx = (anchorX - a) * width;
  for (const auto& c : children()) c->x += dx;
  anchorX = a;
}

void SmartSprite::setAnchorY(float a) {
  const float dy = (anchorY - a) * height;
  for (const auto& c : children()) c->y += dy;
  anchorY = a;
}

void SmartSprite::setSequence(const std::string& name) {
  seqFinita = false;
  const auto& ch = children();
  for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
    auto* s = (*it)->as<eng::Sprite>();
    if (s && s->hasSequence(name)) s->setSequence(name);
  }
}

void SmartSprite::pause() {
  for (const auto& c : children())
    if (auto* s = c->as<eng::Sprite>()) s->pause();
}

void SmartSprite::play() {
  if (seqFinita) return;
  for (const auto& c : children())
    if (auto* s = c->as<eng::Sprite>()) s->play();
}

std::string SmartSprite::currSeq() const {
  if (!layers.empty() && layers[0]) return layers[0]->sequence();
  for (const auto& c : children())
    if (auto* s = c->as<eng::Sprite>()) return s->sequence();
  return {};
}

void SmartSprite::playSeq(const std::string& name) {
  if (!name.empty() && name != currSeq()) playSeqForced(name);
}

void SmartSprite::playSeqForced(const std::string& name) {
  setSequence(name);
  play();
}

bool SmartSprite::hasSequence(const std::string& name) const {
  return !layers.empty() && layers[0] && layers[0]->hasSequence(name);
}

// Asking for the current sequence drops cb; for a missing one cb goes to the hook, and the old
// callBack stays in force.
void SmartSprite::runSequenceMethod(const std::string& name, std::function<void()> cb) {
  if (currSeq() == name) return;
  if (!hasSequence(name)) {
    if (onMissingSequence) onMissingSequence(name, std::move(cb));
    return;
  }
  callBack = std::move(cb);
  playSeq(name);
}

void SmartSprite::setFillColorGrp(float r, float g, float b, float a) {
  for (const auto& c : children())
    if (hasFillColor(*c)) c->fill = eng::Paint::solid({r, g, b, a});
}

// callBack is copied before it is called, because it may itself run a sequence method, which
// assigns callBack while the old function is still executing.
void SmartSprite::onLayerEvent(eng::SpritePhase phase) {
  if (phase != eng::SpritePhase::Ended) return;
  seqFinita = true;
  if (stopAllSprites && stopAllSprites()) return;
  // The callback stays: it runs again at every later end until a sequence method replaces it.
  if (auto cb = callBack) cb();
}

}  // namespace vg

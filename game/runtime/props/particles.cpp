/*
 * Places named particle effects in a layer or on a figure. The room props go through placedEffect,
 * with blood stopped at birth until something else starts it, while schizzi adds a frame step that
 * replays its splash as the figure moves.
 */
#include "game/runtime/props/particles.hpp"

#include <string>

#include "game/runtime/context.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/props/prop_kit.hpp"

namespace vg {

namespace particles_detail {

std::shared_ptr<eng::Emitter> placedEffect(Runtime& g, eng::Group& parent, const std::string& name, float x,
                                           float y, const Json& overrides = Json::array()) {
  auto e = g.effects.createEffect(&parent, name, overrides);
  e->x = x;
  e->y = y;
  return e;
}

// A row field as an effect override; a missing field drops the parameter (the emitter's default).
Json overrideFrom(const ObjDef& row, const char* field, const char* param) {
  // An absent field becomes a JSON null rather than 0, because 0 would count as a real setting.
  auto v = props::rowNumber(row, field);
  return {{"name", param}, {"value", v ? Json(*v) : Json()}};
}

eng::ObjPtr schizziPioggia(Runtime& g, float x, float y, eng::Group& layer, ObjDef& row) {
  return placedEffect(g, layer, "schizziPioggia", x, y,
                      Json::array({overrideFrom(row, "width", "sourcePositionVariancex"),
                                   overrideFrom(row, "max", "maxParticles")}));
}

eng::ObjPtr acquaLavello(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  return placedEffect(g, layer, "acquaLavello", x, y);
}

eng::ObjPtr scossa(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  return placedEffect(g, layer, "scossa", x, y);
}

eng::ObjPtr blood(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto e = placedEffect(g, layer, "blood", x, y);
  stopEffect(*e);
  return e;
}

bool isMoving(const std::string& seq) {
  // Names must match exactly; any other sequence, such as an idle one, gives no splashes.
  return seq == "walk" || seq == "run" || seq == "attack" || seq == "turn" || seq == "die";
}

}  // namespace particles_detail

void registerParticleProps(ObjectFactory& f, Runtime& g) {
  using namespace particles_detail;
  props::addProps(f, g,
                  {{"schizziPioggia", schizziPioggia},
                   {"acquaLavello", acquaLavello},
                   {"blood", blood},
                   {"scossa", scossa}});
}

std::shared_ptr<eng::Emitter> schizzi(Runtime& g, const std::shared_ptr<SmartSprite>& figure,
                                      FrameList& onFrameT) {
  auto e = particles_detail::placedEffect(g, *figure, "schizzi", 0, 10);
  // The counter also rises while the figure stands still, so after 30 idle frames the first moving
  // frame plays at once; later bursts are at least 30 frames apart. It sits in a shared_ptr so
  // that copies of the step count together.
  props::addFrameStep(
      onFrameT, figure,
      [weak = std::weak_ptr<eng::Emitter>(e), frames = std::make_shared<int>(0)](eng::DisplayObject& o) {
        *frames += 1;
        auto* fig = static_cast<SmartSprite*>(&o);
        auto fx = weak.lock();
        if (!fx || props::flag(*fig, "schizziOff") || !particles_detail::isMoving(fig->currSeq()) ||
            *frames < 30)
          return;
        *frames = 0;
        playEffect(*fx);
      });
  return e;
}

void insanguina(Runtime& g, eng::Group& figure) {
  // The stain is a child of the figure and moves with it; a second call adds a second one.
  g.imgLoader.createNewImage("lib/img/oggetti/chiazzaSangue.png", 0, 10, &figure);
}

}  // namespace vg

// Particle effects: an emitter built from a named parameter file ("lib/src/effects/<name>.json", in
// the common particle-designer keys), with a start and a stop operation.
#pragma once
#include <memory>
#include <string>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/emitter.hpp"

namespace vg {

class Foundation;
using eng::Json;

// Path of an effect's parameter file.
std::string effectPath(const std::string& name);

// Start and stop emitting. Every effect also carries them as the methods "playEffect" and "stopEffect",
// so object rows can name them.
void playEffect(eng::Emitter& e);
void stopEffect(eng::Emitter& e);

class Effects {
 public:
  explicit Effects(Foundation& game);

  // The parameters of an effect after the overrides (a list of {name, value}, applied in order) and the
  // particles setting ("OFF" caps maxParticles at 3). A missing or broken file throws.
  Json effectParams(const std::string& name, const Json& overrides = Json::array()) const;
  // An emitter from those parameters, on the stage at the content centre, already emitting.
  std::shared_ptr<eng::Emitter> loadEffect(const std::string& name, const Json& overrides = Json::array());
  // loadEffect, then inserted into group when one is given.
  std::shared_ptr<eng::Emitter> createEffect(eng::Group* group, const std::string& name,
                                             const Json& overrides = Json::array());

 private:
  Foundation& game_;
};

}  // namespace vg

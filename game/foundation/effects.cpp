/*
 * Builds particle emitters from JSON effect files. effectParams reads the file, applies the
 * caller's overrides and then the player's particle setting; loadEffect makes the emitter from the
 * result, centres it in the content area and starts it, and createEffect also puts it in a group.
 * A missing or unreadable file throws before any emitter exists.
 */
#include "game/foundation/effects.hpp"

#include <stdexcept>

#include "game/foundation/context.hpp"

namespace vg {

std::string effectPath(const std::string& name) { return "lib/src/effects/" + name + ".json"; }

void playEffect(eng::Emitter& e) { e.start(); }
void stopEffect(eng::Emitter& e) { e.stop(); }

Effects::Effects(Foundation& game) : game_(game) {}

Json Effects::effectParams(const std::string& name, const Json& overrides) const {
  std::string path = effectPath(name);
  std::optional<std::string> bytes;
  const auto& reader = game_.bundle.BundleReader;
  if (game_.util.zarBundleOn && reader)
    bytes = reader->fetch(path);
  else
    bytes = game_.engine.resources.read(path);
  if (!bytes) throw std::runtime_error("effect file missing: " + path);
  auto parsed = eng::parseJson(*bytes);
  if (!parsed || !parsed->is_object()) throw std::runtime_error("effect file unreadable: " + path);
  Json params = std::move(*parsed);
  // With [{"name": "maxParticles", "value": 50}] the file's maxParticles becomes 50; entries
  // without a string name are skipped.
  if (overrides.is_array()) {
    for (const Json& o : overrides) {
      if (!o.is_object()) continue;
      auto name = o.find("name");
      if (name == o.end() || !name->is_string()) continue;
      auto value = o.find("value");
      // A missing value drops the parameter, so the emitter's own default applies.
      if (value == o.end() || value->is_null())
        params.erase(name->get<std::string>());
      else
        params[name->get<std::string>()] = *value;
    }
  }
  // Runs after the overrides, so with particles set to OFF the limit of 3 holds even against an
  // override of maxParticles.
  const Json& settings = game_.gameProgress.settings;
  if (settings.is_object()) {
    auto it = settings.find("particles");
    if (it != settings.end() && it->is_string() && it->get<std::string>() == "OFF")
      params["maxParticles"] = 3;
  }
  return params;
}

std::shared_ptr<eng::Emitter> Effects::loadEffect(const std::string& name, const Json& overrides) {
  Json params = effectParams(name, overrides);
  auto& display = game_.engine.display;
  std::shared_ptr<eng::Emitter> e;
  if (game_.bundle.BundleReader)
    e = game_.bundle.BundleReader->newEmitter(&display.stage(), std::move(params));
  else
    e = display.newEmitter(&display.stage(), std::move(params));
  for (const auto& p : e->problems()) game_.util.print("effect file " + effectPath(name) + ": " + p);
  e->x = display.metrics.contentWidth / 2;
  e->y = display.metrics.contentHeight / 2;
  e->vars["effectName"] = name;
  // The two methods are stored in the emitter itself; a shared pointer captured there would form a
  // cycle and keep the emitter from being freed.
  std::weak_ptr<eng::Emitter> weak = e;
  e->methods["playEffect"] = [weak](eng::MethodCall&) -> Json {
    if (auto s = weak.lock()) playEffect(*s);
    return nullptr;
  };
  e->methods["stopEffect"] = [weak](eng::MethodCall&) -> Json {
    if (auto s = weak.lock()) stopEffect(*s);
    return nullptr;
  };
  e->start();
  return e;
}

std::shared_ptr<eng::Emitter> Effects::createEffect(eng::Group* group, const std::string& name,
                                                    const Json& overrides) {
  auto e = loadEffect(name, overrides);
  // A null group leaves the emitter where loadEffect put it, on the stage.
  if (group) group->insert(e);
  return e;
}

}  // namespace vg

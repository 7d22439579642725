// Named scenes with create and destroy, and the registries that build modules by dotted name.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/display/display.hpp"

namespace eng {

class Scene {
 public:
  virtual ~Scene() = default;
  // The scene's own group, inserted into the stage while the scene exists.
  std::shared_ptr<Group> view;
  virtual void create() {}
  virtual void destroy() {}
};

class Scenes {
 public:
  using Factory = std::function<std::shared_ptr<Scene>()>;
  Scenes(Display& display, ErrorBoundary& errors) : display_(display), errors_(errors) {}

  void registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }
  bool has(const std::string& name) const { return factories_.count(name) != 0; }

  // Builds the scene fresh when it does not exist (create runs at once) and makes it current;
  // the previous scene, if any and different, is hidden but kept until removed.
  void gotoScene(const std::string& name);
  // Runs destroy at once and discards the scene; its view leaves the stage.
  // Safe from inside the scene's own handlers: the scene lives until that handler returns.
  void removeScene(const std::string& name);
  const std::string& current() const { return current_; }
  std::shared_ptr<Scene> get(const std::string& name) const;
  std::vector<std::string> live() const;
  // The group that holds every scene's view (made at first use, below what the stage held then).
  Group& root();
  // Frees scenes removed since the last call; the engine calls it at the end of each frame, so a
  // scene removed from inside its own timer or listener outlives that callback.
  void dropRemoved() { removed_.clear(); }

 private:
  Display& display_;
  ErrorBoundary& errors_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<Scene>> scenes_;
  std::string current_;
  std::shared_ptr<Group> root_;
  std::vector<std::shared_ptr<Scene>> removed_;
};

// Values (factories, fill functions, tables) registered under dotted names in explicit lists.
template <class V>
class Registry {
 public:
  void add(const std::string& name, V v) { items_[name] = std::move(v); }
  bool has(const std::string& name) const { return items_.count(name) != 0; }
  void remove(const std::string& name) { items_.erase(name); }
  const V* find(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [k, _] : items_) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, V> items_;
};

}  // namespace eng

/*
 * Keeps named scenes in a map and switches between them by showing and hiding their views under
 * one shared group. A scene is built on the first visit and only hidden when another takes over.
 * Removal takes it out of the map at once but parks the pointer until dropRemoved, so code still
 * running inside the scene keeps a live object.
 */
#include "engine/scene/scenes.hpp"

namespace eng {

Group& Scenes::root() {
  if (!root_ || root_->isRemoved()) {
    root_ = display_.newGroup(nullptr);
    display_.stage().insert(0, root_);
  }
  return *root_;
}

void Scenes::gotoScene(const std::string& name) {
  std::shared_ptr<Scene> prev = get(current_);
  std::shared_ptr<Scene> scene = get(name);
  if (scene) {
    current_ = name;
    if (scene->view) {
      scene->view->isVisible = true;
      root().insert(scene->view);  // on top of the other scenes
    }
    if (prev && prev != scene && prev->view) prev->view->isVisible = false;
    return;
  }
  auto f = factories_.find(name);
  if (f == factories_.end()) {
    errors_.report({"no scene named " + name, "gotoScene"});
    return;
  }
  Factory factory = f->second;
  errors_.run("scene factory", name, [&] { scene = factory(); });
  // A factory that yields nothing leaves the previous scene current and visible.
  if (!scene) return;
  if (!scene->view) scene->view = display_.newGroup(nullptr);
  root().insert(scene->view);
  // Stored and made current before create runs, so create can already find its own scene by name.
  scenes_[name] = scene;
  current_ = name;
  if (prev && prev != scene && prev->view) prev->view->isVisible = false;
  // `scene` keeps it alive should create remove it again.
  errors_.run("scene create", name, [&] { scene->create(); });
}

void Scenes::removeScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  std::shared_ptr<Scene> scene = std::move(it->second);
  // Erased before destroy runs, so a nested removeScene of the same name finds nothing and
  // returns.
  scenes_.erase(it);
  if (current_ == name) current_.clear();
  errors_.run("scene destroy", name, [&] { scene->destroy(); });
  if (scene->view) scene->view->removeSelf();
  removed_.push_back(std::move(scene));
}

std::shared_ptr<Scene> Scenes::get(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second;
}

std::vector<std::string> Scenes::live() const {
  std::vector<std::string> out;
  for (auto& [k, _] : scenes_) out.push_back(k);
  return out;
}

}  // namespace eng

/*
 * Follows scenes through the engine's scene manager: when they are built, hidden, shown again and
 * destroyed, and whether one survives being removed by its own code. Each scene writes its create
 * and destroy calls to a shared log, and the tests compare that log with the expected order.
 * Factories are registered by name, and gotoScene runs one only if no live scene has that name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace {

struct Log {
  std::vector<std::string> lines;
  int built = 0;
};

class LoggedScene : public eng::Scene {
 public:
  LoggedScene(Log& log, std::string name) : log_(log), name_(std::move(name)) { ++log_.built; }
  void create() override {
    // Logged before the hook runs, so a scene that removes itself in create still shows create
    // ahead of destroy.
    log_.lines.push_back(name_ + ":create");
    if (onCreate) onCreate(*this);
  }
  void destroy() override { log_.lines.push_back(name_ + ":destroy"); }
  std::function<void(LoggedScene&)> onCreate;
  std::string payload = "alive";

 private:
  Log& log_;
  std::string name_;
};

struct ScenesTest : ::testing::Test {
  vgtest::TestEngine te;
  eng::Engine& e = te.engine;
  Log log;
  std::function<void(LoggedScene&)> onCreate;
  void reg(const std::string& n) {
    e.scenes.registerScene(n, [this, n] {
      auto s = std::make_shared<LoggedScene>(log, n);
      // Read when the scene is built, not when it is registered, so a test can change the hook for
      // a name already registered.
      s->onCreate = onCreate;
      return s;
    });
  }
};

TEST_F(ScenesTest, GotoBuildsFreshRemoveDestroysAtOnce) {
  reg("menu");
  reg("game");
  e.scenes.gotoScene("menu");
  auto menu = e.scenes.get("menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->view->parent(), &e.scenes.root());
  e.scenes.gotoScene("game");
  EXPECT_EQ(e.scenes.current(), "game");
  EXPECT_FALSE(menu->view->isVisible);  // hidden, kept
  EXPECT_EQ(e.scenes.live(), (std::vector<std::string>{"game", "menu"}));
  e.scenes.gotoScene("menu");  // live: not built again
  EXPECT_EQ(log.built, 2);
  EXPECT_TRUE(menu->view->isVisible);
  e.scenes.removeScene("menu");
  EXPECT_TRUE(menu->view->isRemoved());
  EXPECT_EQ(e.scenes.current(), "");
  e.scenes.gotoScene("menu");
  EXPECT_EQ(log.built, 3);  // a fresh instance
  // The old pointer is still held, so the new scene cannot reuse its address and the comparison is
  // sound.
  EXPECT_NE(e.scenes.get("menu"), menu);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"menu:create", "game:create", "menu:destroy", "menu:create"}));
}

TEST_F(ScenesTest, RemovedFromInsideItsOwnHandlers) {
  // From its own create, and from its own timer: the scene must outlive the handler.
  onCreate = [this](LoggedScene& s) {
    e.scenes.removeScene("room");
    // Writes to the scene after its removal; this is valid only if something still owns it until
    // create returns.
    s.payload += "!";  // still alive
  };
  reg("room");
  e.scenes.gotoScene("room");
  EXPECT_FALSE(e.scenes.get("room"));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"room:create", "room:destroy"}));

  log.lines.clear();
  onCreate = [this](LoggedScene& s) {
    LoggedScene* self = &s;
    // The scene room2 gets the same hook, but its timer would find no "room" to remove and room2
    // already live, so it adds no lines to the log.
    e.timers.after(10, [this, self] {
      e.scenes.removeScene("room");
      self->payload += "!";
      e.scenes.gotoScene("room2");
    });
    auto r = e.display.newRect(s.view.get(), 0, 0, 10, 10);
    r->touchListener = [this, self](eng::TouchEvent&) {
      e.scenes.removeScene("room2");
      self->payload += "?";
      return true;
    };
  };
  reg("room2");
  e.scenes.gotoScene("room");
  e.runFor(50);
  ASSERT_TRUE(e.scenes.get("room2"));
  eng::TouchEvent t;
  t.phase = eng::TouchPhase::Began;
  // The touch reaches the rectangle during the frame, where the listener removes the scene that
  // owns it and then writes to that scene.
  e.events.queue(t);
  e.frame();
  EXPECT_TRUE(e.scenes.live().empty());
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"room:create", "room:destroy", "room2:create", "room2:destroy"}));
  EXPECT_EQ(e.errors.reported(), 0);
}

TEST_F(ScenesTest, UnknownSceneIsReportedNotThrown) {
  int seen = 0;
  e.errors.setHandler([&](const eng::ErrorInfo&) { return ++seen, true; });
  e.scenes.gotoScene("nowhere");
  EXPECT_EQ(seen, 1);
  // A failed change of scene leaves no half-set current name.
  EXPECT_EQ(e.scenes.current(), "");
}

}  // namespace

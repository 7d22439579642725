#include <gtest/gtest.h>

#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

namespace {

TEST(NullPlatform, OpensOnlyPlainHttpsLinks) {
  eng::NullPlatform p;
  for (const char* ok : {"https://example.org", "https://example.org/a?b=c#d"}) {
    EXPECT_TRUE(eng::isSafeHttpsUrl(ok)) << ok;
    EXPECT_TRUE(p.openURL(ok));
  }
  for (const char* bad :
       {"", "https://", "http://example.org", "file:///etc/passwd", "HTTPS//x", "https://example.org/a b",
        "https://example.org/\n", "https://x/\"; rm -rf ~", "https:///path", "javascript:alert(1)",
        "https://ex\\ample.org", "https://exämple.org"}) {
    EXPECT_FALSE(eng::isSafeHttpsUrl(bad)) << bad;
    EXPECT_FALSE(p.openURL(bad)) << bad;
  }
  // Refused links leave no trace in the log.
  EXPECT_EQ(p.openedUrls, (std::vector<std::string>{"https://example.org", "https://example.org/a?b=c#d"}));
}

TEST(NullRenderer, DrawsFirstChildToLastAndSkipsHiddenSubtrees) {
  eng::Display d;
  auto back = d.newRect(&d.stage(), 10, 10, 20, 20);
  auto g = d.newGroup(&d.stage());
  g->alpha = 0.5f;
  auto inG = d.newRect(g.get(), 0, 0, 5, 5);
  inG->alpha = 0.5f;
  auto hidden = d.newGroup(&d.stage());
  hidden->isVisible = false;
  d.newRect(hidden.get(), 0, 0, 5, 5);
  auto clear = d.newGroup(&d.stage());
  clear->alpha = 0;
  d.newRect(clear.get(), 0, 0, 5, 5);
  auto top = d.newImageRect(&d.stage(), "img/missing.png", 8, 8);

  eng::NullRenderer r;
  r.render(d.stage(), 0);
  const auto& list = r.drawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].obj, back.get());
  EXPECT_EQ(list[1].obj, inG.get());
  // Alpha multiplies down the tree: 0.5 of the group times 0.5 of the rectangle.
  EXPECT_FLOAT_EQ(list[1].alpha, 0.25f);
  EXPECT_EQ(list[2].obj, top.get());
  EXPECT_EQ(list[2].path, "img/missing.png");
  EXPECT_EQ(list[0].bounds.width(), 20);

  // Rebuilt each frame, not appended.
  back->removeSelf();
  r.render(d.stage(), 16);
  EXPECT_EQ(r.drawList().size(), 2u);

  d.metrics.contentWidth = 400;
  d.metrics.contentHeight = 200;
  // The capture takes its size from the display's metrics, and comes back with no file path and
  // not yet attached to a parent.
  auto cap = r.captureScreen(d);
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->width, 400);
  EXPECT_EQ(cap->height, 200);
  EXPECT_EQ(cap->path, "");
  EXPECT_EQ(cap->parent(), nullptr);
}

}  // namespace

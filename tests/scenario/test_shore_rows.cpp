// The shore rooms build the props their rows name, with the counts the rows give.
#include <gtest/gtest.h>

#include "support/room_run.hpp"

namespace {

std::size_t childCount(const eng::ObjPtr& o) {
  auto* g = dynamic_cast<eng::Group*>(o.get());
  return g ? g->children().size() : 0;
}

TEST(ShoreRows, StarsAndFirefliesAreThePropsWithTheirCounts) {
  for (int room : {13, 14, 15}) {
    SCOPED_TRACE(room);
    vgtest::RoomRun g(vgtest::Save(room, room - 1).flag("marinaioFaro"));
    EXPECT_GT(childCount(g.obj("stelle")), 0u);
    EXPECT_EQ(childCount(g.obj("lucciole2")), 10u);
    EXPECT_EQ(childCount(g.obj("lucciole3")), 6u);
  }
}

}  // namespace

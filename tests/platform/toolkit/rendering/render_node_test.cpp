/*
 * Checks that RenderProxy depths count from the attached root: a chain linked from the leaves up
 * gets depths 0 to 3 once its root attaches, and a subtree moved inside an attached tree takes its
 * depths from its new parent.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/rendering/pipeline_owner.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {
namespace {

TEST(RenderNodeDepth, ASubtreeBuiltFromTheLeavesUpTakesItsDepthsWhenAttached) {
  PipelineOwner owner;
  RenderProxy nodes[4];
  // From the leaves up, as the elements build them.
  for (int i = 2; i >= 0; --i) {
    nodes[i].setChild(&nodes[i + 1]);
  }
  nodes[0].attach(owner);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nodes[i].depth(), i) << "node " << i;
  }
  // Detached before unlinking, so every node ends unattached and childless.
  nodes[0].detach();
  for (int i = 0; i < 3; ++i) {
    nodes[i].setChild(nullptr);
  }
}

TEST(RenderNodeDepth, ASubtreeMovedWithinAnAttachedTreeFollowsItsNewPlace) {
  PipelineOwner owner;
  RenderProxy root;
  RenderProxy middle;
  RenderProxy moved;
  RenderProxy movedChild;
  root.setChild(&middle);
  root.attach(owner);
  moved.setChild(&movedChild);

  middle.setChild(&moved);
  EXPECT_EQ(moved.depth(), 2);
  EXPECT_EQ(movedChild.depth(), 3);

  // moved is taken from middle first, so it has a single parent when root takes it in middle's
  // place.
  middle.setChild(nullptr);
  root.setChild(&moved);
  EXPECT_EQ(moved.depth(), 1);
  EXPECT_EQ(movedChild.depth(), 2);

  root.detach();
  root.setChild(nullptr);
  moved.setChild(nullptr);
}

}  // namespace
}  // namespace jw::ui

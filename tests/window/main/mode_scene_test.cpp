// The mode-shape scene on a canvas of its own, from a store filled by hand.
#include "window/main/mode_scene.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// A store as a calculation for `stories` stories leaves it, with row 1
// holding the given shape.
ModalData StoreWithShape(int stories, const std::vector<double>& shape) {
  ModalData data;
  data.storyCount = stories;
  ResizeResultStore(data, stories);
  for (int k = 1; k <= stories; ++k) data.modeOrder[static_cast<std::size_t>(k)] = k;
  for (std::size_t i = 0; i < shape.size(); ++i) data.modeShape[1][i + 1] = shape[i];
  return data;
}

TEST(ModeScene, ShapeValuesPlaceNodesAndBars) {
  // Story 1 on the axis, story 2 at -1 (right of the axis), story 3 at 1.
  const ModalData data = StoreWithShape(3, {0.0, -1.0, 1.0});
  Canvas canvas(180, 300);
  DrawModeScene(canvas, data, 3, 1, 50);
  // Node rows of three stories: 193, 107, 20.
  EXPECT_EQ(canvas.PixelAt(86, 193), kRed);
  EXPECT_EQ(canvas.PixelAt(93, 193), kRed);
  EXPECT_EQ(canvas.PixelAt(140, 107), kRed);
  EXPECT_EQ(canvas.PixelAt(120, 107), kBlue);
  EXPECT_EQ(canvas.PixelAt(40, 20), kRed);
  EXPECT_EQ(canvas.PixelAt(60, 20), kBlue);
  // A node on the axis has no bar: the axis shows black beside the disc.
  EXPECT_EQ(canvas.PixelAt(89, 188), kBlack);
  EXPECT_EQ(canvas.PenColor(), kBlack);
  EXPECT_EQ(canvas.PenWidth(), 1);
  EXPECT_EQ(canvas.BrushColor(), kWhite);
}

TEST(ModeScene, RedrawingGivesTheSamePictureWhateverWasDrawnBefore) {
  const ModalData data = StoreWithShape(4, {0.3, 0.6, 0.8, 1.0});
  Canvas fresh(180, 300);
  DrawModeScene(fresh, data, 4, 1, 50);
  Canvas reused(180, 300);
  DrawModeScene(reused, data, 4, 1, -55);
  DrawModeScene(reused, data, 4, 1, 50);
  const std::size_t size = static_cast<std::size_t>(fresh.BytesPerLine()) * 300;
  EXPECT_TRUE(std::equal(fresh.Bits(), fresh.Bits() + size, reused.Bits()));
}

TEST(ModeScene, NodesBeyondTheRasterAreClipped) {
  // Story 1 at x = 215, beyond the right edge: its bar runs over the border.
  Canvas right(180, 300);
  DrawModeScene(right, StoreWithShape(2, {-2.5, 0.0}), 2, 1, 50);
  EXPECT_EQ(right.PixelAt(178, 150), kBlue);
  EXPECT_EQ(right.PixelAt(179, 150), kBlue);
  EXPECT_EQ(right.PixelAt(86, 20), kRed);  // the drawing goes on with story 2
  // A node thrown millions of pixels to the left is clipped as well, without
  // walking the whole line.
  Canvas left(180, 300);
  DrawModeScene(left, StoreWithShape(2, {1e12, 0.0}), 2, 1, 50);
  EXPECT_EQ(left.PixelAt(0, 150), kBlue);
  EXPECT_EQ(left.PixelAt(60, 150), kBlue);
  EXPECT_EQ(left.PixelAt(86, 20), kRed);
  EXPECT_EQ(left.PenColor(), kBlack);
}

TEST(ModeScene, ReadsOnlyWhatTheStoredResultsCover) {
  const ModalData data = StoreWithShape(3, {1.0, 1.0, 1.0});
  EXPECT_EQ(CoveredStories(data, 3, 1), 3);
  EXPECT_EQ(CoveredStories(data, 12, 1), 3);
  EXPECT_EQ(CoveredStories(data, 2, 1), 2);
  EXPECT_EQ(CoveredStories(data, 3, 0), 3);  // row 0: zeros, nodes on the axis
  EXPECT_EQ(CoveredStories(data, 3, 4), 0);  // a row of an earlier, larger calculation
  EXPECT_EQ(CoveredStories(data, 3, -1), 0);
  EXPECT_EQ(CoveredStories(ModalData{}, 12, 0), 0);

  Canvas canvas(180, 300);
  DrawModeScene(canvas, data, 12, 1, 50);
  // Three nodes at the rows of a 12-story spacing, none above.
  EXPECT_EQ(canvas.PixelAt(40, 258), kRed);
  EXPECT_EQ(canvas.PixelAt(40, 237), kRed);
  EXPECT_EQ(canvas.PixelAt(40, 215), kRed);
  EXPECT_EQ(canvas.PixelAt(40, 193), kWhite);
  DrawModeScene(canvas, data, 3, 7, 50);
  for (int x = 1; x < 179; ++x) {
    for (int y = 1; y < 299; ++y) ASSERT_NE(canvas.PixelAt(x, y), kRed) << x << "," << y;
  }
}

}  // namespace
}  // namespace kelvora

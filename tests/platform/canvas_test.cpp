/*
 * Checks the raster drawing surface and the functions that turn story numbers and mode shapes into
 * pixel positions. RoundPixel rounds to whole pixels, and NodeRow and NodeColumn give the row and
 * column of a node. The Canvas tests draw on small surfaces with a current pen, brush and point,
 * then read the pixels back, mostly through Painted. Lines leave out their end pixel, and boxes
 * leave out their right and bottom edges.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvora {
namespace {

// A tie goes to the even number: 247.5 gives 248 but 182.5 gives 182. Values too large for a pixel
// are held at plus or minus 2^30 instead of overflowing the int.
TEST(PixelRounding, ExactHalvesGoToTheEvenNeighbour) {
  const struct {
    ext value;
    int pixel;
  } cases[] = {{247.5L, 248}, {182.5L, 182}, {117.5L, 118}, {52.5L, 52},      {0.5L, 0},           {-0.5L, 0},
               {-1.5L, -2},   {2.4999L, 2},  {2.5001L, 3},  {1e40L, 1 << 30}, {-1e40L, -(1 << 30)}};
  for (const auto& c : cases) EXPECT_EQ(RoundPixel(c.value), c.pixel) << static_cast<double>(c.value);
}

// The expected rows follow 280 - 260 * i / n, rounded. For 8 stories, story 1 lies at 247.5 and
// goes to 248, while story 3 lies at 182.5 and goes to 182. Row numbers grow downwards, so the top
// story has the smallest.
TEST(NodePositions, RowsForTwelveEightThreeAndTwoStories) {
  const struct {
    int stories;
    std::vector<int> rows;
  } cases[] = {
      {12, {258, 237, 215, 193, 172, 150, 128, 107, 85, 63, 42, 20}},
      {8, {248, 215, 182, 150, 118, 85, 52, 20}},
      {3, {193, 107, 20}},
      {2, {150, 20}},
  };
  for (const auto& c : cases) {
    std::vector<int> rows;
    for (int i = 1; i <= c.stories; ++i) rows.push_back(NodeRow(i, c.stories));
    EXPECT_EQ(rows, c.rows) << c.stories << " stories";
  }
  // With 100 stories the top story still lands on the top of the axis.
  EXPECT_EQ(NodeRow(100, 100), 20);
  EXPECT_EQ(NodeRow(1, 100), 277);
}

// The column is 90 minus amplitude times shape, so positive products go left: 90 - 50 * 1.0 = 40.
// A negative amplitude or shape mirrors the node to the right.
TEST(NodePositions, ColumnsFollowAmplitudeTimesShape) {
  EXPECT_EQ(NodeColumn(50, 1.0), 40);
  EXPECT_EQ(NodeColumn(50, 0.0), 90);
  EXPECT_EQ(NodeColumn(50, -1.0), 140);
  EXPECT_EQ(NodeColumn(-5, 1.0), 95);
  EXPECT_EQ(NodeColumn(55, 1.0), 35);
  EXPECT_EQ(NodeColumn(0, 0.7), 90);
  EXPECT_EQ(NodeColumn(5, 0.5), 88);   // 87.5: half to even
  EXPECT_EQ(NodeColumn(3, 0.5), 88);   // 88.5: half to even
  EXPECT_EQ(NodeColumn(-5, 0.5), 92);  // 92.5
  // The double nearest 0.01 lies above it; the exact product stays below
  // 89.5 instead of being rounded to a half first.
  EXPECT_EQ(NodeColumn(50, 0.01), 89);
  EXPECT_EQ(NodeColumn(50, 1e300), -(1 << 30));
}

// Scans row by row from the top and left to right within a row, so expected lists must be sorted
// by y and then by x, whatever the direction of drawing.
std::vector<PixelPoint> Painted(const Canvas& canvas, Rgb color) {
  std::vector<PixelPoint> points;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.PixelAt(x, y) == color) points.push_back({x, y});
    }
  }
  return points;
}

TEST(Canvas, NewSurfaceIsWhiteWithBlackPenAndWhiteBrush) {
  Canvas canvas(4, 3);
  EXPECT_EQ(Painted(canvas, kWhite).size(), 12u);
  EXPECT_EQ(canvas.PenColor(), kBlack);
  EXPECT_EQ(canvas.PenWidth(), 1);
  EXPECT_EQ(canvas.BrushColor(), kWhite);
  EXPECT_EQ(canvas.PenPos(), (PixelPoint{0, 0}));
}

TEST(Canvas, LineLeavesItsEndPixelAndMovesTheCurrentPoint) {
  Canvas canvas(10, 10);
  canvas.SetPenColor(kRed);
  canvas.MoveTo(2, 5);
  canvas.LineTo(6, 5);
  EXPECT_EQ(Painted(canvas, kRed), (std::vector<PixelPoint>{{2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  EXPECT_EQ(canvas.PenPos(), (PixelPoint{6, 5}));
  // Joined segments: the shared point is painted by the second one.
  canvas.LineTo(6, 7);
  EXPECT_EQ(canvas.PixelAt(6, 5), kRed);
  EXPECT_EQ(canvas.PixelAt(6, 6), kRed);
  EXPECT_EQ(canvas.PixelAt(6, 7), kWhite);
  // A line to the current point paints nothing.
  Canvas still(10, 10);
  still.MoveTo(3, 3);
  still.LineTo(3, 3);
  EXPECT_TRUE(Painted(still, kBlack).empty());
  // Leftwards and upwards too.
  Canvas back(10, 10);
  back.MoveTo(7, 2);
  back.LineTo(3, 2);
  EXPECT_EQ(Painted(back, kBlack), (std::vector<PixelPoint>{{4, 2}, {5, 2}, {6, 2}, {7, 2}}));
}

TEST(Canvas, DiagonalHatchStrokeRisesOnePixelPerColumn) {
  Canvas canvas(10, 10);
  canvas.MoveTo(1, 6);
  canvas.LineTo(6, 1);
  // The end point (6, 1) is left out. The list starts at the top, so it runs against the direction
  // of the stroke.
  EXPECT_EQ(Painted(canvas, kBlack), (std::vector<PixelPoint>{{5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}}));
}

TEST(Canvas, RectangleCoversUpToButExcludingRightAndBottom) {
  Canvas canvas(8, 8);
  canvas.SetBrushColor(kBlue);
  canvas.MoveTo(7, 7);
  canvas.Rectangle(1, 2, 5, 6);
  EXPECT_EQ(Painted(canvas, kBlue), (std::vector<PixelPoint>{{2, 3}, {3, 3}, {2, 4}, {3, 4}}));
  // The box spans 4 by 4 pixels; 16 less the 2 by 2 interior leaves 12 for the outline.
  EXPECT_EQ(Painted(canvas, kBlack).size(), 12u);  // outline of columns 1..4, rows 2..5
  EXPECT_EQ(canvas.PixelAt(4, 5), kBlack);
  EXPECT_EQ(canvas.PixelAt(5, 5), kWhite);
  EXPECT_EQ(canvas.PixelAt(4, 6), kWhite);
  // Drawing a rectangle leaves the current point alone, unlike LineTo.
  EXPECT_EQ(canvas.PenPos(), (PixelPoint{7, 7}));
}

TEST(Canvas, EllipseIsADiscWithinItsBox) {
  Canvas canvas(20, 20);
  canvas.SetPenColor(kRed);
  canvas.SetBrushColor(kRed);
  canvas.Ellipse(6, 6, 14, 14);  // node at (10, 10)
  const auto disc = Painted(canvas, kRed);
  // The start values lie outside the raster, so the first painted pixel replaces them, and a disc
  // with no pixels would fail the checks below.
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (const PixelPoint& p : disc) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_EQ(minX, 6);
  EXPECT_EQ(maxX, 13);
  EXPECT_EQ(minY, 6);
  EXPECT_EQ(maxY, 13);
  EXPECT_EQ(canvas.PixelAt(10, 10), kRed);
  EXPECT_EQ(canvas.PixelAt(6, 6), kWhite);  // corners stay outside the disc
  EXPECT_EQ(canvas.PixelAt(13, 13), kWhite);
  // Symmetric about the box's centre.
  for (const PixelPoint& p : disc) EXPECT_EQ(canvas.PixelAt(19 - p.x, 19 - p.y), kRed);
}

TEST(Canvas, EverythingBeyondTheRasterIsClipped) {
  Canvas canvas(10, 10);
  canvas.SetPenColor(kRed);
  canvas.SetBrushColor(kRed);
  // Only the lower right quarter of this disc falls on the raster.
  canvas.Ellipse(-4, -4, 4, 4);
  canvas.MoveTo(-20, 5);
  canvas.LineTo(30, 5);
  canvas.Rectangle(8, 8, 40, 40);
  EXPECT_EQ(canvas.PixelAt(0, 0), kRed);
  EXPECT_EQ(canvas.PixelAt(9, 5), kRed);
  EXPECT_EQ(canvas.PixelAt(9, 9), kRed);
  EXPECT_EQ(canvas.PixelAt(-1, 5), kWhite);  // outside reads white
  // A far end is pulled in along the line, the near part stays exact.
  canvas.SetPenColor(kBlue);
  canvas.MoveTo(5, 2);
  canvas.LineTo(-2000000000, 2);
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(canvas.PixelAt(x, 2), kBlue) << x;
  // The current point keeps the coordinates as given, even far outside the raster; clipping
  // affects the pixels alone.
  EXPECT_EQ(canvas.PenPos(), (PixelPoint{-2000000000, 2}));
}

TEST(Canvas, WidePenCoversTheRowAndColumnBeforeThePath) {
  Canvas canvas(10, 10);
  canvas.SetPenWidth(2);
  canvas.MoveTo(1, 5);
  canvas.LineTo(5, 5);
  // Two rows of five pixels. The pen reaches one pixel up and one to the left of the path, and the
  // end at column 5 is still left out.
  EXPECT_EQ(Painted(canvas, kBlack).size(), 10u);  // columns 0..4, rows 4..5
  EXPECT_EQ(canvas.PixelAt(0, 4), kBlack);
  EXPECT_EQ(canvas.PixelAt(4, 5), kBlack);
  EXPECT_EQ(canvas.PixelAt(5, 5), kWhite);
  EXPECT_EQ(canvas.PixelAt(1, 6), kWhite);
}

}  // namespace
}  // namespace kelvora

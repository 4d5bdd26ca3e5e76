#pragma once
// The charts of the calculation report, drawn into its figure model: an x-y
// chart with round-numbered axes, and the two pictures of the building (its
// elevation with the story numbers, the first mode shapes).
#include <string>
#include <vector>

#include "batch/calc_report.h"
#include "files/xml_text.h"

namespace kelvora::calc {

struct ChartSeries {
  std::vector<FigPoint> points;  // data coordinates
  std::string color = "#1f4e9c";
  bool dashed = false;
  std::string label;  // in the legend; none when empty
};
struct ChartMark {
  FigPoint at;  // data coordinates
  std::string label;
  std::string color = "#c0392b";
};
struct ChartPlan {
  double width = 440.0;
  double height = 230.0;
  std::string xLabel;
  std::string yLabel;
  std::vector<ChartSeries> series;
  std::vector<ChartMark> marks;
  bool integerY = false;  // story numbers on the y axis
};

// Axes from zero (or from the data's least value when negative) to a round
// number past the largest, ticks at 1, 2 or 5 times a power of ten. Each
// mark's label is placed beside its point inside the plot area where its box
// meets no other label, no legend entry and no curve, with a thin leader
// line when it stands off; only when no such place is left does it take the
// one that meets the fewest.
Figure XyChart(const ChartPlan& plan);

// A rectangle in figure points, y downwards.
struct FigBox {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  bool Overlaps(const FigBox& other) const;
  bool Contains(FigPoint point) const;
  // Whether the segment from a to b passes through the box.
  bool Meets(FigPoint a, FigPoint b) const;
};

// The box a text takes, from its size and its characters: a Chinese
// character one em wide, any other 0.6 em (wider than the font's Latin
// letters and digits), from 0.85 em above the baseline to 0.25 em below.
FigBox TextBox(const FigText& text);

// The building's elevation: one floor line per story, scaled by the heights
// (equal when not known), each story labelled prefix + number + suffix, a
// brace drawn where a story has a damper.
Figure BuildingFigure(const StoryProperties& properties, int stories, const std::string& prefix,
                      const std::string& suffix);

// Modes 1..count side by side, each panel with the axis, the ground, the
// shape and "T = … s" below it.
Figure ModeShapesFigure(const ModalModel& model, int count, const std::string& modeWord);

}  // namespace kelvora::calc

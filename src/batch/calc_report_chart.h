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
// number past the largest, ticks at 1, 2 or 5 times a power of ten.
Figure XyChart(const ChartPlan& plan);

// The building's elevation: one floor line per story, scaled by the heights
// (equal when not known), each story labelled prefix + number + suffix, a
// brace drawn where a story has a damper.
Figure BuildingFigure(const StoryProperties& properties, int stories, const std::string& prefix,
                      const std::string& suffix);

// Modes 1..count side by side, each panel with the axis, the ground, the
// shape and "T = … s" below it.
Figure ModeShapesFigure(const ModalModel& model, int count, const std::string& modeWord);

}  // namespace kelvora::calc

// The calculation report's charts place the labels of their marks where
// they can be read: inside the plot area, clear of each other, of the legend
// and of the curves, in the cases where they once met (two periods on the
// spectrum's plateau, the first yield on the steep branch of a capacity curve,
// the peak of a loop at the chart's right edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "batch/calc_report_chart.h"

namespace kelvora::calc {
namespace {

// A GB 50011-shaped spectrum: the rising line, the plateau, the decay.
std::vector<FigPoint> SpectrumCurve() {
  std::vector<FigPoint> points;
  for (int i = 0; i <= 600; ++i) {
    const double t = 0.01 * i;
    const double sa = t < 0.1 ? 0.072 + (0.16 - 0.072) * t / 0.1 : t < 0.35 ? 0.16 : 0.16 * std::pow(0.35 / t, 0.9);
    points.push_back({t, sa});
  }
  return points;
}

struct Case {
  const char* name;
  ChartPlan plan;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    ChartPlan plan;
    plan.series.push_back({SpectrumCurve(), "#1f4e9c", false, ""});
    const auto sa = [](double t) { return t < 0.35 ? 0.16 : 0.16 * std::pow(0.35 / t, 0.9); };
    plan.marks = {{{0.5704, sa(0.5704)}, "T1"}, {{0.2048, sa(0.2048)}, "T2"}, {{0.1310, sa(0.1310)}, "T3"}};
    cases.push_back({"periods on the plateau", plan});
  }
  {
    // With the record's spectrum and a legend above the design one.
    ChartPlan plan = cases.back().plan;
    std::vector<FigPoint> record;
    for (const FigPoint& p : SpectrumCurve()) record.push_back({p.x, 7.0 * p.y * (1.0 + 0.3 * std::sin(9.0 * p.x))});
    plan.series.insert(plan.series.begin(), {record, "#7f8c8d", false, "记录"});
    plan.series.back().label = "设计谱";
    plan.series.back().dashed = true;
    cases.push_back({"periods under a record's spectrum", plan});
  }
  {
    ChartPlan plan;
    ChartSeries curve;
    curve.points = {{0.0, 0.0}, {0.0116, 2000.0}, {0.05, 3000.0}, {0.1, 3500.0}, {0.372, 6324.0}};
    plan.series.push_back(curve);
    plan.marks = {{{0.0116, 2000.0}, "首次屈服"}};
    cases.push_back({"first yield on the steep branch", plan});
  }
  {
    ChartPlan plan;
    plan.width = 360.0;
    plan.height = 260.0;
    ChartSeries loop;
    loop.points = {{0.0, 0.0},       {0.01, 3000.0},    {0.03, 4429.115},  {0.02, 2000.0},
                   {-0.01, -3200.0}, {-0.016, -3500.0}, {-0.005, -1000.0}, {0.03, 4429.115}};
    plan.series.push_back(loop);
    plan.marks = {{{0.03, 4429.115}, "最大 4429.115 kN"}};
    cases.push_back({"peak of a loop at the right edge", plan});
  }
  return cases;
}

TEST(ReportChart, MarkLabelsMeetNoOtherLabelNoLegendAndNoCurve) {
  for (const Case& c : Cases()) {
    const Figure fig = XyChart(c.plan);
    const double plotLeft = 58.0, plotRight = c.plan.width - 12.0, plotTop = 12.0, plotBottom = c.plan.height - 34.0;
    std::vector<FigBox> labels, legend;
    for (const FigText& text : fig.texts) {
      const bool mark = std::any_of(c.plan.marks.begin(), c.plan.marks.end(),
                                    [&text](const ChartMark& m) { return m.label == text.text; });
      const bool entry = std::any_of(c.plan.series.begin(), c.plan.series.end(),
                                     [&text](const ChartSeries& s) { return s.label == text.text; });
      if (mark) labels.push_back(TextBox(text));
      if (entry) legend.push_back(TextBox(text));
    }
    ASSERT_EQ(labels.size(), c.plan.marks.size()) << c.name;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const FigBox& box = labels[i];
      EXPECT_TRUE(box.left >= plotLeft && box.right <= plotRight && box.top >= plotTop && box.bottom <= plotBottom)
          << c.name << ": label " << i << " leaves the plot area";
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        EXPECT_FALSE(box.Overlaps(labels[j])) << c.name << ": labels " << i << " and " << j;
      }
      for (const FigBox& entry : legend) EXPECT_FALSE(box.Overlaps(entry)) << c.name << ": label " << i;
      // The curves: the paths drawn at the series' width; the dots of the
      // marks.
      for (const FigPath& path : fig.paths) {
        if (path.width < 1.0) continue;
        for (std::size_t k = 0; k < path.points.size(); ++k) {
          EXPECT_FALSE(box.Contains(path.points[k])) << c.name << ": label " << i << " covers a point";
          if (k + 1 < path.points.size()) {
            EXPECT_FALSE(box.Meets(path.points[k], path.points[k + 1]))
                << c.name << ": label " << i << " crosses the curve at point " << k;
          }
        }
      }
      for (const FigCircle& dot : fig.circles) {
        const FigBox around{dot.centre.x - dot.radius, dot.centre.y - dot.radius, dot.centre.x + dot.radius,
                            dot.centre.y + dot.radius};
        EXPECT_FALSE(box.Overlaps(around)) << c.name << ": label " << i << " covers a mark";
      }
    }
  }
}

TEST(ReportChart, TextBoxesAndSegments) {
  // A Chinese character one em, any other 0.6 em; anchors shift the box.
  const FigBox latin = TextBox({{100.0, 50.0}, "T1", 10.0, Anchor::Start});
  EXPECT_DOUBLE_EQ(latin.right - latin.left, 12.0);
  const FigBox chinese = TextBox({{100.0, 50.0}, "最大 1", 10.0, Anchor::End});
  EXPECT_DOUBLE_EQ(chinese.right, 100.0);
  EXPECT_DOUBLE_EQ(chinese.right - chinese.left, 32.0);
  const FigBox middle = TextBox({{100.0, 50.0}, "ab", 10.0, Anchor::Middle});
  EXPECT_DOUBLE_EQ(middle.left + middle.right, 200.0);
  const FigBox box{0.0, 0.0, 10.0, 10.0};
  const struct {
    FigPoint a, b;
    bool meets;
  } segments[] = {{{-5.0, 5.0}, {15.0, 5.0}, true},    {{-5.0, -5.0}, {15.0, 15.0}, true},
                  {{-5.0, 12.0}, {15.0, 12.0}, false}, {{12.0, -5.0}, {20.0, 20.0}, false},
                  {{2.0, 2.0}, {3.0, 3.0}, true},      {{-5.0, 6.0}, {6.0, -5.0}, true},
                  {{-5.0, 4.0}, {4.0, -5.0}, false}};
  for (const auto& s : segments) {
    EXPECT_EQ(box.Meets(s.a, s.b), s.meets) << s.a.x << "," << s.a.y << " " << s.b.x << "," << s.b.y;
  }
}

}  // namespace
}  // namespace kelvora::calc

#pragma once
// The charts of the analysis windows that play a response: plots over time
// with a cursor at the instant shown, and profiles over the height, both
// compact charts (xy_chart.h) whose series the windows and their tests find
// by name: a plot over time holds "data" and "cursor", a profile "profile".
//
// A series longer than kMaxPlotPoints is cut into buckets and each bucket
// keeps its lowest and highest point, so no peak is lost from the picture.
#include <QList>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "window/parts/xy_chart.h"

namespace kelvora {

inline constexpr std::size_t kMaxPlotPoints = 4000;

// The points drawn for `value` over `time`: every sample of a series up to
// kMaxPlotPoints long; of a longer one, the lowest and highest sample of each
// of kMaxPlotPoints / 2 buckets in their order.
QList<QPointF> PlotPoints(const std::vector<double>& time, const std::vector<double>& value);

// A range that shows [low, high] with a margin, never empty.
std::pair<double, double> PaddedRange(double low, double high);

// A plot over time: the series "data" and the cursor "cursor".
QChartView* MakeTimeChart(QWidget* parent, const char* name, const QString& tip);
// A profile over the height: the series "profile", value across, story up.
QChartView* MakeProfileChart(QWidget* parent, const char* name, const QString& tip);

// Shows `value` over `time` in a plot over time, its axes fitted, no cursor.
void ShowSeries(QChartView* view, const std::vector<double>& time, const std::vector<double>& value);
// Puts the cursor at `time`, across the whole height of the plot.
void ShowCursor(QChartView* view, double time);
// Shows one value per story (story 1 first) in a profile; its value axis
// runs from 0, or from `low` when that is lower.
void ShowProfile(QChartView* view, const std::vector<double>& value, double low = 0.0);

// Keeps the plot areas of `views`, plots over time stacked one above the
// other, in line: each gets margins that put its plot area's left and right
// edges where the widest labels put the others', so that their cursors and
// times line up. The views' backgrounds are painted white by the views.
void LineUpTimeCharts(std::vector<QChartView*> views);

}  // namespace kelvora

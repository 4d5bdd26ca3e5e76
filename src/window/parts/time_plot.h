#pragma once
// The charts of the analysis windows that play a response: plots over time
// with a cursor at the instant shown, and profiles over the height. Series
// and axes are found by object name, so that the windows and their tests
// reach them the same way: a plot over time holds "data" and "cursor", a
// profile holds "profile".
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

class QChartView;
class QLineSeries;
class QValueAxis;
class QWidget;

namespace kelvora {

inline constexpr std::size_t kMaxPlotPoints = 4000;

// The points drawn for `value` over `time`: every sample of a series up to
// kMaxPlotPoints long; of a longer one, the lowest and highest sample of each
// of kMaxPlotPoints / 2 buckets in their order.
QList<QPointF> PlotPoints(const std::vector<double>& time, const std::vector<double>& value);

// A range that shows [low, high] with a margin, never empty.
std::pair<double, double> PaddedRange(double low, double high);

// An axis with the small labels of the windows' plots.
QValueAxis* MakePlotAxis();

// A chart without series, titled by the window (NameChart).
QChartView* MakeChart(QWidget* parent, const char* name, const QString& tip);
// A plot over time: the series "data" and the cursor "cursor".
QChartView* MakeTimeChart(QWidget* parent, const char* name, const QString& tip);
// A profile over the height: the series "profile", value across, story up.
QChartView* MakeProfileChart(QWidget* parent, const char* name, const QString& tip);

QLineSeries* NamedSeries(const QChartView* view, const QString& name);
QValueAxis* AxisOf(const QChartView* view, Qt::Orientation orientation);
void NameChart(const QChartView* view, const QString& title, const QString& across, const QString& up);
// Empties every series of the chart.
void ClearChart(const QChartView* view);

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

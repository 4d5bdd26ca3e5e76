#pragma once
// The x-y plots the two pages of the nonlinear window draw alike: series and
// markers found by their names, axes fitted to a curve, and the drift profile
// against the elastoplastic drift limit.
#include <QList>
#include <QPointF>
#include <QString>
#include <string_view>
#include <vector>

class QChart;
class QChartView;
class QColor;
class QLineSeries;
class QPen;
class QScatterSeries;
class QWidget;
class QXYSeries;

namespace kelvora {

// The elastoplastic drift limit of a reinforced-concrete frame, GB 50011
// 5.5.5 (table 5.5.5): [θp] = 1/50.
inline constexpr double kElastoplasticDriftLimit = 1.0 / 50.0;

namespace nonlinear_charts {

QLineSeries* AddLine(QChart* chart, const char* name, const QPen& pen);
QScatterSeries* AddMarker(QChart* chart, const char* name, const QColor& colour, double size);
// A chart with two value axes and no series yet.
QChartView* MakeXYChart(QWidget* parent, const char* name, const QString& tip);
QXYSeries* Series(const QChartView* view, const char* name);
// Both axes of an x-y plot fitted to `points` with a margin.
void FitAxes(const QChartView* view, const QList<QPointF>& points);
QString TwoLines(const QString& caption, std::string_view unit);
// A drift profile; drift ratios (`ratios`) get the elastoplastic limit as a
// dashed line, inside the picture whatever the drifts. A story pulled back
// past zero shows on the left of the axis.
void ShowDriftProfile(QChartView* view, const std::vector<double>& drift, bool ratios);

}  // namespace nonlinear_charts
}  // namespace kelvora

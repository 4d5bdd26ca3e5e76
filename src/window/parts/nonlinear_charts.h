#pragma once
// What the windows of the nonlinear building draw alike: axes fitted to a
// curve, a caption on two lines, and the drift profile against the
// elastoplastic drift limit.
#include <QList>
#include <QPointF>
#include <QString>
#include <string_view>
#include <vector>

class QChartView;

namespace kelvora {

// The elastoplastic drift limit of a reinforced-concrete frame, GB 50011
// 5.5.5 (table 5.5.5): [θp] = 1/50.
inline constexpr double kElastoplasticDriftLimit = 1.0 / 50.0;

namespace nonlinear_charts {

// Both axes of an x-y plot fitted to `points` with a margin.
void FitAxes(const QChartView* view, const QList<QPointF>& points);
QString TwoLines(const QString& caption, std::string_view unit);
// A drift profile; drift ratios (`ratios`) get the elastoplastic limit as a
// dashed line, inside the picture whatever the drifts. A story pulled back
// past zero shows on the left of the axis.
void ShowDriftProfile(QChartView* view, const std::vector<double>& drift, bool ratios);

}  // namespace nonlinear_charts
}  // namespace kelvora

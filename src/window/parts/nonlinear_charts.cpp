#include "window/parts/nonlinear_charts.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "window/parts/chart_axes.h"
#include "window/parts/time_plot.h"
#include "window/parts/xy_chart.h"
#include "window/text/unit_setting.h"

namespace kelvora::nonlinear_charts {

void FitAxes(const QChartView* view, const QList<QPointF>& points) {
  if (points.isEmpty()) return;
  double xLow = points.front().x(), xHigh = xLow, yLow = points.front().y(), yHigh = yLow;
  for (const QPointF& p : points) {
    xLow = std::min(xLow, p.x());
    xHigh = std::max(xHigh, p.x());
    yLow = std::min(yLow, p.y());
    yHigh = std::max(yHigh, p.y());
  }
  auto [x0, x1] = PaddedRange(xLow, xHigh);
  auto [y0, y1] = PaddedRange(yLow, yHigh);
  // A curve from the origin keeps the origin in the corner.
  if (xLow >= 0.0) x0 = 0.0;
  if (yLow >= 0.0) y0 = 0.0;
  SetNiceRange(AxisOf(view, Qt::Horizontal), x0, x1, 4);
  SetNiceRange(AxisOf(view, Qt::Vertical), y0, y1, 4);
}

QString TwoLines(const QString& caption, std::string_view unit) {
  return WithUnit(caption, unit).replace(QStringLiteral(" ("), QStringLiteral("<br>("));
}

void ShowDriftProfile(QChartView* view, const std::vector<double>& drift, bool ratios) {
  double low = 0.0;
  double high = 0.0;
  for (double d : drift) {
    low = std::min(low, d);
    high = std::max(high, d);
  }
  ShowProfile(view, drift, low);
  QLineSeries* limit = NamedSeries(view, QStringLiteral("limit"));
  limit->clear();
  if (!ratios) return;
  SetNiceRangeToFit(AxisOf(view, Qt::Horizontal), low, std::max(kElastoplasticDriftLimit * 1.1, high),
                    view->chart()->plotArea().width(), 2);
  limit->replace(
      {QPointF(kElastoplasticDriftLimit, 0.0), QPointF(kElastoplasticDriftLimit, static_cast<double>(drift.size()))});
}

}  // namespace kelvora::nonlinear_charts

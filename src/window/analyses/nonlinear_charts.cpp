#include "window/analyses/nonlinear_charts.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "window/parts/chart_axes.h"
#include "window/parts/time_plot.h"
#include "window/text/unit_setting.h"

namespace kelvora::nonlinear_charts {

QLineSeries* AddLine(QChart* chart, const char* name, const QPen& pen) {
  auto* series = new QLineSeries;
  series->setObjectName(QString::fromLatin1(name));
  series->setPen(pen);
  chart->addSeries(series);
  for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
  return series;
}

QScatterSeries* AddMarker(QChart* chart, const char* name, const QColor& colour, double size) {
  auto* series = new QScatterSeries;
  series->setObjectName(QString::fromLatin1(name));
  series->setColor(colour);
  series->setBorderColor(colour);
  series->setMarkerSize(size);
  chart->addSeries(series);
  for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
  return series;
}

QChartView* MakeXYChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChart(parent, name, tip);
  view->chart()->addAxis(MakePlotAxis(), Qt::AlignBottom);
  view->chart()->addAxis(MakePlotAxis(), Qt::AlignLeft);
  return view;
}

QXYSeries* Series(const QChartView* view, const char* name) {
  for (QAbstractSeries* series : view->chart()->series()) {
    if (series->objectName() == QLatin1String(name)) return static_cast<QXYSeries*>(series);
  }
  return nullptr;
}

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
  QXYSeries* limit = Series(view, "limit");
  limit->clear();
  if (!ratios) return;
  SetNiceRangeToFit(AxisOf(view, Qt::Horizontal), low, std::max(kElastoplasticDriftLimit * 1.1, high),
                    view->chart()->plotArea().width(), 2);
  limit->replace(
      {QPointF(kElastoplasticDriftLimit, 0.0), QPointF(kElastoplasticDriftLimit, static_cast<double>(drift.size()))});
}

}  // namespace kelvora::nonlinear_charts

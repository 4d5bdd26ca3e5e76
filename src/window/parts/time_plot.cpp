#include "window/parts/time_plot.h"

#include <QGraphicsLayout>
#include <QObject>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "window/parts/chart_axes.h"

namespace kelvora {

namespace {

// Gives the charts margins that put their plot areas' edges in line. The
// offsets go to the layouts' contents margins, which take fractions of a
// pixel as the label widths do; the charts' own margins stay as made.
void AlignTimeCharts(const std::vector<QChartView*>& views) {
  std::vector<double> lefts(views.size());
  std::vector<double> rights(views.size());
  double left = 0.0;
  double right = 0.0;
  for (std::size_t i = 0; i < views.size(); ++i) {
    QGraphicsLayout* layout = views[i]->chart()->layout();
    // The area of the offsets last set, not of a layout still pending.
    layout->activate();
    const QRectF area = views[i]->chart()->plotArea();
    qreal offsetLeft = 0.0;
    qreal offsetRight = 0.0;
    layout->getContentsMargins(&offsetLeft, nullptr, &offsetRight, nullptr);
    // Each chart's plot-area edges as its labels alone would put them.
    lefts[i] = area.left() - offsetLeft;
    rights[i] = views[i]->chart()->size().width() - area.right() - offsetRight;
    left = std::max(left, lefts[i]);
    right = std::max(right, rights[i]);
  }
  for (std::size_t i = 0; i < views.size(); ++i) {
    QGraphicsLayout* layout = views[i]->chart()->layout();
    qreal top = 0.0;
    qreal bottom = 0.0;
    qreal oldLeft = 0.0;
    qreal oldRight = 0.0;
    layout->getContentsMargins(&oldLeft, &top, &oldRight, &bottom);
    const double newLeft = left - lefts[i];
    const double newRight = right - rights[i];
    if (newLeft != oldLeft || newRight != oldRight) layout->setContentsMargins(newLeft, top, newRight, bottom);
  }
}

}  // namespace

QList<QPointF> PlotPoints(const std::vector<double>& time, const std::vector<double>& value) {
  QList<QPointF> points;
  const std::size_t n = std::min(time.size(), value.size());
  if (n <= kMaxPlotPoints) {
    points.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) points.append(QPointF(time[i], value[i]));
    return points;
  }
  const std::size_t buckets = kMaxPlotPoints / 2;
  const std::size_t size = (n + buckets - 1) / buckets;
  points.reserve(static_cast<qsizetype>(kMaxPlotPoints));
  for (std::size_t begin = 0; begin < n; begin += size) {
    const std::size_t end = std::min(begin + size, n);
    const auto [low, high] = std::minmax_element(value.begin() + static_cast<std::ptrdiff_t>(begin),
                                                 value.begin() + static_cast<std::ptrdiff_t>(end));
    auto first = static_cast<std::size_t>(low - value.begin());
    auto second = static_cast<std::size_t>(high - value.begin());
    if (first > second) std::swap(first, second);
    points.append(QPointF(time[first], value[first]));
    if (second != first) points.append(QPointF(time[second], value[second]));
  }
  return points;
}

std::pair<double, double> PaddedRange(double low, double high) {
  if (!(high > low)) {
    const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
    return {low - half, high + half};
  }
  const double pad = 0.05 * (high - low);
  return {low - pad, high + pad};
}

QChartView* MakeTimeChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeXYPlot(parent, name, tip);
  AddLine(view, QStringLiteral("data"), QPen(QColor(0, 0, 160), 1));
  AddLine(view, QStringLiteral("cursor"), QPen(QColor(220, 0, 0), 1.5));
  return view;
}

QChartView* MakeProfileChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeXYPlot(parent, name, tip);
  SetStoryAxis(AxisOf(view, Qt::Vertical), 0);
  AddLine(view, QStringLiteral("profile"), QPen(QColor(200, 0, 0), 1.5))->setPointsVisible(true);
  return view;
}

void ShowSeries(QChartView* view, const std::vector<double>& time, const std::vector<double>& value) {
  NamedSeries(view, QStringLiteral("data"))->replace(PlotPoints(time, value));
  NamedSeries(view, QStringLiteral("cursor"))->clear();
  if (time.empty()) return;
  const auto [tLow, tHigh] =
      time.size() > 1 ? std::pair(time.front(), time.back()) : PaddedRange(time.front(), time.front());
  SetNiceRange(AxisOf(view, Qt::Horizontal), tLow, tHigh, 8);
  const auto [low, high] = std::minmax_element(value.begin(), value.end());
  const auto [yLow, yHigh] = PaddedRange(*low, *high);
  // Three or four round ticks: a low plot elides the labels of more.
  SetNiceRange(AxisOf(view, Qt::Vertical), yLow, yHigh, 3);
}

void ShowCursor(QChartView* view, double time) {
  const QValueAxis* y = AxisOf(view, Qt::Vertical);
  NamedSeries(view, QStringLiteral("cursor"))->replace({QPointF(time, y->min()), QPointF(time, y->max())});
}

void ShowProfile(QChartView* view, const std::vector<double>& value, double low) {
  QList<QPointF> points;
  double high = low;
  for (std::size_t i = 0; i < value.size(); ++i) {
    points.append(QPointF(value[i], static_cast<double>(i + 1)));
    high = std::max(high, value[i]);
    low = std::min(low, value[i]);
  }
  NamedSeries(view, QStringLiteral("profile"))->replace(points);
  // Two intervals at most, fewer where their labels would not fit the narrow
  // profile whole.
  SetNiceRangeToFit(AxisOf(view, Qt::Horizontal), low, high > low ? high : low + 1.0, view->chart()->plotArea().width(),
                    2);
  SetStoryAxis(AxisOf(view, Qt::Vertical), static_cast<int>(value.size()));
}

void LineUpTimeCharts(std::vector<QChartView*> views) {
  for (QChartView* view : views) {
    // The alignment's offsets shrink the chart's own background: the view
    // paints the whole of it white instead.
    view->chart()->setBackgroundVisible(false);
    view->setBackgroundBrush(Qt::white);
    // Queued: the offsets are set after the layout that moved the area.
    QObject::connect(
        view->chart(), &QChart::plotAreaChanged, view, [views] { AlignTimeCharts(views); }, Qt::QueuedConnection);
  }
}

}  // namespace kelvora

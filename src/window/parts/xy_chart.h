#pragma once
// The set-up of the windows' x-y charts: the view with its chart, its axes,
// named series on them and its legend. Every series is attached to every
// axis of its chart, whichever came first, and found by its object name, as
// the tests find it. Two looks: MakeChartView keeps Qt Charts' own;
// MakeChart is the compact plot of the record-driven windows, which share a
// row: narrow margins, a small bold title, no legend, square corners and no
// keyboard focus.
#include <QColor>
#include <QPen>
#include <QString>
#include <QtCharts/QLineSeries>
#include <optional>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QScatterSeries;
class QValueAxis;
class QWidget;

namespace kelvora {

// The dark red of limits, and the pen of a limit line or of a curve drawn
// against another: 2 pixels, dashed.
inline const QColor kLimitColour(0xc0, 0x30, 0x30);
QPen LimitPen();

// The numbers of the chart's axes and series with the locale's decimal
// separator, as every figure of the windows (MakeChartView does it).
void LocalizeNumbers(QChart* chart);
// A view named `name` of a chart in Qt Charts' look, antialiased.
QChartView* MakeChartView(QWidget* parent, const char* name, const QString& tip);
// A view named `name` of a compact chart.
QChartView* MakeChart(QWidget* parent, const char* name, const QString& tip);
// A compact chart with a plot axis across and one up.
QChartView* MakeXYPlot(QWidget* parent, const char* name, const QString& tip);
// A value axis with the small labels of the compact charts.
QValueAxis* MakePlotAxis();

// Adds `axis` at `alignment` (Qt::AlignBottom across, Qt::AlignLeft up).
void AddAxis(const QChartView* view, QAbstractAxis* axis, Qt::Alignment alignment);
// Adds a value axis of Qt Charts' look, labelled in the printf `format`.
QValueAxis* AddValueAxis(const QChartView* view, Qt::Alignment alignment, const QString& format);
// The chart's first axis of `orientation`, when it is a value axis.
QValueAxis* AxisOf(const QChartView* view, Qt::Orientation orientation);

void AddSeries(const QChartView* view, QAbstractSeries* series);
// A line named `name` in `pen` (the chart theme's when none), with or
// without an entry in the legend.
QLineSeries* AddLine(const QChartView* view, const QString& name, const std::optional<QPen>& pen = std::nullopt,
                     bool inLegend = true);
// Points `size` pixels wide named `name`, in `colour` or the theme's. With
// a `border` colour they keep Qt Charts' own thin outline in it; without,
// the theme's wider one.
QScatterSeries* AddMarks(const QChartView* view, const QString& name, double size,
                         const std::optional<QColor>& colour = std::nullopt,
                         const std::optional<QColor>& border = std::nullopt);
// The chart's series named `name`; as a `Series`, when it is one.
QAbstractSeries* FindSeries(const QChartView* view, const QString& name);
template <class Series = QLineSeries>
Series* NamedSeries(const QChartView* view, const QString& name) {
  return qobject_cast<Series*>(FindSeries(view, name));
}

void ShowLegend(const QChartView* view, Qt::Alignment alignment);
// Leaves `series` out of the legend shown, which names the others.
void KeepOutOfLegend(const QChartView* view, QAbstractSeries* series);

// The chart's title and its axes' titles.
void NameChart(const QChartView* view, const QString& title, const QString& across, const QString& up);
// Empties every series of the chart.
void ClearChart(const QChartView* view);

}  // namespace kelvora

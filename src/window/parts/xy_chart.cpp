#include "window/parts/xy_chart.h"

#include <QLocale>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <clocale>

#include "platform/locale_info.h"

namespace kelvora {

QPen LimitPen() { return {kLimitColour, 2, Qt::DashLine}; }

void LocalizeNumbers(QChart* chart) {
  // The C library's LC_NUMERIC, which the windows' figures follow (Qt's
  // system locale may have been read from other variables), without
  // thousands separators, which no figure of the windows has.
  const char* name = std::setlocale(LC_NUMERIC, nullptr);
  QLocale locale = LocaleDecimalSeparator() == "." ? QLocale::c() : QLocale(QString::fromLatin1(name ? name : "C"));
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  chart->setLocale(locale);
  chart->setLocalizeNumbers(true);
}

QChartView* MakeChartView(QWidget* parent, const char* name, const QString& tip) {
  auto* view = new QChartView(new QChart, parent);
  LocalizeNumbers(view->chart());
  view->setObjectName(QString::fromLatin1(name));
  view->setRenderHint(QPainter::Antialiasing);
  view->setToolTip(tip);
  return view;
}

QChartView* MakeChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChartView(parent, name, tip);
  QChart* chart = view->chart();
  QFont font = chart->titleFont();
  font.setPointSizeF(8.5);
  font.setBold(true);
  chart->setTitleFont(font);
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  view->setFocusPolicy(Qt::NoFocus);
  return view;
}

QChartView* MakeXYPlot(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChart(parent, name, tip);
  AddAxis(view, MakePlotAxis(), Qt::AlignBottom);
  AddAxis(view, MakePlotAxis(), Qt::AlignLeft);
  return view;
}

QValueAxis* MakePlotAxis() {
  auto* axis = new QValueAxis;
  QFont font = axis->labelsFont();
  font.setPointSizeF(7.5);
  axis->setLabelsFont(font);
  axis->setTitleFont(font);
  axis->setLabelFormat(QStringLiteral("%.3g"));
  // An empty plot's 0 to 1 in halves: quarters ("0.25") would be elided on
  // a narrow plot.
  axis->setTickCount(3);
  return axis;
}

void AddAxis(const QChartView* view, QAbstractAxis* axis, Qt::Alignment alignment) {
  view->chart()->addAxis(axis, alignment);
  for (QAbstractSeries* series : view->chart()->series()) series->attachAxis(axis);
}

QValueAxis* AddValueAxis(const QChartView* view, Qt::Alignment alignment, const QString& format) {
  auto* axis = new QValueAxis;
  axis->setLabelFormat(format);
  AddAxis(view, axis, alignment);
  return axis;
}

QValueAxis* AxisOf(const QChartView* view, Qt::Orientation orientation) {
  const QList<QAbstractAxis*> axes = view->chart()->axes(orientation);
  return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

void AddSeries(const QChartView* view, QAbstractSeries* series) {
  view->chart()->addSeries(series);
  for (QAbstractAxis* axis : view->chart()->axes()) series->attachAxis(axis);
}

QLineSeries* AddLine(const QChartView* view, const QString& name, const std::optional<QPen>& pen, bool inLegend) {
  auto* series = new QLineSeries;
  series->setObjectName(name);
  // Before adding: the chart's theme leaves a pen already set alone.
  if (pen) series->setPen(*pen);
  AddSeries(view, series);
  if (!inLegend) KeepOutOfLegend(view, series);
  return series;
}

QScatterSeries* AddMarks(const QChartView* view, const QString& name, double size, const std::optional<QColor>& colour,
                         const std::optional<QColor>& border) {
  auto* series = new QScatterSeries;
  series->setObjectName(name);
  series->setMarkerSize(size);
  if (colour) series->setColor(*colour);
  // Before adding, as a line's pen: the theme leaves a border set alone.
  if (border) series->setBorderColor(*border);
  AddSeries(view, series);
  return series;
}

QAbstractSeries* FindSeries(const QChartView* view, const QString& name) {
  for (QAbstractSeries* series : view->chart()->series()) {
    if (series->objectName() == name) return series;
  }
  return nullptr;
}

void ShowLegend(const QChartView* view, Qt::Alignment alignment) {
  view->chart()->legend()->setVisible(true);
  view->chart()->legend()->setAlignment(alignment);
}

void KeepOutOfLegend(const QChartView* view, QAbstractSeries* series) {
  for (QLegendMarker* marker : view->chart()->legend()->markers(series)) marker->setVisible(false);
}

void NameChart(const QChartView* view, const QString& title, const QString& across, const QString& up) {
  view->chart()->setTitle(title);
  AxisOf(view, Qt::Horizontal)->setTitleText(across);
  AxisOf(view, Qt::Vertical)->setTitleText(up);
}

void ClearChart(const QChartView* view) {
  for (QAbstractSeries* series : view->chart()->series()) {
    if (auto* line = qobject_cast<QXYSeries*>(series)) line->clear();
  }
}

}  // namespace kelvora

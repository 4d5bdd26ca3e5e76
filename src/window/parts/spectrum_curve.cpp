#include "window/parts/spectrum_curve.h"

#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "window/parts/chart_axes.h"
#include "window/parts/xy_chart.h"

namespace kelvora {

// Samples between 0 and the last period, on top of the corners.
constexpr int kCurveSamples = 400;

SpectrumChart::SpectrumChart(QWidget* parent, const char* name, const QString& tip, Qt::Alignment legend)
    : view(MakeChartView(parent, name, tip)),
      periodAxis(AddValueAxis(view, Qt::AlignBottom, QStringLiteral("%.1f"))),
      saAxis(AddValueAxis(view, Qt::AlignLeft, QStringLiteral("%.3g"))) {
  ShowLegend(view, legend);
}

void SpectrumChart::AddDesignCurve(const char* name, const std::optional<QPen>& pen) {
  designCurve = AddLine(view, QString::fromLatin1(name), pen);
}

void SpectrumChart::AddModeMarks() { modeMarks = AddMarks(view, QStringLiteral("ModePeriods"), 9.0); }

double SpectrumChart::ShowDesign(const Spectrum& spectrum, const std::vector<double>& periods) const {
  QList<QPointF> curve;
  curve.reserve(static_cast<qsizetype>(periods.size()));
  double highest = 0.0;
  for (double t : periods) {
    const double sa = spectrum.Sa(t);
    curve << QPointF(t, sa);
    highest = std::max(highest, sa);
  }
  designCurve->replace(curve);
  return highest;
}

void SpectrumChart::ShowRange(double last, int periodTicks, double highest) const {
  SetNiceRange(periodAxis, 0.0, last, periodTicks);
  SetNiceRange(saAxis, 0.0, highest, 5);
}

void SpectrumChart::ShowDesignTo(const Spectrum& spectrum, double longest) const {
  double end = 0.0;
  switch (spectrum.code) {
    case SpectrumCode::Gb50011:
    case SpectrumCode::Ec8:
      end = spectrum.CurveEnd();
      break;
    case SpectrumCode::Asce7:
      end = std::min(std::max(4.0, 1.5 * spectrum.ts), 1.25 * spectrum.tl);
      break;
    case SpectrumCode::Table:
      end = spectrum.points.back().period;
      break;
  }
  const double last = std::max(end, 1.1 * longest);
  std::vector<double> periods = spectrum.BranchPeriods();
  for (int s = 0; s <= kCurveSamples; ++s) periods.push_back(last * s / kCurveSamples);
  if (spectrum.code == SpectrumCode::Table) {
    for (const SpectrumPoint& point : spectrum.points) periods.push_back(point.period);
  }
  std::sort(periods.begin(), periods.end());
  std::erase_if(periods, [last](double t) { return t < 0.0 || t > last; });
  ShowRange(last, 10, ShowDesign(spectrum, periods));
}

}  // namespace kelvora

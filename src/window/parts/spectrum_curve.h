#pragma once
// The chart of a design spectrum: its curve Sa(T) in g over the period, the
// building's mode periods marked, both axes from 0 in round ticks. The
// spectrum window shows it alone, the record-spectrum page under the
// record's own spectrum; both draw the design curve here.
#include <QPen>
#include <QString>
#include <optional>
#include <vector>

#include "response/spectrum.h"

class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QWidget;

namespace kelvora {

struct SpectrumChart {
  // A view named `name` in Qt Charts' look, the period across and the
  // acceleration up, its legend at `legend`. The series come after, in the
  // order of the legend.
  SpectrumChart(QWidget* parent, const char* name, const QString& tip, Qt::Alignment legend);

  // The design curve named `name`, in `pen` or the theme's.
  void AddDesignCurve(const char* name, const std::optional<QPen>& pen = std::nullopt);
  // The mode periods' marks, "ModePeriods".
  void AddModeMarks();
  // Draws Sa of `spectrum` at `periods` (increasing); the highest Sa drawn.
  double ShowDesign(const Spectrum& spectrum, const std::vector<double>& periods) const;
  // Draws the design curve through its corners (and a table's points) from
  // 0 to past both the end of the code's curve and `longest`, the longest
  // mode period, and fits the axes to it.
  void ShowDesignTo(const Spectrum& spectrum, double longest) const;
  // The period from 0 to `last` in `periodTicks` intervals at most, the
  // acceleration from 0 to `highest`.
  void ShowRange(double last, int periodTicks, double highest) const;

  QChartView* view;
  QValueAxis* periodAxis;
  QValueAxis* saAxis;
  QLineSeries* designCurve = nullptr;
  QScatterSeries* modeMarks = nullptr;
};

}  // namespace kelvora

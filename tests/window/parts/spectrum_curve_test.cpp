// The design-spectrum chart the spectrum window and the record-spectrum
// page share.
#include "window/parts/spectrum_curve.h"

#include <gtest/gtest.h>

#include <QChartView>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "response/spectrum.h"

namespace kelvora::testing {
namespace {

// A table spectrum of three points, in a file of `dir`.
Spectrum TableSpectrum(const QTemporaryDir& dir) {
  const std::string path = dir.filePath(QStringLiteral("table.txt")).toStdString();
  std::ofstream(path) << "0 0.2\n0.45 0.8\n3.3 0.3\n";
  return ParseSpectrum("table:" + path);
}

TEST(SpectrumChart, DrawsTheDesignCurveFromZeroThroughItsCornersPastTheLongestModeOnAxesThatHoldIt) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    Spectrum spectrum;
    double longest;  // s
    double last;     // s, where the curve ends
  };
  const Spectrum gb = ParseSpectrum("gb50011:intensity=8,site=II,group=1");
  const std::vector<Case> cases = {
      {gb, 1.2, 6.0},                  // to the end of the code's curve
      {gb, 8.0, 8.8},                  // a tenth past the longest mode beyond it
      {TableSpectrum(dir), 1.0, 3.3},  // to the table's last point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spectrum.text);
    SpectrumChart chart(nullptr, "Chart", QString(), Qt::AlignRight);
    const std::unique_ptr<QChartView> owner(chart.view);
    chart.AddDesignCurve("Design");
    chart.ShowDesignTo(c.spectrum, c.longest);
    const QList<QPointF> curve = chart.designCurve->points();
    ASSERT_GT(curve.size(), 400);
    EXPECT_EQ(curve.front().x(), 0.0);
    EXPECT_NEAR(curve.back().x(), c.last, 1e-12);
    double highest = 0.0;
    for (const QPointF& p : curve) {
      EXPECT_EQ(p.y(), c.spectrum.Sa(p.x())) << p.x();
      highest = std::max(highest, p.y());
    }
    std::vector<double> corners = c.spectrum.BranchPeriods();
    for (const SpectrumPoint& point : c.spectrum.points) corners.push_back(point.period);
    for (double corner : corners) {
      if (corner > c.last) continue;
      EXPECT_TRUE(std::any_of(curve.begin(), curve.end(), [corner](QPointF p) { return p.x() == corner; })) << corner;
    }
    EXPECT_EQ(chart.periodAxis->min(), 0.0);
    EXPECT_GE(chart.periodAxis->max(), c.last);
    EXPECT_EQ(chart.saAxis->min(), 0.0);
    EXPECT_GE(chart.saAxis->max(), highest);
  }
}

}  // namespace
}  // namespace kelvora::testing

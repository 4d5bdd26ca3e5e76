// Round ticks on the analysis windows' value axes.
#include "window/parts/chart_axes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace kelvora::testing {
namespace {

bool IsRoundStep(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double mantissa = step / power;
  for (const double round : {1.0, 2.0, 2.5, 5.0}) {
    if (std::fabs(mantissa - round) < 1e-9) return true;
  }
  return false;
}

TEST(NiceScale, CoversTheDataWithRoundStepsAndLabelsThatPrintEveryTickExactly) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> exponent(-6.0, 7.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 2000; ++trial) {
    const double size = std::pow(10.0, exponent(rng));
    double low = unit(rng) * size;
    double high = unit(rng) * size;
    if (low > high) std::swap(low, high);
    const int maxTicks = 2 + trial % 9;
    const NiceScale scale = ChooseNiceScale(low, high, maxTicks);
    ASSERT_TRUE(IsRoundStep(scale.step)) << low << " " << high;
    EXPECT_LE(scale.min, low + scale.step * 1e-9);
    EXPECT_GE(scale.max, high - scale.step * 1e-9);
    const double intervals = (scale.max - scale.min) / scale.step;
    EXPECT_NEAR(intervals, std::round(intervals), 1e-6);
    EXPECT_LE(std::lround(intervals), maxTicks) << low << " " << high;
    for (long i = 0; i <= std::lround(intervals); ++i) {
      const double tick = scale.min + static_cast<double>(i) * scale.step;
      const QString text = QString::asprintf(LabelFormat(scale).toLatin1().constData(), tick);
      EXPECT_FALSE(text.contains(QLatin1Char('e'))) << text.toStdString();
      EXPECT_NEAR(text.toDouble(), tick, scale.step * 1e-6) << text.toStdString();
    }
  }
}

TEST(NiceScale, WorkedRanges) {
  struct Case {
    double low, high;
    int maxTicks;
    double min, max, step;
    int decimals;
  };
  const Case cases[] = {
      {0, 9.99, 5, 0, 10, 2, 0},      // not 9.99 as the last tick
      {0, 1500, 6, 0, 1500, 250, 0},  // not 1.5e+03
      {-0.031, 0.047, 4, -0.05, 0.05, 0.025, 3},
      {2, 2, 6, 1, 3, 0.5, 1},  // one value: a range around it
      {0, 0, 6, -1, 1, 0.5, 1},
  };
  for (const Case& c : cases) {
    const NiceScale scale = ChooseNiceScale(c.low, c.high, c.maxTicks);
    EXPECT_DOUBLE_EQ(scale.min, c.min) << c.low << " " << c.high;
    EXPECT_DOUBLE_EQ(scale.max, c.max) << c.low << " " << c.high;
    EXPECT_DOUBLE_EQ(scale.step, c.step) << c.low << " " << c.high;
    EXPECT_EQ(scale.decimals, c.decimals) << c.low << " " << c.high;
  }
  const NiceScale none = ChooseNiceScale(NAN, 1, 5);
  EXPECT_EQ(none.min, 0);
  EXPECT_EQ(none.max, 1);
}

TEST(NiceScale, SetsTheAxis) {
  QValueAxis axis;
  SetNiceRange(&axis, 0, 9.99, 5);
  EXPECT_EQ(axis.min(), 0);
  EXPECT_EQ(axis.max(), 10);
  EXPECT_EQ(axis.tickCount(), 6);
  EXPECT_EQ(axis.labelFormat(), QStringLiteral("%.0f"));
}

TEST(NiceScale, TakesFewerIntervalsWhereTheirLabelsWouldNotFitWhole) {
  QValueAxis axis;
  const QFontMetrics metrics(axis.labelsFont());
  const int label = metrics.horizontalAdvance(QStringLiteral("20000")) + 8;
  // 0, 10000, 20000 need three label widths; 0 and 20000 two.
  SetNiceRangeToFit(&axis, 0, 19795.9, 3 * label, 2);
  EXPECT_EQ(axis.tickCount(), 3);
  SetNiceRangeToFit(&axis, 0, 19795.9, 3 * label - 1, 2);
  EXPECT_EQ(axis.tickCount(), 2);
  EXPECT_EQ(axis.max(), 20000);
  // Never fewer than one interval, however narrow.
  SetNiceRangeToFit(&axis, 0, 19795.9, 0, 2);
  EXPECT_EQ(axis.tickCount(), 2);
}

TEST(StoryAxis, TicksAtWholeStoriesOnARoundStepForEveryStoryCount) {
  QValueAxis axis;
  for (int stories = 0; stories <= 100; ++stories) {
    SetStoryAxis(&axis, stories);
    const int top = std::max(stories, 1);
    EXPECT_EQ(axis.min(), 0);
    EXPECT_EQ(axis.max(), top);
    // The smallest of 1, 2, 5, 10 that gives at most ten intervals.
    const std::vector<double> steps = {1, 2, 5, 10};
    const auto chosen = std::find(steps.begin(), steps.end(), axis.tickInterval());
    ASSERT_NE(chosen, steps.end()) << stories << ": " << axis.tickInterval();
    EXPECT_LE(top / *chosen, 10.0) << stories;
    if (chosen != steps.begin()) {
      EXPECT_GT(top / *(chosen - 1), 10.0) << stories;
    }
  }
}

// The labels as the chart draws them: whole story numbers, the padding of
// single digits blank, never a character the label formatter cannot carry
// (it drew "?5" once).
TEST(StoryAxis, LabelsAreDrawnAsPlainNumbers) {
  for (int stories : {5, 12}) {
    QChartView view;
    auto* series = new QLineSeries;
    series->append(1.0, 1.0);
    view.chart()->addSeries(series);
    auto* axis = new QValueAxis;
    view.chart()->addAxis(axis, Qt::AlignLeft);
    series->attachAxis(axis);
    SetStoryAxis(axis, stories);
    view.resize(300, 400);
    view.show();
    QApplication::processEvents();
    QStringList labels;
    for (QGraphicsItem* item : view.scene()->items()) {
      if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text != nullptr && text->isVisible()) {
        labels << text->toPlainText();
      }
    }
    labels.removeAll(QString());  // the untitled axis
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QString& l) { return l.trimmed() == "2"; }))
        << labels.join('|').toStdString();
    for (const QString& label : labels) {
      bool whole = false;
      label.trimmed().toInt(&whole);
      EXPECT_TRUE(whole) << stories << ": '" << label.toStdString() << "'";
    }
  }
}

}  // namespace
}  // namespace kelvora::testing

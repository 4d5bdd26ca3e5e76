// The loop that grows while a response plays, shared by the nonlinear and the
// devices windows.
#include "window/parts/growing_loop.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QValueAxis>
#include <string>

#include "window/parts/handler_guard.h"
#include "window/parts/xy_chart.h"

namespace kelvora::testing {
namespace {

// Frame f of item i is the point (f, 10 i + f).
QPointF Ramp(std::size_t f, std::size_t i) { return {static_cast<double>(f), 10.0 * static_cast<double>(i) + f}; }

// A guard that would show an error; none is expected.
HandlerGuard& Guard() {
  static HandlerGuard guard([](const std::string& text) { ADD_FAILURE() << text; });
  return guard;
}

QList<QPointF> Loop(const GrowingLoop& box) { return NamedSeries(box.chart(), "loop")->points(); }

TEST(GrowingLoop, DrawsTheChosenItemUpToTheFrameShownWithTheFrameMarked) {
  GrowingLoop box(Guard(), "Chooser", "Chart", QString(), QString(), Qt::blue);
  box.SetSource({"a", "b", "c"}, 2, 5, Ramp);
  ASSERT_EQ(box.chooser()->currentIndex(), 2);
  box.ShowFrame(3);
  EXPECT_EQ(Loop(box), (QList<QPointF>{{0, 20}, {1, 21}, {2, 22}, {3, 23}}));
  EXPECT_EQ(NamedSeries<QScatterSeries>(box.chart(), "now")->points(), (QList<QPointF>{{3, 23}}));
  // The axes hold the whole loop of the item, the frames not yet shown too.
  const QValueAxis* x = AxisOf(box.chart(), Qt::Horizontal);
  const QValueAxis* y = AxisOf(box.chart(), Qt::Vertical);
  EXPECT_LE(x->min(), 0.0);
  EXPECT_GE(x->max(), 4.0);
  EXPECT_LE(y->min(), 20.0);
  EXPECT_GE(y->max(), 24.0);

  // A frame past the source's draws nothing new.
  box.ShowFrame(5);
  EXPECT_EQ(Loop(box).size(), 4);
  // Another item is drawn at the frame shown.
  box.chooser()->setCurrentIndex(0);
  EXPECT_EQ(Loop(box), (QList<QPointF>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(GrowingLoop, KeepsTheChoiceAcrossNewResultsWhileItExistsAndDoesNotSignalIt) {
  GrowingLoop box(Guard(), "Chooser", "Chart", QString(), QString(), Qt::blue);
  QSignalSpy changed(box.chooser(), &QComboBox::currentIndexChanged);
  box.SetSource({"a", "b", "c"}, 0, 5, Ramp);
  box.chooser()->setCurrentIndex(1);
  ASSERT_EQ(changed.count(), 1);
  box.SetSource({"a", "b", "c"}, 0, 5, Ramp);
  EXPECT_EQ(box.chooser()->currentIndex(), 1);
  // Fewer items: the preferred one.
  box.SetSource({"a"}, 0, 5, Ramp);
  EXPECT_EQ(box.chooser()->currentIndex(), 0);
  EXPECT_EQ(changed.count(), 1);

  box.ShowFrame(2);
  box.Clear();
  EXPECT_EQ(box.chooser()->count(), 0);
  EXPECT_TRUE(Loop(box).isEmpty());
  // Nothing to draw after a clear.
  box.ShowRange();
  box.ShowFrame(0);
  EXPECT_TRUE(Loop(box).isEmpty());
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
}  // namespace kelvora::testing

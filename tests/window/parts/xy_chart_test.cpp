// The x-y chart set-up the windows share.
#include "window/parts/xy_chart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>
#include <filesystem>
#include <memory>
#include <string>

#include "support/german_locale.h"

namespace kelvora::testing {
namespace {

TEST(XYChart, EverySeriesReachesEveryAxisAndIsFoundByItsNameAsWhatItIs) {
  std::unique_ptr<QChartView> view(MakeChartView(nullptr, "Chart", QString()));
  QLineSeries* before = AddLine(view.get(), QStringLiteral("before"));
  QValueAxis* across = AddValueAxis(view.get(), Qt::AlignBottom, QStringLiteral("%.1f"));
  QValueAxis* up = AddValueAxis(view.get(), Qt::AlignLeft, QStringLiteral("%.1f"));
  QLineSeries* after = AddLine(view.get(), QStringLiteral("after"));
  QScatterSeries* marks = AddMarks(view.get(), QStringLiteral("marks"), 8.0);
  for (QAbstractSeries* series : view->chart()->series()) {
    EXPECT_EQ(series->attachedAxes(), (QList<QAbstractAxis*>{across, up})) << series->objectName().toStdString();
  }
  EXPECT_EQ(AxisOf(view.get(), Qt::Horizontal), across);
  EXPECT_EQ(AxisOf(view.get(), Qt::Vertical), up);
  EXPECT_EQ(NamedSeries(view.get(), QStringLiteral("before")), before);
  EXPECT_EQ(NamedSeries(view.get(), QStringLiteral("after")), after);
  EXPECT_EQ(NamedSeries<QScatterSeries>(view.get(), QStringLiteral("marks")), marks);
  // Points are no line, and a name not there is nothing.
  EXPECT_EQ(NamedSeries(view.get(), QStringLiteral("marks")), nullptr);
  EXPECT_EQ(NamedSeries(view.get(), QStringLiteral("none")), nullptr);
}

TEST(XYChart, AxisNumbersTakeTheLocalesDecimalSeparatorWithoutGrouping) {
  std::unique_ptr<QChartView> plain(MakeChartView(nullptr, "Chart", QString()));
  EXPECT_TRUE(plain->chart()->localizeNumbers());
  EXPECT_EQ(plain->chart()->locale().toString(12345.5, 'f', 1), QStringLiteral("12345.5"));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelvora-chart-" + std::to_string(::getpid()));
  if (!MakeGermanLocale(folder.string())) GTEST_SKIP() << "localedef or the de_DE locale source is missing";
  {
    const GermanLocale german(folder.string());
    ASSERT_TRUE(german.active());
    std::unique_ptr<QChartView> view(MakeChartView(nullptr, "Chart", QString()));
    EXPECT_EQ(view->chart()->locale().toString(12345.5, 'f', 1), QStringLiteral("12345,5"));
  }
  std::filesystem::remove_all(folder);
}

TEST(XYChart, ALineKeptOutOfTheLegendHasNoEntryAndKeepsItsPen) {
  std::unique_ptr<QChartView> view(MakeChartView(nullptr, "Chart", QString()));
  ShowLegend(view.get(), Qt::AlignBottom);
  QLineSeries* named = AddLine(view.get(), QStringLiteral("named"));
  QLineSeries* kept = AddLine(view.get(), QStringLiteral("kept"), LimitPen(), false);
  // A legend's markers count as visible only on a shown view.
  view->show();
  const QLegend* legend = view->chart()->legend();
  EXPECT_TRUE(legend->isVisible());
  EXPECT_EQ(legend->alignment(), Qt::AlignBottom);
  ASSERT_EQ(legend->markers(named).size(), 1);
  EXPECT_TRUE(legend->markers(named).front()->isVisible());
  ASSERT_EQ(legend->markers(kept).size(), 1);
  EXPECT_FALSE(legend->markers(kept).front()->isVisible());
  // The chart's theme gives its colours only to series that have none.
  EXPECT_EQ(kept->pen(), QPen(kLimitColour, 2, Qt::DashLine));
  EXPECT_NE(named->pen().color(), kLimitColour);
}

TEST(XYChart, MarksWithABorderKeepTheThinOutlineInItsColourAndTheFillTheirOwn) {
  std::unique_ptr<QChartView> view(MakeChartView(nullptr, "Chart", QString()));
  const QColor fill(255, 140, 0);
  const QColor edge(0, 0, 160);
  QScatterSeries* themed = AddMarks(view.get(), QStringLiteral("themed"), 8.0, fill);
  QScatterSeries* bordered = AddMarks(view.get(), QStringLiteral("bordered"), 8.0, fill, edge);
  EXPECT_EQ(bordered->color(), fill);
  EXPECT_EQ(bordered->borderColor(), edge);
  EXPECT_EQ(themed->color(), fill);
  EXPECT_NE(themed->borderColor(), edge);
  // A border set once the chart has the marks would sit on the theme's
  // wider outline.
  EXPECT_LT(bordered->pen().widthF(), themed->pen().widthF());
}

}  // namespace
}  // namespace kelvora::testing

// The window 振型参与质量 on a real main window: opened from the 分析 menu,
// its table and chart against the engine's participation of the stored
// results, following Calculate and story edits, refusals, and copying.
#include "window/analyses/participation_window.h"

#include <QBarSeries>
#include <QBarSet>

#include "analysis_fixture.h"
#include "platform/number_text.h"
#include "response/modal_model.h"
#include "response/participation.h"
#include "window/text/unit_setting.h"

namespace kelvora::testing {
namespace {

// Each test opens the window through the fixture and compares what it displays with a
// ParticipationTable computed separately from the form's data. OpenWindow and Expected supply the
// two sides, and ExpectShows compares them across table, bars, curve and summary. The tests change
// the story table, story count or units between comparisons, so the order of edit, Calculate and
// Expected matters.
class ParticipationWindowTest : public AnalysisWindowTest {
 protected:
  // The unit system is reached through Units() rather than through the fixture, so a change made
  // by one test could carry over into the next. The copy test relies on KiloNewton, since it
  // expects masses headed "(t)".
  void TearDown() override { Units().Apply(UnitSystem::KiloNewton); }

  ParticipationWindow* OpenWindow() { return Open<ParticipationWindow>("N12"); }

  // Computed anew from form_->data() at each call and returned by value. A test that compares
  // across a Calculate must therefore keep its earlier table before clicking.
  ParticipationTable Expected() const {
    return ComputeParticipation(MakeModalModel(form_->data(), form_->data().storyCount));
  }

  static QBarSet* Shares(ParticipationWindow* window) {
    for (QAbstractSeries* series : In<QChartView>(window, "ParticipationChart")->chart()->series()) {
      if (auto* bars = qobject_cast<QBarSeries*>(series)) return bars->barSets().value(0);
    }
    // A fatal assertion needs a function returning void, so the failure is recorded here as
    // non-fatal.
    ADD_FAILURE() << "no bar series";
    return nullptr;
  }

  // The table, the bars, the cumulative curve and the 90 % line show `expected`.
  static void ExpectShows(ParticipationWindow* window, const ParticipationTable& expected) {
    const auto* table = In<CopyableTable>(window, "ParticipationTable");
    const auto n = static_cast<int>(expected.modes.size());
    // The size assertions come before the loop because the same k indexes the table, the bars and
    // the curve. A failed one leaves only this helper, and the calling test goes on.
    ASSERT_EQ(table->rowCount(), n);
    QBarSet* shares = Shares(window);
    ASSERT_EQ(shares->count(), n);
    const QList<QPointF> cumulative = Series(window, "ParticipationChart", "Cumulative")->points();
    ASSERT_EQ(cumulative.size(), n);
    for (int k = 0; k < n; ++k) {
      const ModeParticipation& m = expected.modes[static_cast<std::size_t>(k)];
      SCOPED_TRACE(k);
      EXPECT_EQ(Cell(table, k, 0), std::to_string(k + 1));
      // The tolerances are half a unit of the last digit shown: 5e-5 for four decimals, 5e-4 for
      // three, 5e-3 for two. A mass ratio of 0.81234, for example, is 81.234 % and may read
      // "81.23", which is off by 0.004.
      EXPECT_NEAR(std::stod(Cell(table, k, 1)), m.period, 5e-5);
      EXPECT_NEAR(std::stod(Cell(table, k, 3)), m.factor, 5e-5);
      EXPECT_NEAR(std::stod(Cell(table, k, 4)), m.effectiveMass, 5e-4);
      EXPECT_NEAR(std::stod(Cell(table, k, 5)), 100.0 * m.massRatio, 5e-3);
      EXPECT_NEAR(std::stod(Cell(table, k, 6)), 100.0 * m.cumulativeRatio, 5e-3);
      // Chart values never pass through text, so they must match as doubles, without the rounding
      // allowance given to the cells.
      EXPECT_DOUBLE_EQ(shares->at(k), 100.0 * m.massRatio);
      // The curve counts from 0 while the first column counts from 1. Bars are centred on whole
      // indices from 0, so this puts each point over the bar of its own mode.
      EXPECT_DOUBLE_EQ(cumulative[k].x(), k);
      EXPECT_DOUBLE_EQ(cumulative[k].y(), 100.0 * m.cumulativeRatio);
    }
    // Every mode together carries the whole mass.
    EXPECT_EQ(Cell(table, n - 1, 6), "100.00");
    const QList<QPointF> line90 = Series(window, "ParticipationChart", "Line90")->points();
    ASSERT_EQ(line90.size(), 2);
    EXPECT_EQ(line90[0].y(), 90.0);
    EXPECT_EQ(line90[1].y(), 90.0);
    // The line must reach at least from the first bar's centre to the last one's, and may run past
    // both. With one mode both bounds are 0.
    EXPECT_LE(line90[0].x(), 0.0);
    EXPECT_GE(line90[1].x(), n - 1);
    const std::string summary = In<QLabel>(window, "Summary")->text().toStdString();
    EXPECT_NE(summary.find("前 " + std::to_string(expected.modesFor90Percent) + " 个振型"), std::string::npos)
        << summary;
  }
};

TEST_F(ParticipationWindowTest, OpensFromTheMenuWithTheStartUpResultsAndIsRaisedAgainLater) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "振型参与质量");
  const ParticipationTable expected = Expected();
  ASSERT_EQ(expected.modes.size(), 12u);
  ExpectShows(window, expected);
  EXPECT_FALSE(BannerShown(window, "StaleBanner"));
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));

  window->close();
  // The same pointer shows that closing hid the window without destroying it, and the child count
  // below shows that no second one was made.
  EXPECT_EQ(OpenWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(form_->findChildren<ParticipationWindow*>().size(), 1);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(ParticipationWindowTest, AnEditMarksTheResultsStaleUntilTheNextCalculateRefreshesThem) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  const ParticipationTable before = Expected();
  StoryTable()->SetCell(1, 1, "2000");
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));
  // rfind with position 0 can match only at the start, so a result of 0 means the tooltip begins
  // with this text.
  EXPECT_EQ(In<QLabel>(window, "StaleBanner")->toolTip().toStdString().rfind("The story table has changed", 0), 0u);
  // The numbers stay those of the last Calculate.
  ExpectShows(window, before);

  Find<QPushButton>("Button2")->click();
  EXPECT_FALSE(BannerShown(window, "StaleBanner"));
  const ParticipationTable after = Expected();
  // Without a real difference between the two tables, a window that ignored Calculate would still
  // pass the comparison below.
  EXPECT_NE(after.modes[0].factor, before.modes[0].factor);
  ExpectShows(window, after);
}

TEST_F(ParticipationWindowTest, TheTableAndChartKeepTheirPlaceWhenTheStaleNoticeComesAndGoes) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  const QList<QWidget*> parts = {In<QWidget>(window, "ParticipationTable"), In<QWidget>(window, "ParticipationChart"),
                                 In<QWidget>(window, "CopyButton")};
  const std::vector<QRect> before = Places(window, parts);
  StoryTable()->SetCell(1, 1, "2000");
  // Equal places prove something only if the banner really appeared, hence the fatal check here
  // and again after Calculate.
  ASSERT_TRUE(BannerShown(window, "StaleBanner"));
  EXPECT_EQ(Places(window, parts), before);
  Find<QPushButton>("Button2")->click();
  ASSERT_FALSE(BannerShown(window, "StaleBanner"));
  EXPECT_EQ(Places(window, parts), before);
}

TEST_F(ParticipationWindowTest, OpensOnItsScreenAndShowsNumbersAndHeadingsWholeAtEverySize) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  auto* table = In<CopyableTable>(window, "ParticipationTable");
  ExpectOnScreen(window);
  for (const QSize size : {QSize(1200, 580), QSize(700, 450), QSize(400, 300)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    ExpectWholeTexts(table);
  }
  // Bold figures, the row reaching 90 %, are wider still.
  ScaleMassesAndCalculate(1000.0);
  // The window is still 400 by 300 from the last pass, so the wider figures are tried at the
  // narrowest size.
  ExpectWholeTexts(table);
}

TEST_F(ParticipationWindowTest, TheChartNamesItsModesWholeFromOneToAHundred) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  auto* chart = In<QChartView>(window, "ParticipationChart");
  // One window stays open throughout, so it has to grow from 1 mode to 12 and then to 100,
  // replacing the earlier bars and labels each time.
  for (const int stories : {1, 12, 100}) {
    SCOPED_TRACE(stories);
    CalculateUniform(stories);
    ExpectShows(window, Expected());
    ExpectWholeChartTexts(chart);
  }
}

TEST_F(ParticipationWindowTest, AWindowOpenedAfterAnEditSaysSo) {
  // The edit comes before the window exists, so no change notice can reach it; it has to find out
  // on opening that the results are stale.
  StoryTable()->SetCell(2, 4, "8.0E+05");
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));
  ExpectShows(window, Expected());
}

TEST_F(ParticipationWindowTest, ResultsOfAnotherStoryCountAreRefusedInTheWindowUntilCalculated) {
  Spinner()->setValue(13);
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));
  EXPECT_TRUE(BannerShown(window, "FailureBanner"));
  EXPECT_EQ(BannerText(window, "FailureBanner"), "无法计算：结果是 12 层的，但楼层数为 13；请先计算");
  // A refusal empties the table, bars and curve, so no figures for 12 stories stand beside a count
  // of 13.
  EXPECT_EQ(In<CopyableTable>(window, "ParticipationTable")->rowCount(), 0);
  EXPECT_EQ(Shares(window)->count(), 0);
  EXPECT_TRUE(Series(window, "ParticipationChart", "Cumulative")->points().isEmpty());
  EXPECT_TRUE(dialogs_->errors.empty());

  // SetCell takes the column before the row: these two calls fill columns 1 and 2 of row 13, the
  // added story, before calculating.
  StoryTable()->SetCell(1, 13, "500");
  StoryTable()->SetCell(2, 13, "7.0E+05");
  Find<QPushButton>("Button2")->click();
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));
  EXPECT_FALSE(BannerShown(window, "StaleBanner"));
  ExpectShows(window, Expected());
}

TEST_F(ParticipationWindowTest, MassesCarryTheUnitOfTheUnitSystem) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  const ParticipationTable expected = Expected();
  const std::string total = FormatFixed(expected.totalMass, 3, ".");
  for (const auto& [system, mass] : {std::pair{UnitSystem::Newton, "kg"}, std::pair{UnitSystem::None, "M"},
                                     std::pair{UnitSystem::KiloNewton, "t"}}) {
    // The window is already open, so each switch must rename the unit in place. The total is
    // formatted once, before the loop, because its digits must stay the same.
    Units().Apply(system);
    EXPECT_EQ(In<CopyableTable>(window, "ParticipationTable")->horizontalHeaderItem(4)->text().toStdString(),
              std::string("有效质量 M* (") + mass + ")");
    const std::string summary = In<QLabel>(window, "Summary")->text().toStdString();
    // The full stop after the unit pins the whole name, so a longer unit beginning with the same
    // letter would not match.
    EXPECT_NE(summary.find("总质量 Σm = " + total + " " + mass + "。"), std::string::npos) << summary;
    // The masses themselves do not change with their name.
    ExpectShows(window, expected);
  }
}

TEST_F(ParticipationWindowTest, TheTableCopiesAsTabSeparatedText) {
  ParticipationWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  auto* table = In<CopyableTable>(window, "ParticipationTable");

  In<QPushButton>(window, "CopyButton")->click();
  auto rows = ClipboardTable();
  // One heading row and twelve modes, which is why table row r is compared with clipboard row r +
  // 1 below.
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"振型", "周期 (s)", "频率 (Hz)", "参与系数 Γ", "有效质量 M* (t)",
                                               "质量比 (%)", "累计 (%)"}));
  for (int r = 0; r < 12; ++r) {
    ASSERT_EQ(rows[static_cast<std::size_t>(r + 1)].size(), 7u);
    for (int c = 0; c < 7; ++c)
      EXPECT_EQ(rows[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(c)], Cell(table, r, c));
  }

  // Ctrl+C copies the selected block without headings.
  QGuiApplication::clipboard()->clear();
  // The range is top, left, bottom, right: rows 1 to 2 and columns 4 to 5, so two lines of two
  // cells. A heading line would make three.
  table->setRangeSelected(QTableWidgetSelectionRange(1, 4, 2, 5), true);
  table->setFocus();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  rows = ClipboardTable();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{Cell(table, 1, 4), Cell(table, 1, 5)}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{Cell(table, 2, 4), Cell(table, 2, 5)}));
}

}  // namespace
}  // namespace kelvora::testing

// The processing of a record and the records shared by the analysis windows,
// through the real widgets of windows opened from the main window's menu: the
// baseline and band-pass boxes change the record's measures and the record
// the analysis runs; a record loaded in one window is offered in the others
// without its file being read again.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>

#include "record_fixture.h"
#include "response/modal_model.h"
#include "response/record_processing.h"
#include "response/record_spectrum.h"
#include "response/time_history.h"
#include "window/analyses/history_window.h"
#include "window/analyses/ida_window.h"
#include "window/analyses/nonlinear_window.h"
#include "window/parts/record_loader.h"
#include "window/parts/record_store.h"
#include "window/text/language.h"

namespace kelvora::testing {
namespace {

constexpr double kG = 9.80665;

// A ramped 1.5 Hz sine of 0.3 g on a baseline drifting from 0.02 g by
// 0.01 g/s, 8 s in steps of 0.01 s.
std::string DriftingRecord() {
  return PeerText(801, 0.01, [](double t) { return RampedSine(t, 0.3, 1.5) + 0.02 + 0.01 * t; });
}

class RecordProcessingWindowTest : public FrameWindowTest {
 protected:
  // Types `text` into a spin box as a user does, and confirms it.
  static void Type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  static QString Label(QWidget* window, const char* name) { return In<QLabel>(window, name)->text(); }

  // The measures line for a record run at `scale`, as the windows write it.
  static QString MeasuresText(const GroundMotion& record, double scale) {
    const GroundMotionMeasures m = MeasureGroundMotion(record, kG);
    const double factor = std::fabs(scale);
    return QString::fromUtf8("PGA %1 g，PGV %2 m/s，PGD %3 m")
        .arg(SignificantText(m.pga * factor), SignificantText(m.pgv * factor), SignificantText(m.pgd * factor));
  }

  // The first record the menu of a window's 最近的记录 button offers.
  static QAction* LatestRecord(QWidget* window) {
    auto* button = In<QToolButton>(window, "RecentRecordButton");
    EXPECT_TRUE(button->isEnabled());
    const QList<QAction*> actions = button->menu()->actions();
    EXPECT_FALSE(actions.isEmpty());
    return actions.isEmpty() ? nullptr : actions.front();
  }
};

TEST(SignificantText, ShowsThreeSignificantDigitsWithTheirZeros) {
  const std::pair<double, const char*> cases[] = {
      {0.279847, "0.280"},  {0.0312, "0.0312"},      {1.5, "1.50"},          {12.345, "12.3"},
      {736.4, "736"},       {1234.5, "1235"},        {0.000123, "1.23e-04"}, {0.0, "0"},
      {999999.0, "999999"}, {1234567.0, "1.23e+06"}, {-2.5e10, "-2.50e+10"}, {1e308, "1.00e+308"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(SignificantText(value).toStdString(), text) << value;
}

// A record of a sample of 1e308 (a run that cannot but overflow) shows its
// measures in a line that fits beside the boxes, not hundreds of digits.
TEST_F(RecordProcessingWindowTest, AHugeRecordsMeasuresAreShownInExponentForm) {
  auto* window = Open<NonlinearWindow>("N16");
  ASSERT_NE(window, nullptr);
  dialogs_->answers.push_back(
      WriteFile("huge.AT2", PeerText(101, 0.01, [](double t) { return t == 0.0 ? 1e308 : 0.1; })));
  QTest::mouseClick(In<QPushButton>(window, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));
  const QString measures = Label(window, "RecordMeasures");
  EXPECT_TRUE(measures.startsWith(QStringLiteral("PGA 1.00e+308 g"))) << measures.toStdString();
  EXPECT_LT(measures.size(), 60) << measures.toStdString();
}

// The boxes change the measures shown at once, mark the results out of date,
// and the next run is the engine's on the processed record; the record
// spectrum's summary follows too. A corner the record cannot take is refused
// in the window's language when the run is asked for.
TEST_F(RecordProcessingWindowTest, TheBoxesChangeTheRecordsMeasuresAndWhatTheHistoryRuns) {
  auto* window = Open<HistoryWindow>("N14");
  ASSERT_NE(window, nullptr);
  const std::string text = DriftingRecord();
  const GroundMotion raw = ParseRecord(text, "drift.AT2", {});
  dialogs_->answers.push_back(WriteFile("drift.AT2", text));
  QTest::mouseClick(In<QPushButton>(window, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));
  EXPECT_EQ(Label(window, "RecordMeasures"), MeasuresText(raw, 1.0));

  // Baseline order 1, chosen by key: the drift goes, and the measures with it.
  auto* baseline = In<QComboBox>(window, "BaselineBox");
  baseline->setFocus();
  QTest::keyClick(baseline, Qt::Key_Down);
  QTest::keyClick(baseline, Qt::Key_Down);
  ASSERT_EQ(baseline->currentIndex(), 2);
  const GroundMotion corrected = ProcessRecord(raw, {1, {}, {}});
  EXPECT_EQ(Label(window, "RecordMeasures"), MeasuresText(corrected, 1.0));
  EXPECT_LT(MeasureGroundMotion(corrected, kG).pgd, 0.2 * MeasureGroundMotion(raw, kG).pgd);
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));

  // The band-pass, switched on by mouse and its corners typed; the scale
  // multiplies what is shown.
  auto* filter = In<QCheckBox>(window, "FilterBox");
  auto* low = In<QDoubleSpinBox>(window, "LowCornerBox");
  auto* high = In<QDoubleSpinBox>(window, "HighCornerBox");
  EXPECT_FALSE(low->isEnabled());
  QTest::mouseClick(filter, Qt::LeftButton, {}, QPoint(4, filter->height() / 2));
  ASSERT_TRUE(filter->isChecked());
  EXPECT_TRUE(low->isEnabled() && high->isEnabled());
  Type(low, QStringLiteral("0.2"));
  Type(high, QStringLiteral("12"));
  Type(In<QDoubleSpinBox>(window, "ScaleBox"), QStringLiteral("2"));
  const RecordProcessing processing{1, 0.2, 12.0};
  const GroundMotion processed = ProcessRecord(raw, processing);
  EXPECT_EQ(Label(window, "RecordMeasures"), MeasuresText(processed, 2.0));

  QTest::mouseClick(In<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));
  EXPECT_FALSE(BannerShown(window, "StaleBanner"));
  ASSERT_TRUE(window->result().has_value());
  GroundMotion run = processed;
  for (double& a : run.acceleration) a *= 2.0;
  const HistoryResult expected = *RunTimeHistory(MakeModalModel(form_->data(), kStories), run, {});
  for (std::size_t i = 0; i < expected.stories.size(); ++i) {
    EXPECT_DOUBLE_EQ(window->result()->stories[i].displacement, expected.stories[i].displacement) << i;
  }
  const GroundMotionMeasures scaled = MeasureGroundMotion(run, kG);
  EXPECT_TRUE(
      Label(window, "RecordSummary")
          .startsWith(QString::fromUtf8("PGA %1 g，PGV %2 m/s，PGD %3 m")
                          .arg(SignificantText(scaled.pga), SignificantText(scaled.pgv), SignificantText(scaled.pgd))))
      << Label(window, "RecordSummary").toStdString();

  // A high corner above the record's Nyquist frequency of 50 Hz.
  Type(high, QStringLiteral("60"));
  const QString refusal = QString::fromUtf8("高截止频率 60 Hz 必须低于记录时间步长 0.01 s 对应的奈奎斯特频率 50 Hz");
  EXPECT_EQ(Label(window, "RecordMeasures"), refusal);
  EXPECT_EQ(Label(window, "RecordSummary"), refusal);
  const std::size_t errors = dialogs_->errors.size();
  QTest::mouseClick(In<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
  EXPECT_FALSE(window->busy());
  ASSERT_EQ(dialogs_->errors.size(), errors + 1);
  EXPECT_EQ(QString::fromStdString(dialogs_->errors.back()), refusal + QString::fromUtf8("。"));
  EXPECT_EQ(QString::fromStdString(BannerText(window, "MessageLabel")), refusal + QString::fromUtf8("。"));
  EXPECT_TRUE(window->result().has_value());  // the results shown stay

  ApplyLanguage(Language::English);
  EXPECT_EQ(
      Label(window, "RecordMeasures").toStdString(),
      "The high corner frequency 60 Hz must be below the Nyquist frequency 50 Hz of the record's time step 0.01 s");
  EXPECT_EQ(In<QCheckBox>(window, "FilterBox")->text(), QStringLiteral("Band-pass"));
  EXPECT_EQ(baseline->currentText(), QStringLiteral("Order 1"));
  ApplyLanguage(Language::Chinese);
}

// A record loaded in the time-history window is offered in the nonlinear
// and IDA windows, which take it as it was read; one added in the IDA
// window is offered back.
TEST_F(RecordProcessingWindowTest, ARecordLoadedInOneWindowIsOfferedInTheOthers) {
  auto* history = Open<HistoryWindow>("N14");
  ASSERT_NE(history, nullptr);
  dialogs_->answers.push_back(WriteFile("shared.AT2", DriftingRecord()));
  QTest::mouseClick(In<QPushButton>(history, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !history->busy(); }, 20000));
  ASSERT_NE(history->record(), nullptr);
  const std::size_t dialogs = dialogs_->asked.size();

  auto* nonlinear = Open<NonlinearWindow>("N16");
  ASSERT_NE(nonlinear, nullptr);
  EXPECT_EQ(nonlinear->record(), nullptr);
  QAction* latest = LatestRecord(nonlinear);
  ASSERT_NE(latest, nullptr);
  EXPECT_TRUE(latest->text().startsWith(QStringLiteral("shared.AT2 · 801 "))) << latest->text().toStdString();
  latest->trigger();
  EXPECT_EQ(nonlinear->record(), history->record());
  EXPECT_TRUE(Label(nonlinear, "RecordLabel").startsWith(QStringLiteral("shared.AT2 · PEER · 801 ")));
  ASSERT_TRUE(WaitUntil([&] { return !nonlinear->busy(); }, 30000));
  EXPECT_TRUE(nonlinear->result().has_value());
  EXPECT_EQ(dialogs_->asked.size(), dialogs);  // no file dialog, no file read

  auto* ida = Open<IdaWindow>("N17");
  ASSERT_NE(ida, nullptr);
  QAction* offered = LatestRecord(ida);
  ASSERT_NE(offered, nullptr);
  offered->trigger();
  ASSERT_EQ(ida->suite().size(), 1U);
  EXPECT_EQ(ida->suite()[0].name, "shared.AT2");
  EXPECT_EQ(ida->suite()[0].motion.acceleration, history->record()->acceleration);
  EXPECT_EQ(dialogs_->asked.size(), dialogs);

  dialogs_->answers.push_back(WriteFile("other.AT2", DriftingRecord()));
  QTest::mouseClick(In<QPushButton>(ida, "AddButton"), Qt::LeftButton);
  ASSERT_EQ(ida->suite().size(), 2U);
  QAction* back = LatestRecord(history);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->text().startsWith(QStringLiteral("other.AT2 · "))) << back->text().toStdString();
  back->trigger();
  ASSERT_TRUE(WaitUntil([&] { return !history->busy(); }, 20000));
  EXPECT_TRUE(Label(history, "RecordLabel").startsWith(QStringLiteral("other.AT2 · PEER")));
}

// The IDA window processes every record of its suite: the intensities shown
// are the processed records' and the run takes them.
TEST_F(RecordProcessingWindowTest, TheIdaWindowProcessesEveryRecordOfItsSuite) {
  auto* ida = Open<IdaWindow>("N17");
  ASSERT_NE(ida, nullptr);
  const std::string text = DriftingRecord();
  dialogs_->answers.push_back(WriteFile("drift.AT2", text));
  QTest::mouseClick(In<QPushButton>(ida, "AddButton"), Qt::LeftButton);
  ASSERT_EQ(ida->suite().size(), 1U);
  const GroundMotion raw = ParseRecord(text, "drift.AT2", {});
  const double period = MakeModalModel(form_->data(), kStories).period.front();
  EXPECT_EQ(ida->suite()[0].saT1, PseudoSpectralAcceleration(raw, period, 0.05));

  auto* baseline = In<QComboBox>(ida, "BaselineBox");
  baseline->setFocus();
  QTest::keyClick(baseline, Qt::Key_Down);
  ASSERT_EQ(baseline->currentIndex(), 1);
  const double corrected = PseudoSpectralAcceleration(ProcessRecord(raw, {0, {}, {}}), period, 0.05);
  EXPECT_EQ(ida->suite()[0].saT1, corrected);
  EXPECT_NE(corrected, PseudoSpectralAcceleration(raw, period, 0.05));
  EXPECT_EQ(ida->suite()[0].motion.acceleration, raw.acceleration);  // the suite keeps the record as read
}

}  // namespace
}  // namespace kelvora::testing

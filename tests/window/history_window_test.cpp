// The time-history window through the main window's menu: loading records
// by scripted dialogs, the plots and table against the engine's own run,
// playing, cancelling, refusals, and following Calculate and table edits.
#include "window/history_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtTest/QTest>
#include <cmath>
#include <fstream>
#include <numbers>

#include "response/modal_model.h"
#include "window/building_view.h"
#include "window/playback.h"
#include "window_fixture.h"

namespace kelvora::testing {
namespace {

// A smooth ground motion: a ramped 2 Hz sine of 0.2 g.
double Ground(double t) { return 0.2 * std::min(t, 1.0) * std::sin(2.0 * std::numbers::pi * 2.0 * t); }

std::string PeerRecord(int points, double dt) {
  std::string text = "TEST RECORD\nWINDOW TESTS\nACCELERATION TIME SERIES IN UNITS OF G\n";
  text += "NPTS= " + std::to_string(points) + ", DT= " + std::to_string(dt) + " SEC\n";
  for (int i = 0; i < points; ++i) {
    char value[32];
    std::snprintf(value, sizeof value, "%.7E", Ground(i * dt));
    text += value;
    text += (i % 5 == 4 || i + 1 == points) ? "\n" : "  ";
  }
  return text;
}

// The ordinates of a chart's named series, or its abscissae.
std::vector<double> Values(const QChartView* view, const char* series, bool abscissae = false) {
  std::vector<double> values;
  for (const QAbstractSeries* s : view->chart()->series()) {
    if (s->objectName() != QLatin1String(series)) continue;
    for (const QPointF& p : static_cast<const QLineSeries*>(s)->points()) values.push_back(abscissae ? p.x() : p.y());
  }
  return values;
}

class HistoryWindowTest : public WindowTest {
 protected:
  HistoryWindow* Open() {
    QAction* item = Find<QAction>("N14");
    item->trigger();
    return form_->findChild<HistoryWindow*>(QStringLiteral("HistoryWindow"));
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Loads a file through the window's button, answering the file dialog,
  // and waits for the computation it starts.
  void Load(HistoryWindow* window, const std::string& path) {
    dialogs_->answers.push_back(path);
    QTest::mouseClick(Child<QPushButton>(window, "LoadButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));
  }

  template <class T>
  static T* Child(const HistoryWindow* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // The engine's own run on the stored results of the main window.
  static std::pair<HistoryResult, SeriesRecorder> EngineRun(const TForm1& form, const GroundMotion& record,
                                                            const HistoryOptions& options) {
    const ModalModel model = MakeModalModel(form.data(), form.data().storyCount);
    SeriesRecorder recorder(HistoryWindow::kMaxFrames);
    std::optional<HistoryResult> result = RunTimeHistory(model, record, options, &recorder);
    EXPECT_TRUE(result.has_value());
    return {*result, std::move(recorder)};
  }

  static QString Cell(const HistoryWindow* window, int row, int column) {
    return Child<QTableWidget>(window, "PeakTable")->item(row, column)->text();
  }

  QTemporaryDir dir_;
};

TEST_F(HistoryWindowTest, OpensFromTheAnalysisMenuOnceAndComesBack) {
  QMenu* analysis = Find<QMenu>("N11");
  // The third of the window items; the unit submenu follows them.
  ASSERT_GE(analysis->actions().size(), 3);
  EXPECT_EQ(analysis->actions()[2]->objectName(), QStringLiteral("N14"));
  EXPECT_EQ(analysis->actions()[2]->text(), QString::fromUtf8("时程分析…"));
  EXPECT_EQ(form_->findChild<HistoryWindow*>(), nullptr);

  HistoryWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("时程分析"));
  EXPECT_FALSE(window->result().has_value());
  EXPECT_FALSE(Child<QPushButton>(window, "PlayButton")->isEnabled());

  window->close();
  EXPECT_EQ(Open(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(form_->findChildren<HistoryWindow*>().size(), 1);
}

TEST_F(HistoryWindowTest, PlotsAndTableShowTheEnginesResponseForEachChoiceOfOptions) {
  HistoryWindow* window = Open();
  const int points = 401;
  Load(window, WriteFile("wave.AT2", PeerRecord(points, 0.01)));
  ASSERT_TRUE(window->result().has_value()) << Child<QLabel>(window, "MessageLabel")->text().toStdString();
  EXPECT_TRUE(dialogs_->prompts.empty());  // an .AT2 file tells its format and step
  EXPECT_TRUE(Child<QLabel>(window, "RecordLabel")->text().contains(QStringLiteral("401")));
  const GroundMotion record = *window->record();
  ASSERT_EQ(record.steps(), static_cast<std::size_t>(points));

  struct Case {
    double dampingPercent;
    int modes;
    double scale;
    double gravity;
  };
  for (const Case& c : {Case{5.0, 0, 1.0, 9.80665}, Case{2.0, 3, 0.5, 9.80665}, Case{10.0, 1, -2.0, 981.0}}) {
    SCOPED_TRACE(c.dampingPercent);
    Child<QDoubleSpinBox>(window, "DampingBox")->setValue(c.dampingPercent);
    Child<QSpinBox>(window, "ModesBox")->setValue(c.modes);
    Child<QDoubleSpinBox>(window, "ScaleBox")->setValue(c.scale);
    Child<QDoubleSpinBox>(window, "GravityBox")->setValue(c.gravity);
    QTest::mouseClick(Child<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));
    ASSERT_TRUE(window->result().has_value());

    GroundMotion scaled = record;
    for (double& a : scaled.acceleration) a *= c.scale;
    const auto [expected, series] = EngineRun(*form_, scaled, {c.dampingPercent / 100.0, c.modes, c.gravity});
    EXPECT_EQ(window->result()->modes, c.modes == 0 ? 12 : c.modes);

    // Every step is plotted, at its time, with the engine's values.
    EXPECT_EQ(Values(Child<QChartView>(window, "GroundChart"), "data", true), series.time);
    EXPECT_EQ(Values(Child<QChartView>(window, "GroundChart"), "data"), series.groundAcceleration);
    EXPECT_EQ(Values(Child<QChartView>(window, "RoofChart"), "data"), series.roofDisplacement);
    EXPECT_EQ(Values(Child<QChartView>(window, "ShearChart"), "data"), series.baseShear);

    // The table and the profiles give each story's peaks; the roof's peak is
    // the largest value of the roof plot, the base's that of the shear plot.
    ASSERT_EQ(Child<QTableWidget>(window, "PeakTable")->rowCount(), 12);
    std::vector<double> displacement;
    for (int r = 0; r < 12; ++r) {
      const StoryPeaks& s = expected.stories[static_cast<std::size_t>(r)];
      EXPECT_EQ(Cell(window, r, 0).toInt(), r + 1);
      EXPECT_DOUBLE_EQ(Cell(window, r, 1).toDouble(), std::stod(QString::number(s.displacement, 'g', 6).toStdString()));
      EXPECT_NEAR(Cell(window, r, 2).toDouble(), s.displacementTime, 5e-4);
      EXPECT_NEAR(Cell(window, r, 3).toDouble(), s.drift, 1e-5 * s.drift);
      EXPECT_NEAR(Cell(window, r, 5).toDouble(), s.shear, 1e-5 * s.shear);
      EXPECT_NEAR(Cell(window, r, 6).toDouble(), s.shearTime, 5e-4);
      displacement.push_back(s.displacement);
    }
    EXPECT_EQ(Values(Child<QChartView>(window, "DisplacementProfile"), "profile", true), displacement);
    EXPECT_EQ(Values(Child<QChartView>(window, "DriftProfile"), "profile"),
              std::vector<double>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const std::vector<double> roof = Values(Child<QChartView>(window, "RoofChart"), "data");
    const std::vector<double> base = Values(Child<QChartView>(window, "ShearChart"), "data");
    double roofPeak = 0.0;
    double basePeak = 0.0;
    for (double u : roof) roofPeak = std::max(roofPeak, std::abs(u));
    for (double v : base) basePeak = std::max(basePeak, std::abs(v));
    EXPECT_EQ(roofPeak, expected.stories.back().displacement);
    EXPECT_EQ(basePeak, expected.peakBaseShear);
    EXPECT_EQ(window->result()->peakBaseShear, expected.peakBaseShear);
  }
}

TEST_F(HistoryWindowTest, AsksTheStepOfAOneColumnRecordAndTheFormatItCannotTell) {
  HistoryWindow* window = Open();
  std::string oneColumn = "# ground acceleration, g\n";
  for (int i = 0; i < 50; ++i) oneColumn += std::to_string(Ground(i * 0.02)) + "\n";
  const std::string path = WriteFile("column.txt", oneColumn);

  // Cancelling the time step loads nothing.
  dialogs_->numbers.push_back(std::nullopt);
  Load(window, path);
  EXPECT_EQ(dialogs_->prompts.size(), 1U);
  EXPECT_EQ(window->record(), nullptr);
  EXPECT_FALSE(window->result().has_value());

  dialogs_->numbers.push_back(0.02);
  Load(window, path);
  ASSERT_NE(window->record(), nullptr);
  EXPECT_EQ(window->record()->dt, 0.02);
  EXPECT_EQ(window->record()->steps(), 50U);
  EXPECT_TRUE(window->result().has_value());
  // The next one-column record is offered the step last given.
  dialogs_->numbers.push_back(std::nullopt);
  Load(window, path);
  EXPECT_EQ(dialogs_->offered.back(), 0.02);
  EXPECT_EQ(window->record()->dt, 0.02);  // still the one loaded

  // Three numbers on the first line tell no format: the window asks it.
  const std::string odd = WriteFile("odd.txt", "0 0.1 7\n");
  dialogs_->choices.push_back(std::nullopt);
  Load(window, odd);
  EXPECT_EQ(dialogs_->choiceItems.size(), 3U);
  EXPECT_EQ(window->record()->steps(), 50U);
  EXPECT_TRUE(dialogs_->errors.empty());

  // Chosen as two columns, the file is read as such and refused as such.
  dialogs_->choices.push_back(2);
  Load(window, odd);
  ASSERT_EQ(dialogs_->errors.size(), 1U);
  EXPECT_NE(dialogs_->errors[0].find("two values (time and acceleration) expected"), std::string::npos);
}

TEST_F(HistoryWindowTest, BadRecordsAreRefusedInTheWindowAndKeepWhatWasShown) {
  HistoryWindow* window = Open();
  Load(window, WriteFile("good.AT2", PeerRecord(120, 0.01)));
  ASSERT_TRUE(window->result().has_value());
  const double peak = window->result()->peakBaseShear;
  const std::vector<double> shown = Values(Child<QChartView>(window, "RoofChart"), "data");

  const std::string header = "A\nB\nC\n";
  struct Bad {
    const char* name;
    std::string content;
    const char* says;
  };
  const std::vector<Bad> bad = {
      {"nonpts.AT2", header + "DT= 0.01 SEC\n0.1 0.2\n", "line 4: the header gives no NPTS"},
      {"short.AT2", header + "NPTS= 5, DT= 0.01 SEC\n0.1 0.2 0.3\n", "line 5"},
      {"long.AT2", header + "NPTS= 2, DT= 0.01 SEC\n0.1 0.2 0.3\n", "more values than NPTS"},
      {"zerodt.AT2", header + "NPTS= 2, DT= 0 SEC\n0.1 0.2\n", "line 4: DT must be positive"},
      {"text.AT2", header + "NPTS= 3, DT= 0.01 SEC\n0.1 x.5 0.3\n", "line 5: 'x.5' is not a number"},
      {"empty.txt", "\n  \n", "The record is empty"},
      {"uneven.csv", "0,0.1\n0.01,0.2\n0.05,0.1\n", "line 3"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    const std::size_t before = dialogs_->errors.size();
    Load(window, WriteFile(b.name, b.content));
    ASSERT_EQ(dialogs_->errors.size(), before + 1);
    const std::string& error = dialogs_->errors.back();
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    EXPECT_EQ(Child<QLabel>(window, "MessageLabel")->text().toStdString(), error);
    // No partial record: the one loaded and its response stay.
    EXPECT_EQ(window->record()->steps(), 120U);
    ASSERT_TRUE(window->result().has_value());
    EXPECT_EQ(window->result()->peakBaseShear, peak);
    EXPECT_EQ(Values(Child<QChartView>(window, "RoofChart"), "data"), shown);
  }
}

TEST_F(HistoryWindowTest, PlayPauseSpeedAndSliderMoveThePictureAndTheCursors) {
  HistoryWindow* window = Open();
  Load(window, WriteFile("wave.AT2", PeerRecord(301, 0.01)));
  ASSERT_TRUE(window->result().has_value());
  Playback* playback = window->playback();
  auto* building = Child<BuildingView>(window, "BuildingView");
  auto* slider = Child<QSlider>(window, "TimeSlider");
  auto* play = Child<QPushButton>(window, "PlayButton");
  const SeriesRecorder& series = *window->series();
  ASSERT_EQ(series.frameCount(), 301U);  // a short record keeps every step
  EXPECT_EQ(playback->frame(), 0U);
  EXPECT_EQ(slider->maximum(), 300);

  // The nodes stand where the frame's displacements put them, the largest
  // peak of the record reaching the side margin.
  auto expectFrame = [&](std::size_t f) {
    const std::vector<QPointF> nodes = building->NodeCentres();
    ASSERT_EQ(nodes.size(), 12U);
    const double axis = building->width() / 2.0;
    for (std::size_t i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(nodes[i].x(), axis + building->Scale() * series.Frame(f)[i]);
    const double t = series.time[f];
    EXPECT_DOUBLE_EQ(building->time(), t);
    for (const char* chart : {"GroundChart", "RoofChart", "ShearChart"}) {
      const std::vector<double> cursor = Values(Child<QChartView>(window, chart), "cursor", true);
      ASSERT_EQ(cursor.size(), 2U) << chart;
      EXPECT_EQ(cursor[0], t);
      EXPECT_EQ(cursor[1], t);
    }
  };
  double peak = 0.0;
  for (const StoryPeaks& s : window->result()->stories) peak = std::max(peak, s.displacement);
  EXPECT_DOUBLE_EQ(building->Scale() * peak, building->width() / 2.0 - 18.0);
  expectFrame(0);

  // The slider by keys: the picture and the cursors follow.
  const QImage rest = building->grab().toImage();
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(playback->frame(), 300U);
  expectFrame(300);
  QTest::keyClick(slider, Qt::Key_Home);
  for (int i = 0; i < 150; ++i) QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(playback->frame(), 150U);
  expectFrame(150);
  EXPECT_NE(building->grab().toImage(), rest);

  // Ticks advance by the speed times the tick interval: 2× moves 0.08 s,
  // eight steps of 0.01 s, a tick; 0.25× a step every tick.
  auto* speed = Child<QComboBox>(window, "SpeedBox");
  QTest::keyClick(slider, Qt::Key_Home);
  speed->setCurrentIndex(3);
  for (int i = 0; i < 3; ++i) playback->Tick();
  EXPECT_EQ(playback->frame(), 24U);
  speed->setCurrentIndex(0);
  for (int i = 0; i < 4; ++i) playback->Tick();
  EXPECT_EQ(playback->frame(), 28U);
  EXPECT_EQ(slider->value(), 28);
  expectFrame(28);

  // Play runs on the timer without holding the event loop; pause holds the frame.
  speed->setCurrentIndex(4);
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(playback->playing());
  EXPECT_EQ(play->text(), QString::fromUtf8("暂停"));
  ASSERT_TRUE(WaitUntil([&] { return playback->frame() >= 60; }));
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_FALSE(playback->playing());
  EXPECT_EQ(play->text(), QString::fromUtf8("播放"));
  const std::size_t held = playback->frame();
  RunEventLoop(150);
  EXPECT_EQ(playback->frame(), held);
  expectFrame(held);

  // Playing stops at the end; playing again starts from the beginning.
  QTest::mouseClick(play, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !playback->playing(); }));
  EXPECT_EQ(playback->frame(), 300U);
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_LT(playback->frame(), 300U);
  window->close();  // hiding the window pauses it
  EXPECT_FALSE(playback->playing());
}

TEST_F(HistoryWindowTest, CancellingALongComputationLeavesNoPartialResult) {
  HistoryWindow* window = Open();
  Load(window, WriteFile("short.AT2", PeerRecord(100, 0.01)));
  ASSERT_TRUE(window->result().has_value());

  std::string longRecord;
  const int points = 1000000;
  longRecord.reserve(static_cast<std::size_t>(points) * 12);
  for (int i = 0; i < points; ++i) longRecord += i % 7 == 0 ? "0.125\n" : "-0.0625\n";
  const std::string path = WriteFile("long.txt", longRecord);
  dialogs_->numbers.push_back(0.005);
  dialogs_->answers.push_back(path);
  QTest::mouseClick(Child<QPushButton>(window, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(window->busy());
  EXPECT_TRUE(Child<QProgressBar>(window, "ProgressBar")->isVisible());
  auto* cancel = Child<QPushButton>(window, "CancelButton");
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_FALSE(window->result().has_value());  // the old response went with the old record
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));

  EXPECT_FALSE(window->result().has_value());
  EXPECT_EQ(window->series(), nullptr);
  EXPECT_EQ(Child<QTableWidget>(window, "PeakTable")->rowCount(), 0);
  EXPECT_TRUE(Values(Child<QChartView>(window, "RoofChart"), "data").empty());
  EXPECT_FALSE(Child<QPushButton>(window, "PlayButton")->isEnabled());
  EXPECT_FALSE(Child<QProgressBar>(window, "ProgressBar")->isVisible());
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(window->record()->steps(), static_cast<std::size_t>(points));

  // Computed to the end, the long record's response is kept for playing in
  // at most kMaxFrames frames, every plot in at most kMaxPlotPoints points
  // with the peaks kept.
  QTest::mouseClick(Child<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 60000));
  ASSERT_TRUE(window->result().has_value());
  EXPECT_LE(window->series()->frameCount(), HistoryWindow::kMaxFrames);
  EXPECT_EQ(window->playback()->frameCount(), window->series()->frameCount());
  const std::vector<double> shear = Values(Child<QChartView>(window, "ShearChart"), "data");
  EXPECT_LE(shear.size(), HistoryWindow::kMaxPlotPoints);
  double basePeak = 0.0;
  for (double v : shear) basePeak = std::max(basePeak, std::abs(v));
  EXPECT_EQ(basePeak, window->result()->peakBaseShear);
}

TEST_F(HistoryWindowTest, FollowsCalculateAndFlagsAnEditedStoryTable) {
  HistoryWindow* window = Open();
  auto* banner = Child<QLabel>(window, "StaleBanner");
  Load(window, WriteFile("wave.AT2", PeerRecord(200, 0.01)));
  ASSERT_TRUE(window->result().has_value());
  EXPECT_FALSE(banner->isVisible());
  const double before = window->result()->peakBaseShear;

  // An edited cell: the response stays, the banner says it is the last
  // Calculate's.
  StoryTable()->SetCell(1, 1, "500");
  EXPECT_TRUE(banner->isVisible());
  EXPECT_FALSE(banner->text().isEmpty());
  EXPECT_FALSE(banner->toolTip().isEmpty());
  ASSERT_TRUE(window->result().has_value());
  EXPECT_EQ(window->result()->peakBaseShear, before);

  // Calculate: the window computes again on the new results.
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_FALSE(banner->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 20000));
  ASSERT_TRUE(window->result().has_value());
  const auto [expected, series] = EngineRun(*form_, *window->record(), {});
  EXPECT_EQ(window->result()->peakBaseShear, expected.peakBaseShear);
  EXPECT_NE(window->result()->peakBaseShear, before);
  EXPECT_EQ(Values(Child<QChartView>(window, "RoofChart"), "data"), series.roofDisplacement);

  // A changed story count: the stored results no longer fit, and computing
  // says so in the window.
  Spinner()->setValue(13);
  EXPECT_TRUE(banner->isVisible());
  QTest::mouseClick(Child<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
  ASSERT_EQ(dialogs_->errors.size(), 1U);
  EXPECT_EQ(dialogs_->errors[0],
            "The results are those of 12 stories, but the story count is 13; run Calculate first.");
  EXPECT_EQ(Child<QLabel>(window, "MessageLabel")->text().toStdString(), dialogs_->errors[0]);
  Spinner()->setValue(12);
}

TEST_F(HistoryWindowTest, OpenedAfterAnEditTheWindowFlagsItAtOnce) {
  StoryTable()->SetCell(2, 3, "90000");
  HistoryWindow* window = Open();
  auto* banner = Child<QLabel>(window, "StaleBanner");
  EXPECT_TRUE(banner->isVisible());
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_FALSE(window->busy());  // no record loaded: nothing to compute
}

TEST_F(HistoryWindowTest, CopiesTheTableAsTabSeparatedLines) {
  HistoryWindow* window = Open();
  Load(window, WriteFile("wave.AT2", PeerRecord(150, 0.01)));
  ASSERT_TRUE(window->result().has_value());
  QApplication::clipboard()->clear();
  QTest::mouseClick(Child<QPushButton>(window, "CopyButton"), Qt::LeftButton);
  const QStringList lines = QApplication::clipboard()->text().split(QChar('\n'));
  ASSERT_EQ(lines.size(), 14);  // heading, 12 stories, the empty rest after the last line feed
  EXPECT_TRUE(lines.back().isEmpty());
  EXPECT_EQ(lines[0].split(QChar('\t')).size(), 7);
  EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("楼层\t峰值位移")));
  for (int r = 0; r < 12; ++r) {
    const QStringList fields = lines[r + 1].split(QChar('\t'));
    ASSERT_EQ(fields.size(), 7);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(fields[c], Cell(window, r, c));
    EXPECT_DOUBLE_EQ(fields[5].toDouble(),
                     QString::number(window->result()->stories[static_cast<std::size_t>(r)].shear, 'g', 6).toDouble());
  }
}

}  // namespace
}  // namespace kelvora::testing

// The nonlinear-analysis window through the main window's menu and its own
// controls: records loaded by scripted dialogs, the time history and the
// pushover against the engine's own runs, the hysteresis loop and the
// yielded stories following the playback, copying, cancelling, the
// languages and following the main window.
#include "window/analyses/nonlinear_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>

#include "han_text.h"
#include "record_fixture.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "window/parts/building_view.h"
#include "window/parts/playback.h"
#include "window/parts/record_loader.h"
#include "window/text/language.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora::testing {
namespace {

// The decimals a number's text shows.
int Decimals(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// A ramped 1.5 Hz sine of 0.4 g: the uniform building's first mode is near
// 1.5 Hz, so it is driven hard.
std::string PeerRecord(int points, double dt) { return testing::PeerRecord(points, dt, 0.4, 1.5); }

class NonlinearWindowTest : public FrameWindowTest {
 protected:
  void Compute(NonlinearWindow* window) {
    QTest::mouseClick(In<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 30000));
  }

  // Story properties whose yield shears are `share` of the stories' peak
  // shears in the elastic response to `record`: the stories must yield.
  StoryProperties Yielding(const GroundMotion& record, double share, bool heights) const {
    const ModalModel model = MakeModalModel(form_->data(), kStories);
    StoryProperties elastic = StoryProperties::None(kStories);
    const NonlinearBuilding building = MakeNonlinearBuilding(model, elastic, Hysteresis::Bilinear, false, 9.80665);
    const std::optional<NonlinearResult> r = RunNonlinearHistory(model, building, record, {});
    StoryProperties properties = StoryProperties::None(kStories);
    for (std::size_t i = 0; i < kStories; ++i) {
      properties.yieldShear[i] = share * r->stories[i].peakShear;
      properties.postYieldRatio[i] = 0.05;
      if (heights) properties.height[i] = 3.0 + 0.5 * static_cast<double>(i);
    }
    return properties;
  }

  // Types `text` into a number box with the keys, as the user does.
  static void Type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
  }

  // The points of a chart's named series.
  static std::vector<QPointF> Points(QWidget* window, const char* chart, const char* series) {
    const QXYSeries* s = Series(window, chart, series);
    if (s == nullptr) return {};
    const QList<QPointF> points = s->points();
    return {points.begin(), points.end()};
  }
};

TEST_F(NonlinearWindowTest, OpensFromTheAnalysisMenuAfterTheOtherAnalysesOnceAndComesBack) {
  const QList<QAction*> items = Find<QMenu>("N11")->actions();
  const auto at = [&items](const char* name) {
    return std::find_if(items.begin(), items.end(),
                        [name](const QAction* a) { return a->objectName() == QLatin1String(name); }) -
           items.begin();
  };
  ASSERT_LT(at("N16"), items.size());
  EXPECT_GT(at("N16"), at("N15"));
  EXPECT_EQ(items[at("N16")]->text(), QString::fromUtf8("弹塑性分析…"));

  auto* window = Open<NonlinearWindow>("N16");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("弹塑性分析"));
  EXPECT_FALSE(window->result().has_value());
  EXPECT_FALSE(In<QPushButton>(window, "PlayButton")->isEnabled());
  // The main window's properties give no yield shear: the run is elastic
  // and says so.
  Load(window, WriteFile("wave.AT2", PeerRecord(201, 0.01)));
  ASSERT_TRUE(window->result().has_value()) << BannerText(window, "MessageLabel");
  EXPECT_NE(BannerText(window, "SummaryLabel").find("屈服剪力"), std::string::npos);
  window->close();
  EXPECT_EQ(Open<NonlinearWindow>("N16"), window);
  EXPECT_EQ(form_->findChildren<NonlinearWindow*>().size(), 1);
}

TEST_F(NonlinearWindowTest, ResultsAreTheEnginesForEachChoiceOfOptions) {
  const std::string text = PeerRecord(301, 0.01);
  const GroundMotion record = Parsed(text);
  const StoryProperties properties = Yielding(record, 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value()) << BannerText(&window, "MessageLabel");

  struct Case {
    int hysteresis;  // the entry of the box: 0 bilinear, 1 Clough
    bool pDelta;
    int substeps;
    double dampingPercent;
    double scale;
    double freeVibration;
  };
  const Case cases[] = {{0, false, 1, 5.0, 1.0, 0.0}, {1, false, 2, 2.0, 1.5, 0.0}, {0, true, 1, 5.0, 1.0, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hysteresis * 100 + c.pDelta * 10 + c.substeps);
    In<QComboBox>(&window, "HysteresisBox")->setCurrentIndex(c.hysteresis);
    In<QCheckBox>(&window, "PDeltaBox")->setChecked(c.pDelta);
    In<QSpinBox>(&window, "SubstepsBox")->setValue(c.substeps);
    In<QDoubleSpinBox>(&window, "DampingBox")->setValue(c.dampingPercent);
    In<QDoubleSpinBox>(&window, "ScaleBox")->setValue(c.scale);
    In<QDoubleSpinBox>(&window, "FreeVibrationBox")->setValue(c.freeVibration);
    Compute(&window);
    ASSERT_TRUE(window.result().has_value()) << BannerText(&window, "MessageLabel");

    const ModalModel model = MakeModalModel(form_->data(), kStories);
    const NonlinearBuilding building = MakeNonlinearBuilding(
        model, properties, c.hysteresis == 1 ? Hysteresis::Clough : Hysteresis::Bilinear, c.pDelta, 9.80665);
    GroundMotion scaled = record;
    for (double& a : scaled.acceleration) a *= c.scale;
    NonlinearHistoryOptions options;
    options.damping = c.dampingPercent / 100.0;
    options.substeps = c.substeps;
    options.freeVibration = c.freeVibration;
    const std::optional<NonlinearResult> expected = RunNonlinearHistory(model, building, scaled, options);
    const NonlinearResult& shown = *window.result();
    ASSERT_EQ(shown.stories.size(), expected->stories.size());
    EXPECT_EQ(shown.steps, expected->steps);
    EXPECT_EQ(shown.peakBaseShear, expected->peakBaseShear);
    EXPECT_EQ(shown.energy.hysteretic, expected->energy.hysteretic);
    int yielded = 0;
    for (std::size_t i = 0; i < kStories; ++i) {
      const NonlinearStoryResult& s = shown.stories[i];
      EXPECT_EQ(s.peakDrift, expected->stories[i].peakDrift);
      EXPECT_EQ(s.residualDrift, expected->stories[i].residualDrift);
      EXPECT_EQ(s.ductility, expected->stories[i].ductility);
      yielded += s.yielded;
      // The table shows the figures (to the decimals of their column), the
      // drift ratio as 1/x.
      const auto row = static_cast<int>(i);
      const std::string drift = Cell(In<CopyableTable>(&window, "ResultTable"), row, 1);
      EXPECT_NEAR(std::stod(drift), s.peakDrift, 0.5 * std::pow(10.0, -Decimals(drift)) * (1.0 + 1e-9));
      EXPECT_EQ(Cell(In<CopyableTable>(&window, "ResultTable"), row, 2),
                "1/" + std::to_string(std::llround(1.0 / *s.peakDriftRatio)));
    }
    EXPECT_GT(yielded, 0);
    // The drift-ratio profile holds the peaks, against the 1/50 limit.
    const std::vector<QPointF> profile = Points(&window, "DriftProfile", "profile");
    ASSERT_EQ(profile.size(), static_cast<std::size_t>(kStories));
    for (std::size_t i = 0; i < kStories; ++i) EXPECT_DOUBLE_EQ(profile[i].x(), *shown.stories[i].peakDriftRatio);
    const std::vector<QPointF> limit = Points(&window, "DriftProfile", "limit");
    ASSERT_EQ(limit.size(), 2U);
    EXPECT_DOUBLE_EQ(limit[0].x(), 1.0 / 50.0);
    // The energies over time end at the run's.
    const std::vector<QPointF> hysteretic = Points(&window, "EnergyChart", "hysteretic");
    ASSERT_FALSE(hysteretic.empty());
    EXPECT_DOUBLE_EQ(hysteretic.back().y(), shown.energy.hysteretic);
    EXPECT_FALSE(BannerShown(&window, "StaleBanner"));
  }
}

TEST_F(NonlinearWindowTest, TheLoopGrowsWithThePlayedInstantAndYieldedStoriesAreMarked) {
  const std::string text = PeerRecord(301, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value());
  const NonlinearRecorder& series = *window.series();
  auto* slider = In<QSlider>(&window, "TimeSlider");
  auto* building = In<BuildingView>(&window, "BuildingView");
  auto* story = In<QComboBox>(&window, "StoryBox");
  ASSERT_EQ(story->count(), kStories);
  const std::size_t first = series.yieldSample[0];
  ASSERT_NE(first, NonlinearRecorder::kNever);

  for (const int s : {0, 1}) {
    story->setCurrentIndex(s);
    std::size_t before = 0;
    for (const int frame : {0, static_cast<int>(first) - 1, static_cast<int>(first), 150, 300}) {
      SCOPED_TRACE(frame);
      slider->setValue(frame);
      const std::vector<QPointF> loop = Points(&window, "HysteresisChart", "loop");
      // Drawn up to the instant: one point a frame, each the story's drift
      // and spring shear of that frame.
      ASSERT_EQ(loop.size(), static_cast<std::size_t>(frame) + 1);
      EXPECT_GE(loop.size(), before);
      before = loop.size();
      const auto f = static_cast<std::size_t>(frame);
      EXPECT_EQ(loop.back(),
                QPointF(series.Drifts(f)[static_cast<std::size_t>(s)], series.Shears(f)[static_cast<std::size_t>(s)]));
      ASSERT_EQ(building->yielded().size(), static_cast<std::size_t>(kStories));
      EXPECT_EQ(building->yielded()[0], f >= first);
    }
  }
  // At the end the marks are the stories the run saw yield.
  for (std::size_t i = 0; i < kStories; ++i)
    EXPECT_EQ(building->yielded()[i], window.result()->stories[i].yielded) << i;
  // Playing moves the instant, and the loop with it.
  slider->setValue(0);
  QTest::mouseClick(In<QPushButton>(&window, "PlayButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return window.playback()->frame() > 20; }, 5000));
  QTest::mouseClick(In<QPushButton>(&window, "PlayButton"), Qt::LeftButton);
  EXPECT_EQ(Points(&window, "HysteresisChart", "loop").size(), window.playback()->frame() + 1);
}

TEST_F(NonlinearWindowTest, CopiesTheStoriesAndTheCurveAsTabSeparatedLines) {
  const std::string text = PeerRecord(201, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, false);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value());
  QTest::mouseClick(In<QPushButton>(&window, "CopyButton"), Qt::LeftButton);
  const auto rows = ClipboardTable();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kStories) + 1);
  EXPECT_EQ(rows[0][0], "楼层");
  for (std::size_t i = 0; i < kStories; ++i) {
    const NonlinearStoryResult& s = window.result()->stories[i];
    ASSERT_EQ(rows[i + 1].size(), 7U);
    EXPECT_EQ(std::stoi(rows[i + 1][0]), s.story);
    EXPECT_NEAR(std::stod(rows[i + 1][1]), s.peakDrift, 1e-5 * s.peakDrift);
    // Without heights there is no drift ratio: an empty field, not a dash.
    EXPECT_EQ(rows[i + 1][2], "");
    EXPECT_NEAR(std::stod(rows[i + 1][3]), *s.ductility, 0.006);
    EXPECT_NEAR(std::stod(rows[i + 1][6]), s.hystereticEnergy, 1e-5 * std::fabs(s.hystereticEnergy) + 1e-12);
  }
  // Without heights the summary says drifts are shown.
  EXPECT_NE(BannerText(&window, "SummaryLabel").find("层高"), std::string::npos);
}

TEST_F(NonlinearWindowTest, CancelAndCloseStopTheWorkerAndKeepNothing) {
  NonlinearWindow* window = Open<NonlinearWindow>("N16");
  const std::string path = WriteFile("long.txt", LongRecord());
  dialogs_->numbers.push_back(0.005);
  dialogs_->answers.push_back(path);
  QTest::mouseClick(In<QPushButton>(window, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(window->busy());
  EXPECT_TRUE(In<QProgressBar>(window, "ProgressBar")->isVisible());
  QTest::mouseClick(In<QPushButton>(window, "CancelButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 2000));
  EXPECT_FALSE(window->result().has_value());
  EXPECT_EQ(window->series(), nullptr);
  EXPECT_FALSE(In<QProgressBar>(window, "ProgressBar")->isVisible());

  QTest::mouseClick(In<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(window->busy());
  window->close();
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 2000));
  EXPECT_FALSE(window->result().has_value());
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(NonlinearWindowTest, PushoverCurveIsTheEnginesAndAPointShowsItsDrifts) {
  const GroundMotion record = Parsed(PeerRecord(301, 0.01));
  const StoryProperties properties = Yielding(record, 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  In<QTabWidget>(&window, "Tabs")->setCurrentIndex(1);
  struct Case {
    int pattern;
    int targetKind;
    double target;
    int steps;
  };
  const Case cases[] = {{0, 0, 0.02, 50}, {1, 1, 0.3, 80}, {2, 0, 0.01, 40}};
  const ModalModel model = MakeModalModel(form_->data(), kStories);
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, false, 9.80665);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    In<QComboBox>(&window, "PatternBox")->setCurrentIndex(c.pattern);
    In<QComboBox>(&window, "TargetKindBox")->setCurrentIndex(c.targetKind);
    In<QDoubleSpinBox>(&window, "TargetBox")->setValue(c.target);
    In<QSpinBox>(&window, "StepsBox")->setValue(c.steps);
    QTest::mouseClick(In<QPushButton>(&window, "PushoverButton"), Qt::LeftButton);
    ASSERT_TRUE(window.pushover().has_value()) << BannerText(&window, "MessageLabel");

    PushoverOptions options;
    options.pattern = std::array{LoadPattern::Uniform, LoadPattern::Triangular, LoadPattern::Mode1}[c.pattern];
    (c.targetKind == 0 ? options.targetDrift : options.target) = c.target;
    options.steps = c.steps;
    const PushoverResult expected = RunPushover(model, building, options);
    const std::vector<QPointF> curve = Points(&window, "CapacityChart", "curve");
    ASSERT_EQ(curve.size(), expected.points.size());
    for (std::size_t k = 0; k < curve.size(); ++k) {
      EXPECT_EQ(curve[k], QPointF(expected.points[k].roofDisplacement, expected.points[k].baseShear)) << k;
    }
    ASSERT_TRUE(expected.firstYield.has_value());
    EXPECT_EQ(Points(&window, "CapacityChart", "yield"),
              std::vector<QPointF>{QPointF(expected.firstYield->roofDisplacement, expected.firstYield->baseShear)});

    // A point chosen on the slider: its marker and its drift ratios.
    const int chosen = c.steps / 2;
    In<QSlider>(&window, "PointSlider")->setValue(chosen);
    const PushoverPoint& point = expected.points[static_cast<std::size_t>(chosen)];
    EXPECT_EQ(Points(&window, "CapacityChart", "point"),
              std::vector<QPointF>{QPointF(point.roofDisplacement, point.baseShear)});
    const std::vector<QPointF> profile = Points(&window, "PushoverDriftProfile", "profile");
    ASSERT_EQ(profile.size(), static_cast<std::size_t>(kStories));
    for (std::size_t i = 0; i < kStories; ++i) EXPECT_DOUBLE_EQ(profile[i].x(), point.drift[i] / *properties.height[i]);
    const std::vector<QPointF> limit = Points(&window, "PushoverDriftProfile", "limit");
    ASSERT_EQ(limit.size(), 2U);
    EXPECT_EQ(limit.front().x(), 1.0 / 50.0);
    // The table's row follows the slider, also when it is moved by key.
    auto* table = In<QTableWidget>(&window, "CurveTable");
    EXPECT_EQ(table->currentRow(), chosen);
    auto* slider = In<QSlider>(&window, "PointSlider");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(table->currentRow(), chosen - 1);
    EXPECT_EQ(Points(&window, "CapacityChart", "point"),
              std::vector<QPointF>{QPointF(expected.points[static_cast<std::size_t>(chosen - 1)].roofDisplacement,
                                           expected.points[static_cast<std::size_t>(chosen - 1)].baseShear)});
  }
  QTest::mouseClick(In<QPushButton>(&window, "PushoverCopyButton"), Qt::LeftButton);
  const auto rows = ClipboardTable();
  ASSERT_EQ(rows.size(), window.pushover()->points.size() + 1);
  // Copied, the figures keep every digit.
  EXPECT_EQ(std::stod(rows.back()[1]), window.pushover()->points.back().roofDisplacement);
  EXPECT_EQ(std::stod(rows.back()[2]), window.pushover()->points.back().baseShear);
}

TEST_F(NonlinearWindowTest, PDeltaWithoutHeightsIsRefusedInTheWindowInEitherLanguage) {
  const std::string text = PeerRecord(101, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, false);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  In<QCheckBox>(&window, "PDeltaBox")->setChecked(true);
  Load(&window, WriteFile("wave.AT2", text));
  EXPECT_FALSE(window.result().has_value());
  EXPECT_NE(BannerText(&window, "MessageLabel").find("P-Δ 效应需要各层层高"), std::string::npos)
      << BannerText(&window, "MessageLabel");
  ApplyLanguage(Language::English);
  EXPECT_NE(BannerText(&window, "MessageLabel").find("P-delta needs the story heights"), std::string::npos)
      << BannerText(&window, "MessageLabel");
  ApplyLanguage(Language::Chinese);
  // The pushover says the same.
  In<QCheckBox>(&window, "PushoverPDeltaBox")->setChecked(true);
  In<QComboBox>(&window, "PatternBox")->setCurrentIndex(0);
  In<QComboBox>(&window, "TargetKindBox")->setCurrentIndex(1);
  QTest::mouseClick(In<QPushButton>(&window, "PushoverButton"), Qt::LeftButton);
  EXPECT_FALSE(window.pushover().has_value());
  EXPECT_NE(BannerText(&window, "MessageLabel").find("层高"), std::string::npos);
}

// A record far beyond any ground motion overflows the run: the error box
// says where it stopped, in the window's language, and no result stands.
TEST_F(NonlinearWindowTest, ARunThatOverflowsIsAnErrorNotAResult) {
  const std::string text = PeerRecord(101, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("huge.AT2", testing::PeerRecord(101, 0.01, 1e300, 1.5)));
  EXPECT_FALSE(window.result().has_value());
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(dialogs_->errors[0].rfind("弹塑性时程分析在 t = ", 0), 0u) << dialogs_->errors[0];
  EXPECT_NE(dialogs_->errors[0].find("溢出"), std::string::npos) << dialogs_->errors[0];
  ApplyLanguage(Language::English);
  Compute(&window);
  ASSERT_EQ(dialogs_->errors.size(), 2u);
  EXPECT_EQ(dialogs_->errors[1].rfind("The nonlinear history overflowed at t = ", 0), 0u) << dialogs_->errors[1];
  EXPECT_FALSE(window.result().has_value());
  ApplyLanguage(Language::Chinese);
}

TEST_F(NonlinearWindowTest, EnglishCaptionsAndTheWayBack) {
  const std::string text = PeerRecord(201, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  QTest::mouseClick(In<QPushButton>(&window, "PushoverButton"), Qt::LeftButton);
  ASSERT_TRUE(window.result().has_value());
  ASSERT_TRUE(window.pushover().has_value());
  const std::string chinese = BannerText(&window, "SummaryLabel");
  ApplyLanguage(Language::English);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Nonlinear analysis"));
  int captions = 0;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    EXPECT_FALSE(HasHan(label->text())) << label->objectName().toStdString() << ": " << label->text().toStdString();
    ++captions;
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    EXPECT_FALSE(HasHan(button->text())) << button->objectName().toStdString();
  }
  for (const QComboBox* box : window.findChildren<QComboBox*>()) {
    for (int i = 0; i < box->count(); ++i) EXPECT_FALSE(HasHan(box->itemText(i))) << box->objectName().toStdString();
  }
  for (const QChartView* view : window.findChildren<QChartView*>()) {
    EXPECT_FALSE(HasHan(view->chart()->title())) << view->objectName().toStdString();
    for (const QAbstractAxis* axis : view->chart()->axes()) EXPECT_FALSE(HasHan(axis->titleText()));
  }
  const auto* tabs = In<QTabWidget>(&window, "Tabs");
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Pushover"));
  EXPECT_GT(captions, 10);
  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(BannerText(&window, "SummaryLabel"), chinese);
  EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("推覆"));
}

TEST_F(NonlinearWindowTest, FollowsCalculateAndFlagsEditsOfTheTableAndTheProperties) {
  const std::string text = PeerRecord(201, 0.01);
  StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  QObject::connect(form_.get(), &TForm1::calculationCompleted, &window, &NonlinearWindow::CalculationCompleted);
  QObject::connect(form_.get(), &TForm1::storyDataEdited, &window, &NonlinearWindow::StoryDataEdited);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  QTest::mouseClick(In<QPushButton>(&window, "PushoverButton"), Qt::LeftButton);
  ASSERT_TRUE(window.result().has_value());
  const double peak = window.result()->peakBaseShear;
  const double capacity = window.pushover()->points.back().baseShear;
  EXPECT_FALSE(BannerShown(&window, "StaleBanner"));

  // Weaker springs: the shown results are stale until computed.
  for (auto& v : properties.yieldShear) *v *= 0.8;
  window.StoryPropertiesChanged();
  EXPECT_TRUE(BannerShown(&window, "StaleBanner"));
  EXPECT_EQ(window.result()->peakBaseShear, peak);

  // A story edit adds its own notice; Calculate computes both again with
  // the new properties.
  StoryTable()->SetCell(1, 1, "600");
  EXPECT_NE(BannerText(&window, "StaleBanner").find("楼层表"), std::string::npos);
  Find<QPushButton>("Button2")->click();
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  ASSERT_TRUE(window.result().has_value());
  EXPECT_FALSE(BannerShown(&window, "StaleBanner"));
  const ModalModel model = MakeModalModel(form_->data(), kStories);
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, false, 9.80665);
  const std::optional<NonlinearResult> expected =
      RunNonlinearHistory(model, building, *ScaledRecord(std::make_shared<GroundMotion>(Parsed(text)), 1.0), {});
  EXPECT_EQ(window.result()->peakBaseShear, expected->peakBaseShear);
  EXPECT_NE(window.result()->peakBaseShear, peak);
  PushoverOptions options;
  options.pattern = LoadPattern::Triangular;
  options.targetDrift = 0.02;
  EXPECT_EQ(window.pushover()->points.back().baseShear, RunPushover(model, building, options).points.back().baseShear);
  EXPECT_NE(window.pushover()->points.back().baseShear, capacity);
}

// At the size a scale factor of 2 leaves on a 1920 × 1200 screen, in
// English: once the options scroll away, the building, its play controls and
// the loop that grows while it plays are in view together; the pushover's
// table shows its headings whole and its empty drift plot its labels.
TEST_F(NonlinearWindowTest, ASmallWindowShowsTheBuildingItsControlsAndTheLoopTogether) {
  const std::string text = PeerRecord(201, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  ApplyLanguage(Language::English);
  window.show();
  window.resize(952, 540);
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value());
  Settle();
  auto* area = In<QScrollArea>(&window, "PlotsArea");
  area->ensureWidgetVisible(In<QWidget>(&window, "LoopBox"), 0, 0);
  Settle();
  for (const char* part : {"BuildingView", "PlayButton", "TimeSlider", "StoryBox", "HysteresisChart"}) {
    EXPECT_TRUE(WhollyShown(In<QWidget>(&window, part), area)) << part;
  }

  In<QTabWidget>(&window, "Tabs")->setCurrentIndex(1);
  Settle();
  ExpectWholeChartTexts(In<QChartView>(&window, "PushoverDriftProfile"));
  QTest::mouseClick(In<QPushButton>(&window, "PushoverButton"), Qt::LeftButton);
  ASSERT_TRUE(window.pushover().has_value());
  Settle();
  auto* table = In<QTableWidget>(&window, "CurveTable");
  int columns = 0;
  for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
  EXPECT_LE(columns, table->viewport()->width());
  ApplyLanguage(Language::Chinese);
}

TEST_F(NonlinearWindowTest, FitsASmallScreenWithItsPlotsScrolling) {
  NonlinearWindow* window = Open<NonlinearWindow>("N16");
  ExpectOnScreen(window);
  Load(window, WriteFile("wave.AT2", PeerRecord(101, 0.01)));
  // A 1024 × 768 screen less its frame and panel: everything in reach.
  window->resize(1000, 700);
  Settle();
  ASSERT_EQ(window->size(), QSize(1000, 700));
  std::vector<const QWidget*> options;
  for (const char* name :
       {"LoadButton", "DampingBox", "ModeIBox", "ModeJBox", "HysteresisBox", "PDeltaBox", "SubstepsBox", "CollapseBox",
        "FreeVibrationBox", "ScaleBox", "GravityBox", "ComputeButton"}) {
    options.push_back(In<QWidget>(window, name));
  }
  for (const QLabel* label : In<QWidget>(window, "OptionsBox")->findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) options.push_back(label);
  }
  const auto place = [&](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
  for (std::size_t i = 0; i < options.size(); ++i) {
    EXPECT_TRUE(window->rect().contains(place(options[i]))) << options[i]->objectName().toStdString();
    for (std::size_t k = i + 1; k < options.size(); ++k) {
      EXPECT_FALSE(place(options[i]).intersects(place(options[k])))
          << options[i]->objectName().toStdString() << " and " << options[k]->objectName().toStdString();
    }
  }
  for (const char* chart : {"HysteresisChart", "RoofChart", "ShearChart", "EnergyChart", "DriftProfile"}) {
    EXPECT_GE(In<QWidget>(window, chart)->height(), 140) << chart;
  }
  auto* area = In<QScrollArea>(window, "PlotsArea");
  auto* table = In<QWidget>(window, "ResultTable");
  area->ensureWidgetVisible(table);
  Settle();
  EXPECT_TRUE(WhollyShown(In<QWidget>(window, "CopyButton"), area));
}

}  // namespace
}  // namespace kelvora::testing

namespace kelvora::testing {
namespace {

TEST_F(NonlinearWindowTest, TheSummaryAndTheMessageLinesKeepTheirPlacesWhileARunGoesAndEnds) {
  const std::string text = PeerRecord(201, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.resize(1200, 860);
  window.show();
  const QList<QWidget*> fixed = {In<QWidget>(&window, "MessageLabel")->parentWidget(),
                                 In<QWidget>(&window, "SummaryLabel"), In<QWidget>(&window, "PlotsArea"),
                                 In<QWidget>(&window, "RoofChart"), In<QWidget>(&window, "ResultTable")};
  const std::vector<QRect> idle = Places(&window, fixed);
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value());
  EXPECT_FALSE(BannerText(&window, "SummaryLabel").empty());
  EXPECT_EQ(Places(&window, fixed), idle);

  // A long run: the summary says it is running, in the summary's place.
  dialogs_->numbers.push_back(0.005);
  dialogs_->answers.push_back(WriteFile("long.txt", LongRecord()));
  QTest::mouseClick(In<QPushButton>(&window, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(window.busy());
  EXPECT_EQ(BannerText(&window, "SummaryLabel"), "正在计算…");
  EXPECT_EQ(Places(&window, fixed), idle);
  QTest::mouseClick(In<QPushButton>(&window, "CancelButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 5000));
  EXPECT_EQ(Places(&window, fixed), idle);
  // A refusal in the red line moves nothing either.
  In<QSpinBox>(&window, "SubstepsBox")->setValue(0);
  Compute(&window);
  EXPECT_FALSE(BannerText(&window, "MessageLabel").empty());
  EXPECT_EQ(Places(&window, fixed), idle);
}

// A run that collapses stops at the collapse: its drawing, its loop and its
// time plots end there, at the time and with the drifts the table reports.
TEST_F(NonlinearWindowTest, ACollapseIsDrawnAndPlottedAtTheStepItHappens) {
  const std::string text = PeerRecord(301, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.3, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  In<QDoubleSpinBox>(&window, "CollapseBox")->setValue(0.005);
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value()) << BannerText(&window, "MessageLabel");
  const NonlinearResult& r = *window.result();
  ASSERT_TRUE(r.collapsed) << "the fixture must collapse";
  const NonlinearRecorder& series = *window.series();

  // The roof plot ends at the collapse.
  const std::vector<QPointF> roof = Points(&window, "RoofChart", "data");
  ASSERT_FALSE(roof.empty());
  EXPECT_EQ(roof.back().x(), r.endTime);
  EXPECT_EQ(roof.back().y(), series.roofDisplacement.back());

  // The slider's last instant is the collapse: the building is drawn there,
  // with the drifts whose peaks the table gives.
  auto* slider = In<QSlider>(&window, "TimeSlider");
  slider->setValue(slider->maximum());
  EXPECT_EQ(static_cast<std::size_t>(slider->maximum()) + 1, series.frameCount());
  EXPECT_EQ(In<BuildingView>(&window, "BuildingView")->time(), r.endTime);
  // No instant drawn passes a story's peak, and the story that collapsed is
  // drawn at its peak, past the limit, in the last frame.
  const std::size_t last = series.frameCount() - 1;
  int collapsed = 0;
  for (std::size_t i = 0; i < kStories; ++i) {
    for (std::size_t f = 0; f < series.frameCount(); ++f) {
      ASSERT_LE(std::fabs(series.Drifts(f)[i]), r.stories[i].peakDrift) << i << " " << f;
    }
    if (std::fabs(series.Drifts(last)[i]) / *properties.height[i] > 0.005) {
      ++collapsed;
      EXPECT_EQ(std::fabs(series.Drifts(last)[i]), r.stories[i].peakDrift) << i;
    }
  }
  EXPECT_GT(collapsed, 0);
  const std::vector<QPointF> loop = Points(&window, "HysteresisChart", "loop");
  ASSERT_EQ(loop.size(), series.frameCount());
  const auto story = static_cast<std::size_t>(In<QComboBox>(&window, "StoryBox")->currentIndex());
  EXPECT_EQ(loop.back(), QPointF(series.Drifts(last)[story], series.Shears(last)[story]));
}

TEST_F(NonlinearWindowTest, OptionsTypedOutOfRangeAreKeptAndRefusedNamingFieldValueAndRange) {
  const std::string text = PeerRecord(101, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  ASSERT_TRUE(window.result().has_value());
  const double shown = window.result()->peakBaseShear;

  struct Case {
    const char* box;
    const char* typed;
    const char* button;
    std::vector<const char*> said;  // the caption, the value, the range
  };
  const Case cases[] = {
      {"SubstepsBox", "1000", "ComputeButton", {"子步", "1000", "1 – 64"}},
      {"SubstepsBox", "0", "ComputeButton", {"子步", "0", "1 – 64"}},
      {"ModeJBox", "9", "ComputeButton", {"阻尼振型 j", "9", "4"}},
      {"CollapseBox", "2", "ComputeButton", {"倒塌位移角", "2.000", "0.001 – 1.000"}},
      {"DampingBox", "150", "ComputeButton", {"阻尼比", "150.00 %", "0.00 % – 99.99 %"}},
      {"FreeVibrationBox", "5000", "ComputeButton", {"自由振动", "5000.0 s", "1000.0 s"}},
      {"ScaleBox", "-2000", "ComputeButton", {"比例", "-2000.000", "-1000.000 – 1000.000"}},
      {"StepsBox", "20000", "PushoverButton", {"步数", "20000", "1 – 10000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box + std::string(" ") + c.typed);
    auto* box = In<QAbstractSpinBox>(&window, c.box);
    const QVariant before = box->property("value");
    if (QString::fromLatin1(c.button) == QLatin1String("PushoverButton")) {
      In<QTabWidget>(&window, "Tabs")->setCurrentIndex(1);
    }
    Type(box, QString::fromLatin1(c.typed));
    // The box holds what was typed, every key of it.
    EXPECT_TRUE(box->text().startsWith(QString::fromLatin1(c.typed))) << box->text().toStdString();
    QTest::mouseClick(In<QPushButton>(&window, c.button), Qt::LeftButton);
    EXPECT_FALSE(window.busy());
    const std::string message = BannerText(&window, "MessageLabel");
    for (const char* part : c.said) EXPECT_NE(message.find(part), std::string::npos) << message << " / " << part;
    // Nothing was computed; the results shown stay.
    ASSERT_TRUE(window.result().has_value());
    EXPECT_EQ(window.result()->peakBaseShear, shown);
    EXPECT_TRUE(box->text().startsWith(QString::fromLatin1(c.typed)));
    // The arrow key steps back into the range.
    QTest::keyClick(box, c.typed[0] == '-' ? Qt::Key_Up : Qt::Key_Down);
    box->setProperty("value", before);
    In<QTabWidget>(&window, "Tabs")->setCurrentIndex(0);
  }
  // In English as well: the caption, the value and the range.
  ApplyLanguage(Language::English);
  Type(In<QAbstractSpinBox>(&window, "SubstepsBox"), QStringLiteral("1000"));
  QTest::mouseClick(In<QPushButton>(&window, "ComputeButton"), Qt::LeftButton);
  EXPECT_EQ(BannerText(&window, "MessageLabel"), "Sub-steps is 1000, outside its range 1 – 64; correct it to compute.");
  ApplyLanguage(Language::Chinese);
  // Back in range, the run goes.
  Type(In<QAbstractSpinBox>(&window, "SubstepsBox"), QStringLiteral("2"));
  Compute(&window);
  EXPECT_TRUE(BannerText(&window, "MessageLabel").empty());
  ASSERT_TRUE(window.result().has_value());
  EXPECT_EQ(window.result()->substeps, 2);
}

// Every figure of the pushover's lines names its unit; the tables show each
// column to one count of decimals, four significant digits for its largest
// figure, and copy every digit.
TEST_F(NonlinearWindowTest, FiguresCarryTheirUnitsAndColumnsShowConsistentDigits) {
  const std::string text = PeerRecord(201, 0.01);
  const StoryProperties properties = Yielding(Parsed(text), 0.5, true);
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", text));
  QTest::mouseClick(In<QPushButton>(&window, "PushoverButton"), Qt::LeftButton);
  ASSERT_TRUE(window.pushover().has_value());
  ASSERT_TRUE(window.pushover()->firstYield.has_value());
  struct System {
    UnitSystem system;
    const char* length;
    const char* force;
  };
  // A no-break space between a number and its unit.
  for (const System& u :
       {System{UnitSystem::KiloNewton, "\u00A0m", "\u00A0kN"}, System{UnitSystem::Newton, "\u00A0m", "\u00A0N"},
        System{UnitSystem::None, "\u00A0L", "\u00A0F"}}) {
    SCOPED_TRACE(u.force);
    Units().Apply(u.system);
    // "首次屈服：第 1 层，顶点位移 0.01949 m，基底剪力 3000 kN。"
    const PushoverResult& p = *window.pushover();
    const std::string summary = BannerText(&window, "PushoverSummary");
    EXPECT_NE(summary.find(ShownNumber(p.firstYield->roofDisplacement).toStdString() + u.length), std::string::npos)
        << summary;
    EXPECT_NE(summary.find(ShownNumber(p.firstYield->baseShear).toStdString() + u.force), std::string::npos) << summary;
    const std::string point = In<QLabel>(&window, "PointLabel")->text().toStdString();
    const PushoverPoint& chosen = p.points[static_cast<std::size_t>(In<QSlider>(&window, "PointSlider")->value())];
    EXPECT_NE(point.find(ShownNumber(chosen.roofDisplacement).toStdString() + u.length), std::string::npos) << point;
    EXPECT_NE(point.find(ShownNumber(chosen.baseShear).toStdString() + u.force), std::string::npos) << point;
  }
  Units().Apply(UnitSystem::KiloNewton);

  // The story table: columns of peak drift, residual drift, peak shear and
  // hysteretic energy, the curve's roof displacement and base shear.
  const auto expectColumn = [](const CopyableTable* table, int column, const std::vector<double>& values) {
    SCOPED_TRACE(table->objectName().toStdString() + " column " + std::to_string(column));
    ASSERT_EQ(table->rowCount(), static_cast<int>(values.size()));
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(largest))));
    for (int r = 0; r < table->rowCount(); ++r) {
      const std::string cell = Cell(table, r, column);
      EXPECT_EQ(Decimals(cell), decimals) << cell;
      EXPECT_NEAR(std::stod(cell), values[static_cast<std::size_t>(r)], 0.5 * std::pow(10.0, -decimals) * 1.000001);
    }
  };
  const NonlinearResult& r = *window.result();
  std::vector<double> peak, residual, shear, energy;
  for (const NonlinearStoryResult& s : r.stories) {
    peak.push_back(s.peakDrift);
    residual.push_back(s.residualDrift);
    shear.push_back(s.peakShear);
    energy.push_back(s.hystereticEnergy);
  }
  const auto* table = In<CopyableTable>(&window, "ResultTable");
  expectColumn(table, 1, peak);
  expectColumn(table, 5, shear);
  expectColumn(table, 6, energy);
  for (int row = 0; row < kStories; ++row) EXPECT_EQ(Decimals(Cell(table, row, 4)), Decimals(Cell(table, 0, 1)));
  std::vector<double> roof, base;
  for (const PushoverPoint& p : window.pushover()->points) {
    roof.push_back(p.roofDisplacement);
    base.push_back(p.baseShear);
  }
  expectColumn(In<CopyableTable>(&window, "CurveTable"), 1, roof);
  expectColumn(In<CopyableTable>(&window, "CurveTable"), 2, base);

  // Ctrl+C copies every digit.
  auto* results = In<CopyableTable>(&window, "ResultTable");
  results->setFocus();
  results->setRangeSelected(QTableWidgetSelectionRange(0, 1, kStories - 1, 6), true);
  QTest::keyClick(results, Qt::Key_C, Qt::ControlModifier);
  const auto rows = ClipboardTable();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kStories));
  for (std::size_t i = 0; i < kStories; ++i) {
    EXPECT_EQ(std::stod(rows[i][0]), peak[i]);
    EXPECT_EQ(std::stod(rows[i][1]), *r.stories[i].peakDriftRatio);
    EXPECT_EQ(std::stod(rows[i][2]), *r.stories[i].ductility);
    EXPECT_EQ(std::stod(rows[i][3]), residual[i]);
    EXPECT_EQ(std::stod(rows[i][4]), shear[i]);
    EXPECT_EQ(std::stod(rows[i][5]), energy[i]);
  }
}

}  // namespace
}  // namespace kelvora::testing

// The devices and isolation window through the main window's menu and its
// own controls: the story dampers from the properties, the tuned mass box
// and its refusals, the added damping of GB 50011, the record run on the
// building with and without its devices, and both languages.
#include "window/analyses/devices_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QXYSeries>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>

#include "han_text.h"
#include "record_fixture.h"
#include "window/analyses/added_damping_page.h"
#include "window/analyses/controlled_history_page.h"
#include "window/analyses/isolation_page.h"
#include "window/analyses/story_properties_window.h"
#include "window/parts/message_line.h"
#include "window/parts/playback.h"
#include "window/text/language.h"
#include "window/text/shown_number.h"

namespace kelvora::testing {
namespace {

// A ramped sine near the uniform building's first mode, 1.5 Hz.
std::string Resonant(int points = 401) { return testing::PeerRecord(points, 0.01, 0.3, 1.5); }

class DevicesWindowTest : public FrameWindowTest {
 protected:
  // The frame with a linear viscous damper in stories 1 and 2 and a
  // yielding damper in story 3.
  static StoryProperties WithDampers() {
    StoryProperties p = Frame();
    for (std::size_t i : {0U, 1U}) {
      p.viscousCoefficient[i] = 4000.0;
      p.damperAngle[i] = 30.0;
    }
    p.damperStiffness[2] = 2.0e5;
    p.damperYieldForce[2] = 400.0;
    p.damperPostYieldRatio[2] = 0.05;
    return p;
  }

  static void Type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
  }

  // Chooses entry `index` of a combo box with the keys.
  static void Choose(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
  }

  static void ShowTab(DevicesWindow* window, int index) {
    auto* tabs = In<QTabWidget>(window, "Tabs");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
  }

  static int Points(QWidget* window, const char* chart, const char* series) {
    const QXYSeries* s = Series(window, chart, series);
    return s == nullptr ? -1 : static_cast<int>(s->count());
  }
};

TEST_F(DevicesWindowTest, OpensFromTheAnalysisMenuAfterTheOtherAnalysesOnce) {
  const QList<QAction*> items = Find<QMenu>("N11")->actions();
  const auto at = [&items](const char* name) {
    return std::find_if(items.begin(), items.end(),
                        [name](const QAction* a) { return a->objectName() == QLatin1String(name); }) -
           items.begin();
  };
  ASSERT_LT(at("N18"), items.size());
  EXPECT_GT(at("N18"), at("N17"));
  EXPECT_EQ(items[at("N18")]->text(), QString::fromUtf8("减震与隔震…"));
  auto* window = Open<DevicesWindow>("N18");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("减震与隔震"));
  // The main window's properties hold no damper, and the table says so.
  EXPECT_EQ(In<CopyableTable>(window, "DeviceTable")->rowCount(), 0);
  EXPECT_NE(BannerText(window, "DevicesNote").find("没有阻尼器"), std::string::npos);
  window->close();
  EXPECT_EQ(Open<DevicesWindow>("N18"), window);
  EXPECT_EQ(form_->findChildren<DevicesWindow*>().size(), 1);
  ExpectOnScreen(window);
}

TEST_F(DevicesWindowTest, DevicesTableAndTheTunedMassWithItsRefusals) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  const auto* table = In<CopyableTable>(&window, "DeviceTable");
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(Cell(table, 0, 0), "1");
  EXPECT_EQ(Cell(table, 2, 0), "3");
  // A viscous damper has no yielding columns, and the reverse.
  EXPECT_EQ(Cell(table, 0, 4), "—");
  EXPECT_EQ(Cell(table, 2, 1), "—");
  ExpectWholeTexts(table);

  // The damped modes of the building with its linear dampers: one a story,
  // over the inherent Rayleigh damping the line names.
  const auto* modes = In<CopyableTable>(&window, "ModesTable");
  ASSERT_EQ(modes->rowCount(), kStories);
  EXPECT_NE(BannerText(&window, "ModesNote").find("Rayleigh"), std::string::npos);
  ExpectWholeTexts(modes);

  auto* kind = In<QComboBox>(&window, "TmdKindBox");
  auto* ratio = In<QDoubleSpinBox>(&window, "MassRatioBox");
  EXPECT_FALSE(ratio->isEnabled());
  Choose(kind, 2);
  EXPECT_TRUE(ratio->isEnabled());
  Type(ratio, QStringLiteral("5"));
  const std::string tuned = BannerText(&window, "TuningLabel");
  // Tuned to mode 1 (Warburton, ground acceleration): f = √(1 − μ/2)/(1 + μ)
  // = 0.940 for μ = 5 %, and a damping ratio in %.
  EXPECT_NE(tuned.find("f = 0.940"), std::string::npos) << tuned;
  EXPECT_NE(tuned.find("%"), std::string::npos) << tuned;
  // The tuned mass is one more degree of freedom: one more mode.
  EXPECT_EQ(modes->rowCount(), kStories + 1);

  // Out of range: the red line names the box, the value and the range.
  Type(ratio, QStringLiteral("150"));
  const std::string refusal = BannerText(&window, "MessageLabel");
  EXPECT_NE(refusal.find("质量比"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("150"), std::string::npos) << refusal;
  EXPECT_TRUE(BannerText(&window, "TuningLabel").empty());
  // 计算 refuses it too, and runs nothing.
  ShowTab(&window, 2);
  Load(&window, WriteFile("wave.AT2", Resonant()));
  EXPECT_FALSE(window.historyPage()->controlled().has_value());
  EXPECT_NE(BannerText(&window, "MessageLabel").find("质量比"), std::string::npos);

  // A physical damper: a zero mass is refused as well.
  Choose(kind, 1);
  Type(In<QDoubleSpinBox>(&window, "TmdMassBox"), QStringLiteral("0"));
  EXPECT_NE(BannerText(&window, "MessageLabel").find("质量 m_d"), std::string::npos)
      << BannerText(&window, "MessageLabel");
}

// The tuning line wraps where it must, never inside a quantity: not between
// a number and its unit, nor inside a unit (kN·s/ | m), at any width and in
// both languages.
TEST_F(DevicesWindowTest, TheTuningLineNeverBreaksInsideAQuantity) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Choose(In<QComboBox>(&window, "TmdKindBox"), 2);
  Type(In<QDoubleSpinBox>(&window, "MassRatioBox"), QStringLiteral("5"));
  // A number, a space and its unit, up to the punctuation.
  static const QRegularExpression kQuantity(
      QString::fromUtf8("\\d[\\d.]*[ \u00A0][^ \u00A0，。,;；]*[^ \u00A0，。,;；.]"));
  for (const Language language : {Language::English, Language::Chinese}) {
    ApplyLanguage(language);
    const auto* line = In<MessageLine>(&window, "TuningLabel");
    const QString text = line->message();
    ASSERT_NE(text.indexOf(QStringLiteral("s/")), -1) << text.toStdString();
    std::vector<std::pair<qsizetype, qsizetype>> quantities;
    for (auto it = kQuantity.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      quantities.emplace_back(m.capturedStart(), m.capturedEnd());
    }
    // Of t, kN/m and kN·s/m, and the damping ratio's %.
    ASSERT_EQ(quantities.size(), 4U) << text.toStdString();
    for (int width = 60; width <= 900; width += 3) {
      QTextLayout layout(text, line->font());
      layout.beginLayout();
      for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        for (const auto& [from, to] : quantities) {
          EXPECT_FALSE(l.textStart() > from && l.textStart() < to)
              << width << ": " << text.mid(from, to - from).toStdString() << " broken at "
              << text.mid(l.textStart(), to - l.textStart()).toStdString();
        }
      }
      layout.endLayout();
    }
  }
}

// The red line says what holds now: a refused μ leaves it once mended, even
// typed quickly over the refused value, and stays while it holds through a
// computation that succeeds on another page.
TEST_F(DevicesWindowTest, ARefusedTunedMassLeavesTheRedLineWhenMendedAndOnlyThen) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Choose(In<QComboBox>(&window, "TmdKindBox"), 2);
  auto* ratio = In<QDoubleSpinBox>(&window, "MassRatioBox");
  const auto typeQuickly = [ratio](const char* text) {
    ratio->setFocus();
    QTest::keyClick(ratio, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ratio, QString::fromLatin1(text));
  };
  typeQuickly("150");
  ASSERT_NE(BannerText(&window, "MessageLabel").find("150"), std::string::npos);
  typeQuickly("2");
  EXPECT_FALSE(BannerShown(&window, "MessageLabel")) << BannerText(&window, "MessageLabel");
  EXPECT_NE(BannerText(&window, "TuningLabel").find("f = "), std::string::npos);

  // Refused by 计算 as well: mending it clears that too.
  typeQuickly("150");
  ShowTab(&window, 2);
  Load(&window, WriteFile("wave.AT2", Resonant()));
  ASSERT_FALSE(window.historyPage()->controlled().has_value());
  ASSERT_NE(BannerText(&window, "MessageLabel").find("150"), std::string::npos);
  ShowTab(&window, 0);
  typeQuickly("2");
  EXPECT_FALSE(BannerShown(&window, "MessageLabel")) << BannerText(&window, "MessageLabel");

  // Still refused while the added damping computes without the tuned mass.
  typeQuickly("150");
  ShowTab(&window, 1);
  QTest::mouseClick(In<QPushButton>(&window, "AddedComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(window.addedDampingPage()->result().has_value());
  const std::string both = BannerText(&window, "MessageLabel");
  EXPECT_NE(both.find("附加阻尼已计算。质量比"), std::string::npos) << both;
  EXPECT_NE(both.find("150"), std::string::npos) << both;
  // And in the other language as it stands.
  ApplyLanguage(Language::English);
  EXPECT_NE(BannerText(&window, "MessageLabel").find("150"), std::string::npos);
  ApplyLanguage(Language::Chinese);
}

TEST_F(DevicesWindowTest, AddedDampingOfTheDampersUnderTheCodesSpectrum) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  ShowTab(&window, 1);
  QTest::mouseClick(In<QPushButton>(&window, "AddedComputeButton"), Qt::LeftButton);
  const auto& result = window.addedDampingPage()->result();
  ASSERT_TRUE(result.has_value()) << BannerText(&window, "MessageLabel");
  EXPECT_EQ(In<CopyableTable>(&window, "AddedDamperTable")->rowCount(), 3);
  EXPECT_GT(result->addedDamping, 0.0);
  EXPECT_DOUBLE_EQ(result->totalDamping, result->inherentDamping + result->addedDamping);
  // The curve at the total damping lies under the given one at T1 and past
  // the plateau (a larger damping lowers the curve, 5.1.5).
  EXPECT_GT(Points(&window, "AddedSpectrumChart", "TotalCurve"), 100);
  EXPECT_EQ(Points(&window, "AddedSpectrumChart", "TotalCurve"), Points(&window, "AddedSpectrumChart", "GivenCurve"));
  const QXYSeries* total = Series(&window, "AddedSpectrumChart", "TotalCurve");
  const QXYSeries* given = Series(&window, "AddedSpectrumChart", "GivenCurve");
  for (int i = 0; i < total->count(); ++i) {
    if (total->at(i).x() > 0.1) {
      EXPECT_LT(total->at(i).y(), given->at(i).y()) << total->at(i).x();
    }
  }
  EXPECT_NE(BannerText(&window, "AddedSummaryLabel").find("ξ_a"), std::string::npos);

  // Without heights the method cannot run, and says so in the red line.
  StoryProperties noHeights = WithDampers();
  noHeights.height[1].reset();
  DevicesWindow other(form_->data(), noHeights, *dialogs_, false);
  other.show();
  ShowTab(&other, 1);
  QTest::mouseClick(In<QPushButton>(&other, "AddedComputeButton"), Qt::LeftButton);
  EXPECT_FALSE(other.addedDampingPage()->result().has_value());
  EXPECT_FALSE(BannerText(&other, "MessageLabel").empty());
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(DevicesWindowTest, RecordRunsTheBuildingWithAndWithoutItsDevicesSideBySide) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant()));
  const ControlledHistoryPage& page = *window.historyPage();
  ASSERT_TRUE(page.controlled().has_value()) << BannerText(&window, "MessageLabel");
  ASSERT_TRUE(page.uncontrolled().has_value());
  EXPECT_EQ(In<QTabWidget>(&window, "Tabs")->currentWidget(), window.historyPage());

  EXPECT_EQ(In<CopyableTable>(&window, "StoryTable")->rowCount(), kStories);
  EXPECT_EQ(In<CopyableTable>(&window, "DeviceResultTable")->rowCount(), 3);
  for (const char* chart : {"DriftProfile", "ShearProfile"}) {
    EXPECT_EQ(Points(&window, chart, "profile"), kStories) << chart;
    EXPECT_EQ(Points(&window, chart, "bare"), kStories) << chart;
  }
  EXPECT_EQ(Points(&window, "RoofChart", "data"), Points(&window, "RoofChart", "bare"));
  EXPECT_GT(Points(&window, "RoofChart", "data"), 100);
  // Near resonance the dampers take energy out: the roof moves less, and
  // the devices hold a share of what is dissipated.
  double peak = 0.0;
  double barePeak = 0.0;
  for (std::size_t i = 0; i < kStories; ++i) {
    peak = std::max(peak, page.controlled()->stories[i].peakDrift);
    barePeak = std::max(barePeak, page.uncontrolled()->stories[i].peakDrift);
  }
  EXPECT_LT(peak, barePeak);
  EXPECT_GT(page.controlled()->energy.devices, 0.0);
  EXPECT_EQ(page.uncontrolled()->energy.devices, 0.0);
  const auto* chart = In<QChartView>(&window, "EnergyChart");
  int bands = 0;
  for (QAbstractSeries* series : chart->chart()->series()) {
    if (const auto* band = qobject_cast<QAreaSeries*>(series)) {
      ++bands;
      EXPECT_GT(band->upperSeries()->count(), 100) << band->objectName().toStdString();
    }
  }
  EXPECT_EQ(bands, 3);

  // The loop grows with the playback, up to the instant shown.
  auto* devices = In<QComboBox>(&window, "DeviceBox");
  ASSERT_EQ(devices->count(), 3);
  Choose(devices, 2);
  window.playback()->Seek(10);
  EXPECT_EQ(Points(&window, "LoopChart", "loop"), 11);
  window.playback()->Seek(200);
  EXPECT_EQ(Points(&window, "LoopChart", "loop"), 201);
  // The whole loop reaches the engine's peak force of each damper: the
  // yielding one driven through the sampled drifts, the linear viscous one
  // from their central differences, both within a few per cent of the peaks
  // taken over every step.
  for (int d : {0, 2}) {
    Choose(devices, d);
    window.playback()->Seek(1000000);
    double largest = 0.0;
    for (const QPointF& p : Series(&window, "LoopChart", "loop")->points())
      largest = std::max(largest, std::fabs(p.y()));
    const double peakForce = page.controlled()->devices[static_cast<std::size_t>(d)].peakForce;
    EXPECT_LE(largest, peakForce * 1.02) << d;
    EXPECT_GE(largest, peakForce * 0.95) << d;
  }

  EXPECT_TRUE(dialogs_->errors.empty());
}

// Story 1 of the frame yields, which makes it no isolation layer: only the
// user's declaration does, and then the superstructure's stories get their
// shear ratios and β the largest.
TEST_F(DevicesWindowTest, IsolationIsShownOnlyWhereTheUserDeclaresIt) {
  const StoryProperties properties = WithDampers();
  ASSERT_TRUE(properties.yieldShear[0].has_value());
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant(201)));
  ASSERT_TRUE(window.historyPage()->controlled().has_value()) << BannerText(&window, "MessageLabel");
  const auto* isolation = In<CopyableTable>(&window, "IsolationTable");
  EXPECT_FALSE(In<QWidget>(&window, "IsolationBox")->isVisible());
  EXPECT_EQ(isolation->rowCount(), 0);
  for (const MessageLine* line : window.findChildren<MessageLine*>()) {
    EXPECT_EQ(line->message().indexOf(QString::fromUtf8("隔震")), -1) << line->objectName().toStdString();
  }
  auto* layer = In<QCheckBox>(&window, "IsolationLayerBox");
  EXPECT_FALSE(layer->isChecked());
  // The story property checks it; taken away, it unchecks it.
  StoryProperties declared = properties;
  declared.isolationLayer = true;
  DevicesWindow other(form_->data(), declared, *dialogs_, false);
  EXPECT_TRUE(In<QCheckBox>(&other, "IsolationLayerBox")->isChecked());
  declared.isolationLayer = false;
  other.StoryPropertiesChanged();
  EXPECT_FALSE(In<QCheckBox>(&other, "IsolationLayerBox")->isChecked());
  ShowTab(&window, 3);
  dialogs_->answerLists.push_back({WriteFile("a.AT2", Resonant(201))});
  QTest::mouseClick(In<QPushButton>(&window, "AddButton"), Qt::LeftButton);
  QTest::mouseClick(In<QPushButton>(&window, "IsolationComputeButton"), Qt::LeftButton);
  EXPECT_FALSE(window.busy());
  EXPECT_NE(BannerText(&window, "MessageLabel").find("隔震层"), std::string::npos)
      << BannerText(&window, "MessageLabel");

  // Declared on the 隔震 page, story 1 isolates in the record's runs too.
  QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(6, layer->height() / 2));
  ASSERT_TRUE(layer->isChecked());
  EXPECT_TRUE(BannerShown(&window, "StaleBanner"));
  ShowTab(&window, 2);
  QTest::mouseClick(In<QPushButton>(window.historyPage(), "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  ASSERT_EQ(isolation->rowCount(), kStories - 1) << BannerText(&window, "MessageLabel");
  EXPECT_TRUE(In<QWidget>(&window, "IsolationBox")->isVisible());
  EXPECT_NE(BannerText(&window, "IsolationLabel").find("β = "), std::string::npos)
      << BannerText(&window, "IsolationLabel");
  EXPECT_EQ(Cell(isolation, 0, 0), "2");
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(DevicesWindowTest, APhysicalTunedMassJoinsTheControlledRunOnly) {
  StoryProperties properties = Frame();
  properties.yieldShear[0].reset();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Choose(In<QComboBox>(&window, "TmdKindBox"), 1);
  // A tenth of the building's mass, tuned near the first mode by hand.
  Type(In<QDoubleSpinBox>(&window, "TmdMassBox"), QStringLiteral("200"));
  Type(In<QDoubleSpinBox>(&window, "TmdStiffnessBox"), QStringLiteral("15000"));
  Type(In<QDoubleSpinBox>(&window, "TmdDampingBox"), QStringLiteral("300"));
  ShowTab(&window, 2);
  Load(&window, WriteFile("wave.AT2", Resonant()));
  const ControlledHistoryPage& page = *window.historyPage();
  ASSERT_TRUE(page.controlled().has_value()) << BannerText(&window, "MessageLabel");
  ASSERT_TRUE(page.controlled()->tmd.has_value());
  EXPECT_FALSE(page.uncontrolled()->tmd.has_value());
  EXPECT_GT(page.controlled()->tmd->energy, 0.0);
  // No damper: the tuned mass's row alone, and no loop to draw.
  const auto* devices = In<CopyableTable>(&window, "DeviceResultTable");
  ASSERT_EQ(devices->rowCount(), 1);
  EXPECT_EQ(Cell(devices, 0, 0), "屋顶");
  EXPECT_EQ(In<QComboBox>(&window, "DeviceBox")->count(), 0);

  // A new tuned mass makes the results shown those of the one before.
  Type(In<QDoubleSpinBox>(&window, "TmdMassBox"), QStringLiteral("100"));
  EXPECT_TRUE(BannerShown(&window, "StaleBanner"));
}

TEST_F(DevicesWindowTest, CancelAndCloseStopTheRuns) {
  DevicesWindow* window = Open<DevicesWindow>("N18");
  ASSERT_NE(window, nullptr);
  ShowTab(window, 2);
  dialogs_->numbers.push_back(0.005);
  dialogs_->answers.push_back(WriteFile("long.txt", LongRecord()));
  QTest::mouseClick(In<QPushButton>(window, "LoadButton"), Qt::LeftButton);
  ASSERT_TRUE(window->busy());
  QTest::mouseClick(In<QPushButton>(window, "CancelButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 2000));
  EXPECT_FALSE(window->historyPage()->controlled().has_value());

  QTest::mouseClick(In<QPushButton>(window, "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(window->busy());
  window->close();
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 2000));
  EXPECT_FALSE(window->historyPage()->controlled().has_value());
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(DevicesWindowTest, FollowsCalculateAndFlagsEditsOfTheTableAndTheDampers) {
  StoryProperties properties = WithDampers();
  properties.yieldShear[0].reset();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  QObject::connect(form_.get(), &TForm1::calculationCompleted, &window, &DevicesWindow::CalculationCompleted);
  QObject::connect(form_.get(), &TForm1::storyDataEdited, &window, &DevicesWindow::StoryDataEdited);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant(201)));
  ASSERT_TRUE(window.historyPage()->controlled().has_value());
  const double energy = window.historyPage()->controlled()->energy.devices;
  EXPECT_FALSE(BannerShown(&window, "StaleBanner"));

  // Stronger dampers: the table follows at once, the runs shown are stale.
  for (std::size_t i : {0U, 1U}) properties.viscousCoefficient[i] = 8000.0;
  window.StoryPropertiesChanged();
  EXPECT_EQ(Cell(In<CopyableTable>(&window, "DeviceTable"), 0, 1), "8000");
  EXPECT_TRUE(BannerShown(&window, "StaleBanner"));
  EXPECT_EQ(window.historyPage()->controlled()->energy.devices, energy);

  // A story edit adds its notice; Calculate runs both buildings again.
  StoryTable()->SetCell(1, 1, "600");
  EXPECT_NE(BannerText(&window, "StaleBanner").find("楼层表"), std::string::npos);
  Find<QPushButton>("Button2")->click();
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  ASSERT_TRUE(window.historyPage()->controlled().has_value());
  EXPECT_FALSE(BannerShown(&window, "StaleBanner"));
  EXPECT_NE(window.historyPage()->controlled()->energy.devices, energy);
}

TEST_F(DevicesWindowTest, IsolationOfASuiteCombinesTheRecordsRatios) {
  StoryProperties properties = Frame();
  properties.isolationLayer = true;
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  QObject::connect(form_.get(), &TForm1::calculationCompleted, &window, &DevicesWindow::CalculationCompleted);
  window.show();
  ShowTab(&window, 3);
  dialogs_->answerLists.push_back({WriteFile("a.AT2", testing::PeerRecord(301, 0.01, 0.3, 1.5)),
                                   WriteFile("b.AT2", testing::PeerRecord(301, 0.01, 0.2, 3.0))});
  QTest::mouseClick(In<QPushButton>(&window, "AddButton"), Qt::LeftButton);
  QTest::mouseClick(In<QPushButton>(&window, "IsolationComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  const auto& shown = window.isolationPage()->shown();
  ASSERT_TRUE(shown.has_value()) << BannerText(&window, "MessageLabel");
  ASSERT_EQ(shown->results.size(), 2U);
  EXPECT_EQ(In<CopyableTable>(&window, "IsolationRecordTable")->rowCount(), 2);
  EXPECT_EQ(In<CopyableTable>(&window, "IsolationStoryTable")->rowCount(), kStories - 1);
  // Fewer than seven records: per story the larger ratio (5.1.2), and β the
  // largest of those.
  ASSERT_EQ(shown->suite.rule, BetaRule::Maximum);
  for (std::size_t i = 0; i < shown->suite.ratio.size(); ++i) {
    EXPECT_EQ(shown->suite.ratio[i], std::max(shown->results[0].stories[i].ratio, shown->results[1].stories[i].ratio));
  }
  EXPECT_EQ(shown->suite.beta, *std::max_element(shown->suite.ratio.begin(), shown->suite.ratio.end()));
  EXPECT_EQ(Points(&window, "RatioProfile", "profile"), kStories - 1);
  EXPECT_EQ(Points(&window, "RatioProfile", "record2"), kStories - 1);
  // α_max1 = β·α_max/ψ: 8 度 frequent α_max 0.16, ψ 0.80 for general bearings.
  const std::string summary = BannerText(&window, "IsolationSummaryLabel");
  EXPECT_NE(summary.find("ψ = 0.8"), std::string::npos) << summary;
  EXPECT_NE(summary.find("α_max = 0.16"), std::string::npos) << summary;
  Choose(In<QComboBox>(&window, "BearingBox"), 1);
  EXPECT_NE(BannerText(&window, "IsolationSummaryLabel").find("ψ = 0.85"), std::string::npos);

  // A new Calculate runs the suite again on the new building.
  const double beta = shown->suite.beta;
  ScaleMassesAndCalculate(1.2);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  ASSERT_TRUE(window.isolationPage()->shown().has_value());
  EXPECT_NE(window.isolationPage()->shown()->suite.beta, beta);
}

// The record's page and the isolation page share the window's run: each
// page's 计算 runs its own analysis, whatever the other ran before, and a
// Calculate runs both again when both show results.
TEST_F(DevicesWindowTest, EachPageComputesItsOwnAfterTheOther) {
  StoryProperties properties = Frame();
  properties.isolationLayer = true;
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  QObject::connect(form_.get(), &TForm1::calculationCompleted, &window, &DevicesWindow::CalculationCompleted);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant(201)));
  ASSERT_TRUE(window.historyPage()->controlled().has_value()) << BannerText(&window, "MessageLabel");
  const double energy = window.historyPage()->controlled()->energy.damping;

  ShowTab(&window, 3);
  dialogs_->answerLists.push_back({WriteFile("a.AT2", testing::PeerRecord(301, 0.01, 0.3, 1.5))});
  QTest::mouseClick(In<QPushButton>(&window, "AddButton"), Qt::LeftButton);
  QTest::mouseClick(In<QPushButton>(&window, "IsolationComputeButton"), Qt::LeftButton);
  EXPECT_NE(BannerText(&window, "StatusLabel").find("隔震"), std::string::npos) << BannerText(&window, "StatusLabel");
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  ASSERT_TRUE(window.isolationPage()->shown().has_value()) << BannerText(&window, "MessageLabel");
  EXPECT_NE(BannerText(&window, "StatusLabel").find("1 条记录"), std::string::npos)
      << BannerText(&window, "StatusLabel");
  // Its 计算 left the record's runs as they were.
  ASSERT_TRUE(window.historyPage()->controlled().has_value());
  EXPECT_EQ(window.historyPage()->controlled()->energy.damping, energy);

  // A new Calculate: both pages show the new building's results.
  const double beta = window.isolationPage()->shown()->suite.beta;
  ScaleMassesAndCalculate(1.2);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy() && window.isolationPage()->shown().has_value(); }, 30000))
      << BannerText(&window, "MessageLabel");
  EXPECT_NE(window.isolationPage()->shown()->suite.beta, beta);
  ASSERT_TRUE(window.historyPage()->controlled().has_value());
  EXPECT_NE(window.historyPage()->controlled()->energy.damping, energy);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(DevicesWindowTest, IsolationNeedsAYieldingFirstStoryAndASuite) {
  StoryProperties properties = Frame();
  properties.isolationLayer = true;
  properties.yieldShear[0].reset();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  ShowTab(&window, 3);
  QTest::mouseClick(In<QPushButton>(&window, "IsolationComputeButton"), Qt::LeftButton);
  EXPECT_NE(BannerText(&window, "MessageLabel").find("套件"), std::string::npos);
  dialogs_->answerLists.push_back({WriteFile("a.AT2", Resonant(201))});
  QTest::mouseClick(In<QPushButton>(&window, "AddButton"), Qt::LeftButton);
  QTest::mouseClick(In<QPushButton>(&window, "IsolationComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  EXPECT_FALSE(window.isolationPage()->shown().has_value());
  EXPECT_FALSE(BannerText(&window, "MessageLabel").empty());
  EXPECT_EQ(dialogs_->errors.size(), 1U);
}

TEST_F(DevicesWindowTest, WithoutAYieldingFirstStoryThereIsNoIsolation) {
  StoryProperties properties = WithDampers();
  properties.yieldShear[0].reset();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant(201)));
  ASSERT_TRUE(window.historyPage()->controlled().has_value()) << BannerText(&window, "MessageLabel");
  EXPECT_FALSE(In<QWidget>(&window, "IsolationBox")->isVisible());
  EXPECT_EQ(In<CopyableTable>(&window, "IsolationTable")->rowCount(), 0);
}

// A damper value the story properties refuse (red in their table) is no
// value: no default stands in for it, and every page that would use it
// refuses with the message Save gives.
TEST_F(DevicesWindowTest, ARefusedDamperValueStopsEveryPageWithTheMessageSaveGives) {
  Find<QAction>("StoryPropertiesItem")->trigger();
  auto* properties = form_->findChild<StoryPropertiesWindow*>(QStringLiteral("StoryPropertiesWindow"));
  ASSERT_NE(properties, nullptr);
  StringGrid* table = properties->table();
  const auto type = [properties, table](int column, const char* text) {
    properties->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(properties));
    table->scrollTo(table->model()->index(0, column - 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, column - 1)).center());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  type(4, "3000");
  type(5, "-0.5");
  ASSERT_FALSE(form_->storyProperties().viscousExponent[0].has_value());
  ASSERT_EQ(form_->storyProperties().viscousCoefficient[0], 3000.0);

  dialogs_->answers.push_back(Path("refused.csv"));
  Find<QAction>("N7")->trigger();
  ASSERT_EQ(dialogs_->errors.size(), 1U);
  const std::string saved = dialogs_->errors.front();
  EXPECT_NE(saved.find("阻尼指数"), std::string::npos) << saved;

  DevicesWindow* window = Open<DevicesWindow>("N18");
  ASSERT_NE(window, nullptr);
  // No linear dashpot in its place: the damped modes are refused. The
  // notes are the box's sentence without its full stop.
  EXPECT_EQ(BannerText(window, "DevicesNote") + "。", saved);
  EXPECT_EQ(In<CopyableTable>(window, "ModesTable")->rowCount(), 0);
  EXPECT_EQ(BannerText(window, "ModesNote") + "。", saved);
  ShowTab(window, 1);
  QTest::mouseClick(In<QPushButton>(window, "AddedComputeButton"), Qt::LeftButton);
  EXPECT_FALSE(window->addedDampingPage()->result().has_value());
  EXPECT_EQ(BannerText(window, "MessageLabel"), saved);
  ShowTab(window, 2);
  Load(window, WriteFile("wave.AT2", Resonant(201)));
  EXPECT_FALSE(window->historyPage()->controlled().has_value());
  EXPECT_EQ(BannerText(window, "MessageLabel"), saved);

  // Mended, the same pages compute.
  type(5, "0.5");
  ASSERT_EQ(form_->storyProperties().viscousExponent[0], 0.5);
  EXPECT_EQ(BannerText(window, "DevicesNote").find("阻尼指数列"), std::string::npos);
  EXPECT_GT(In<CopyableTable>(window, "ModesTable")->rowCount(), 0);
  QTest::mouseClick(In<QPushButton>(window->historyPage(), "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 30000));
  EXPECT_TRUE(window->historyPage()->controlled().has_value()) << BannerText(window, "MessageLabel");
}

// In English on a 1024 × 768 screen the isolation page's options and
// results fit its width: nothing off screen, no box squeezed, no column cut.
TEST_F(DevicesWindowTest, TheIsolationPageFitsASmallScreenInEnglish) {
  StoryProperties properties = Frame();
  properties.isolationLayer = true;
  ApplyLanguage(Language::English);
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  window.resize(1000, 700);
  ShowTab(&window, 3);
  dialogs_->answerLists.push_back({WriteFile("a.AT2", Resonant(201))});
  QTest::mouseClick(In<QPushButton>(&window, "AddButton"), Qt::LeftButton);
  QTest::mouseClick(In<QPushButton>(&window, "IsolationComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 30000));
  ASSERT_TRUE(window.isolationPage()->shown().has_value()) << BannerText(&window, "MessageLabel");
  Settle();
  ASSERT_EQ(window.size(), QSize(1000, 700));
  auto* area = In<QScrollArea>(&window, "IsolationArea");
  EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
  const QRect page(area->viewport()->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
  for (const char* name :
       {"IsolationLayerBox", "BearingBox", "LayerDampersBox", "IntensityBox", "IsolationComputeButton"}) {
    const auto* w = In<QWidget>(&window, name);
    const QRect place(w->mapTo(&window, QPoint(0, 0)), w->size());
    EXPECT_GE(place.left(), page.left()) << name;
    EXPECT_LE(place.right(), page.right()) << name;
    EXPECT_GE(w->width(), w->sizeHint().width()) << name;
  }
  ExpectWholeTexts(In<CopyableTable>(&window, "IsolationRecordTable"));
  ExpectWholeTexts(In<CopyableTable>(&window, "IsolationStoryTable"));
  ApplyLanguage(Language::Chinese);
}

// The dampers across story 1 carry part of the base shear: the summary gives
// the total beside the spring's, so that the spring alone is not read as a
// cut of the base shear.
TEST_F(DevicesWindowTest, TheSummaryGivesTheTotalBaseShearBesideTheSpringsShear) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant(201)));
  ASSERT_TRUE(window.historyPage()->controlled().has_value());
  const NonlinearResult& c = *window.historyPage()->controlled();
  const NonlinearResult& b = *window.historyPage()->uncontrolled();
  ASSERT_GT(c.peakTotalBaseShear, c.peakBaseShear);
  const std::string summary = BannerText(&window, "SummaryLabel");
  const auto at = [&](double v) { return summary.find(ShownNumber(v).toStdString()); };
  EXPECT_NE(summary.find("总基底剪力"), std::string::npos) << summary;
  // Total first, the spring's after it, the bare building's before the
  // controlled one's in each.
  EXPECT_LT(at(b.peakTotalBaseShear), at(c.peakTotalBaseShear)) << summary;
  EXPECT_LT(at(c.peakTotalBaseShear), summary.find("其中第 1 层弹簧")) << summary;
  EXPECT_NE(summary.find(ShownNumber(c.peakBaseShear).toStdString(), summary.find("其中第 1 层弹簧")),
            std::string::npos)
      << summary;
}

TEST_F(DevicesWindowTest, EnglishCaptionsAndTheWayBack) {
  const StoryProperties properties = WithDampers();
  DevicesWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  Load(&window, WriteFile("wave.AT2", Resonant(201)));
  ASSERT_TRUE(window.historyPage()->controlled().has_value());
  const std::string chinese = BannerText(&window, "SummaryLabel");
  ApplyLanguage(Language::English);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Devices and isolation"));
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
  for (const CopyableTable* table : window.findChildren<CopyableTable*>()) {
    for (int c = 0; c < table->columnCount(); ++c) {
      EXPECT_FALSE(HasHan(table->horizontalHeaderItem(c)->text())) << table->objectName().toStdString();
    }
  }
  const auto* tabs = In<QTabWidget>(&window, "Tabs");
  for (int i = 0; i < tabs->count(); ++i) EXPECT_FALSE(HasHan(tabs->tabText(i)));
  EXPECT_GT(captions, 10);
  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(BannerText(&window, "SummaryLabel"), chinese);
  EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("装置"));
}

}  // namespace
}  // namespace kelvora::testing

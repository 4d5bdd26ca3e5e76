// Exports from the analysis windows through their own widgets: a plot's
// context menu writes the plot as a PNG or an SVG drawing, and the nonlinear
// and IDA windows' 导出 CSV… write the batch tool's files, byte for byte
// those of kelvora-batch for the same analysis. File names come from the
// scripted dialogs; a file that cannot be written is reported in the error
// box.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtCharts/QChartView>
#include <QtTest/QTest>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "batch/batch.h"
#include "record_fixture.h"
#include "window/analyses/design_check_window.h"
#include "window/analyses/history_window.h"
#include "window/analyses/ida_window.h"
#include "window/analyses/nonlinear_window.h"
#include "window/analyses/participation_window.h"
#include "window/analyses/spectrum_window.h"
#include "window/text/language.h"

namespace kelvora::testing {
namespace {

// The main window's four uniform stories as a story data file, and their
// frame properties as the batch tool's options take them.
constexpr const char* kUniformStories = "4\r\n500\r\n500\r\n500\r\n500\r\n7.0E+05\r\n7.0E+05\r\n7.0E+05\r\n7.0E+05\r\n";
const std::vector<std::string> kFrameOptions = {"--heights",          "3",   "--yield-shear", "12000,9000,6000,3000",
                                                "--post-yield-ratio", "0.02"};

class ExportTest : public RecordWindowTest {
 protected:
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
  }

  // The batch tool's run of `args`, which must succeed.
  static void Batch(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunBatch(args, out, err), 0) << err.str();
  }

  // Right-clicks the middle of `plot` as the window system delivers it and
  // returns the entries of the menu that opens: the entry named `choose` is
  // chosen with the keyboard, or the menu is closed with Escape.
  static QStringList RightClick(QChartView* plot, const char* choose = nullptr) {
    QStringList entries;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      poll.stop();
      for (const QAction* action : menu->actions()) entries << action->text();
      QAction* chosen = choose != nullptr ? menu->findChild<QAction*>(QString::fromLatin1(choose)) : nullptr;
      if (chosen != nullptr) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        QTest::keyClick(menu, Qt::Key_Escape);
      }
    });
    poll.start();
    QWidget* window = plot->window();
    const QWidget* surface = plot->viewport();
    // The middle of the part shown: a scroll area may hide the rest.
    const QRect shown = surface->visibleRegion().boundingRect();
    EXPECT_FALSE(shown.isEmpty()) << plot->objectName().toStdString();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, surface->mapTo(window, shown.center()));
    poll.stop();
    return entries;
  }

  // Shows the page and the part of the scroll area that hold `plot`.
  static void BringIntoView(QWidget* plot) {
    for (QWidget* child = plot; child->parentWidget() != nullptr; child = child->parentWidget()) {
      if (auto* pages = qobject_cast<QStackedWidget*>(child->parentWidget())) pages->setCurrentWidget(child);
    }
    Settle();
    for (QWidget* parent = plot->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
      // Its middle, as much of it as there is room for (a chart view's input
      // cursor, which ensureWidgetVisible would show, is its corner).
      if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
        const QPoint middle = plot->mapTo(scroll->widget(), plot->rect().center());
        scroll->ensureVisible(middle.x(), middle.y(), plot->width() / 2, plot->height() / 2);
      }
    }
    Settle();
  }

  void LoadAndCompute(NonlinearWindow* window, const std::string& record) {
    Load(window, record);
    ASSERT_TRUE(window->result().has_value()) << BannerText(window, "MessageLabel");
  }
};

TEST_F(ExportTest, APlotIsWrittenAsShownAsAPngOfTwiceItsSizeOrAsAnSvgDrawing) {
  auto* window = Open<ParticipationWindow>("N12");
  ASSERT_NE(window, nullptr);
  auto* chart = In<QChartView>(window, "ParticipationChart");

  dialogs_->answers.push_back(Path("shares.png"));
  EXPECT_EQ(RightClick(chart, "ExportImage"), QStringList{QString::fromUtf8("导出图片…")});
  ASSERT_EQ(dialogs_->asked.size(), 1U);
  // The plot's name is offered, a PNG first and an SVG the other choice.
  EXPECT_EQ(dialogs_->asked[0].fileName, "ParticipationChart.png");
  EXPECT_EQ(dialogs_->asked[0].filter, "PNG 图片 (*.png)");
  EXPECT_EQ(dialogs_->asked[0].moreFilters, std::vector<std::string>{"SVG 矢量图 (*.svg)"});
  const QImage picture(QString::fromStdString(Path("shares.png")), "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), chart->viewport()->size() * 2);
  // Drawn on white: the bars, lines and labels are there.
  int drawn = 0;
  for (int y = 0; y < picture.height(); y += 2) {
    for (int x = 0; x < picture.width(); x += 2) drawn += picture.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
  }
  EXPECT_GT(drawn, picture.width() * picture.height() / 400);

  // Next in the folder chosen last.
  dialogs_->answers.push_back(Path("shares.svg"));
  RightClick(chart, "ExportImage");
  ASSERT_EQ(dialogs_->asked.size(), 2U);
  EXPECT_EQ(dialogs_->asked[1].fileName, Path("ParticipationChart.png"));
  QXmlStreamReader svg(QByteArray::fromStdString(Read(Path("shares.svg"))));
  QString root;
  QString viewBox;
  QStringList texts;
  while (!svg.atEnd()) {
    svg.readNext();
    if (!svg.isStartElement()) continue;
    if (root.isEmpty()) {
      root = svg.name().toString();
      viewBox = svg.attributes().value(QLatin1String("viewBox")).toString();
    } else if (svg.name() == QLatin1String("text")) {
      texts << svg.readElementText().simplified();
    }
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_EQ(root, QStringLiteral("svg"));
  EXPECT_EQ(viewBox, QStringLiteral("0 0 %1 %2").arg(chart->viewport()->width()).arg(chart->viewport()->height()));
  // The texts stay texts (a word to an element): the title and an axis
  // title as shown.
  const QString words = texts.join(QChar(' '));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("有效质量比"))) << words.toStdString();
  EXPECT_TRUE(words.contains(QString::fromUtf8("质量比 (%)"))) << words.toStdString();

  // The kind chosen last comes first; cancelling writes nothing.
  RightClick(chart, "ExportImage");
  ASSERT_EQ(dialogs_->asked.size(), 3U);
  EXPECT_EQ(dialogs_->asked[2].filter, "SVG 矢量图 (*.svg)");
  EXPECT_EQ(dialogs_->asked[2].moreFilters, std::vector<std::string>{"PNG 图片 (*.png)"});
  EXPECT_EQ(dialogs_->asked[2].fileName, Path("ParticipationChart.svg"));
  EXPECT_EQ(Entries(), 2U);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(ExportTest, EveryPlotOfEveryAnalysisWindowOffersTheExportInTheLanguageShown) {
  // Each window with the number of plots it has at the least.
  const auto check = [](QWidget* window, int plots) {
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(window->objectName().toStdString());
    const QList<QChartView*> views = window->findChildren<QChartView*>();
    EXPECT_GE(views.size(), plots);
    for (QChartView* view : views) {
      BringIntoView(view);
      EXPECT_EQ(RightClick(view), QStringList{QString::fromUtf8("导出图片…")}) << view->objectName().toStdString();
    }
    window->close();
  };
  check(Open<ParticipationWindow>("N12"), 1);
  check(Open<SpectrumWindow>("N13"), 4);
  check(Open<HistoryWindow>("N14"), 7);
  check(Open<DesignCheckWindow>("N15"), 4);
  check(Open<NonlinearWindow>("N16"), 7);
  check(Open<IdaWindow>("N17"), 2);
  ApplyLanguage(Language::English);
  auto* participation = Open<ParticipationWindow>("N12");
  EXPECT_EQ(RightClick(In<QChartView>(participation, "ParticipationChart")),
            QStringList{QStringLiteral("Export image…")});
  ApplyLanguage(Language::Chinese);
  EXPECT_TRUE(dialogs_->asked.empty());
}

TEST_F(ExportTest, AnImageThatCannotBeWrittenOrANameOfAnotherKindIsReportedInTheErrorBox) {
  auto* window = Open<ParticipationWindow>("N12");
  ASSERT_NE(window, nullptr);
  auto* chart = In<QChartView>(window, "ParticipationChart");
  const std::string unwritable = Path("missing/shares.png");
  dialogs_->answers.push_back(unwritable);
  RightClick(chart, "ExportImage");
  ASSERT_EQ(dialogs_->errors.size(), 1U);
  EXPECT_NE(dialogs_->errors[0].find("无法创建文件 \"" + unwritable + "\"：没有该文件或文件夹"), std::string::npos)
      << dialogs_->errors[0];
  dialogs_->answers.push_back(Path("shares.jpg"));
  RightClick(chart, "ExportImage");
  ASSERT_EQ(dialogs_->errors.size(), 2U);
  EXPECT_NE(dialogs_->errors[1].find(".png 或 .svg"), std::string::npos) << dialogs_->errors[1];
  EXPECT_EQ(Entries(), 0U);
}

TEST_F(ExportTest, TheNonlinearSeriesIsTheBatchToolsSeriesFile) {
  CalculateUniform(kStories);
  const StoryProperties properties = Frame();  // the window keeps a reference
  NonlinearWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  auto* exportButton = In<QPushButton>(&window, "ExportButton");
  EXPECT_EQ(exportButton->text(), QString::fromUtf8("导出 CSV…"));
  EXPECT_FALSE(exportButton->isEnabled());
  const std::string record = WriteFile("wave.AT2", PeerRecord(301, 0.01, 0.4, 1.5));
  LoadAndCompute(&window, record);
  ASSERT_TRUE(exportButton->isEnabled());
  EXPECT_GT(std::count_if(window.result()->stories.begin(), window.result()->stories.end(),
                          [](const NonlinearStoryResult& s) { return s.yielded; }),
            0);

  // An option changed since: the file is still the run shown.
  In<QDoubleSpinBox>(&window, "ScaleBox")->setValue(2.0);
  const std::string exported = Path("window.csv");
  dialogs_->answers.push_back(exported);
  QTest::mouseClick(exportButton, Qt::LeftButton);
  ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors.front();
  EXPECT_EQ(dialogs_->asked.back().filter, "CSV 文件 (*.csv)");
  const std::string text = Read(exported);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "time [s],ground_acceleration [g],floor_1 [m],floor_2 [m],floor_3 [m],floor_4 [m],base_shear [kN],"
            "spring_force_1 [kN],spring_force_2 [kN],spring_force_3 [kN],spring_force_4 [kN],"
            "input_energy [kN·m],stored_energy [kN·m],damping_energy [kN·m],hysteretic_energy [kN·m],"
            "drift_1 [m],drift_2 [m],drift_3 [m],drift_4 [m]");
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), window.result()->steps + 1);

  const std::string story = WriteFile("uniform.dat", kUniformStories);
  const std::string batch = Path("batch.csv");
  std::vector<std::string> args = {"--nonlinear", record, "--series", batch};
  args.insert(args.end(), kFrameOptions.begin(), kFrameOptions.end());
  args.push_back(story);
  Batch(args);
  EXPECT_EQ(text, Read(batch));

  // Its energies are those the energy plot draws, sample by sample.
  const NonlinearRecorder& plotted = *window.series();
  std::istringstream rows(text);
  std::string row;
  std::getline(rows, row);
  constexpr std::size_t kEnergies = 2 + 2 * kStories + 1;
  for (std::size_t sample = 0; std::getline(rows, row); ++sample) {
    std::vector<double> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(std::strtod(cell.c_str(), nullptr));
    ASSERT_EQ(cells.size(), kEnergies + 4 + kStories);
    ASSERT_LT(sample, plotted.time.size());
    EXPECT_EQ(cells[kEnergies], plotted.inputEnergy[sample]) << sample;
    EXPECT_EQ(cells[kEnergies + 1], plotted.storedEnergy[sample]) << sample;
    EXPECT_EQ(cells[kEnergies + 2], plotted.dampingEnergy[sample]) << sample;
    EXPECT_EQ(cells[kEnergies + 3], plotted.hystereticEnergy[sample]) << sample;
  }

  // A folder that is not there: the error box, and no file.
  const std::string unwritable = Path("missing/window.csv");
  dialogs_->answers.push_back(unwritable);
  QTest::mouseClick(exportButton, Qt::LeftButton);
  ASSERT_EQ(dialogs_->errors.size(), 1U);
  EXPECT_NE(dialogs_->errors[0].find("无法创建文件 \"" + unwritable + "\"：没有该文件或文件夹"), std::string::npos)
      << dialogs_->errors[0];
  EXPECT_EQ(Entries(), 4U);
}

TEST_F(ExportTest, TheIdaPointsAndFractilesAreTheBatchToolsCsvFile) {
  CalculateUniform(kStories);
  const StoryProperties properties = Frame();  // the window keeps a reference
  IdaWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  auto* exportButton = In<QPushButton>(&window, "ExportButton");
  EXPECT_EQ(exportButton->text(), QString::fromUtf8("导出 CSV…"));
  EXPECT_FALSE(exportButton->isEnabled());
  WriteFile("a.AT2", PeerRecord(301, 0.01, 0.3, 1.5));
  WriteFile("b, second.AT2", PeerRecord(251, 0.02, 0.25, 0.8));
  const std::string suite = WriteFile("pair.suite", "a.AT2\n\"b, second.AT2\"\n");
  dialogs_->answers.push_back(suite);
  QTest::mouseClick(In<QPushButton>(&window, "OpenSuiteButton"), Qt::LeftButton);
  ASSERT_EQ(window.suite().size(), 2U) << BannerText(&window, "MessageLabel");
  In<QDoubleSpinBox>(&window, "CollapseBox")->setValue(0.02);
  In<QDoubleSpinBox>(&window, "FromBox")->setValue(0.25);
  In<QDoubleSpinBox>(&window, "StepBox")->setValue(0.25);
  In<QDoubleSpinBox>(&window, "ToBox")->setValue(2.0);
  QTest::mouseClick(In<QPushButton>(&window, "ComputeButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !window.busy(); }, 60000));
  ASSERT_TRUE(window.shown().has_value()) << BannerText(&window, "MessageLabel");
  ASSERT_TRUE(exportButton->isEnabled());

  const std::string exported = Path("window.csv");
  dialogs_->answers.push_back(exported);
  QTest::mouseClick(exportButton, Qt::LeftButton);
  ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors.front();
  const std::string text = Read(exported);
  EXPECT_EQ(text.substr(0, text.find('\n')), "record,sa_t1,im,scale,max_drift_ratio,collapsed");
  // Some runs collapsed: their demand is empty.
  EXPECT_NE(text.find(",,true\n"), std::string::npos) << text;

  const std::string batch = Path("batch.csv");
  std::vector<std::string> args = {"--ida", suite,   "--im-levels", "0.250:0.250:2.000", "--collapse-drift",
                                   "0.02",  "--csv", batch};
  args.insert(args.end(), kFrameOptions.begin(), kFrameOptions.end());
  args.push_back(WriteFile("uniform.dat", kUniformStories));
  Batch(args);
  EXPECT_EQ(text, Read(batch));

  const std::string unwritable = Path("missing/window.csv");
  dialogs_->answers.push_back(unwritable);
  QTest::mouseClick(exportButton, Qt::LeftButton);
  ASSERT_EQ(dialogs_->errors.size(), 1U);
  EXPECT_NE(dialogs_->errors[0].find("无法创建文件 \"" + unwritable + "\"：没有该文件或文件夹"), std::string::npos)
      << dialogs_->errors[0];
}

}  // namespace
}  // namespace kelvora::testing

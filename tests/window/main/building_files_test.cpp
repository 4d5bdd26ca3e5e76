// Building files through the file commands: opening fills the story table and
// the story properties, saving keeps them, a bad file is refused whole.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QtTest/QTest>

#include "files/building_file.h"
#include "window/analyses/story_properties_window.h"
#include "window_fixture.h"

namespace kelvora::testing {
namespace {

// Three stories: masses and stiffnesses as a user types them, every property
// column used, one cell left empty in each.
const std::string kBuilding = std::string(kBuildingHeader) +
                              "\n"
                              "1,473.900,1.427E+06,4.5,1200,0.05\n"
                              "2,700.303,8.168E+05,3.3,,0\n"
                              "3,700.021,7.951E+05,,900,\n";

class BuildingFileTest : public WindowTest, public ScratchFolder {
 protected:
  void Run(const char* action, std::optional<std::string> answer) {
    dialogs_->answers.push_back(std::move(answer));
    Find<QAction>(action)->trigger();
  }
  std::string PropertyText(PropertyColumn column, int story) const {
    return form_->storyPropertyTexts().Text(column, story);
  }
};

TEST_F(BuildingFileTest, OpeningFillsTheTableAndThePropertiesAndIsClean) {
  Find<QAction>("StoryPropertiesItem")->trigger();
  auto* window = form_->findChild<StoryPropertiesWindow*>();
  ASSERT_NE(window, nullptr);
  const std::string path = Path("tower.csv");
  WriteBytes(path, kBuilding);
  Run("N6", path);
  ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors.front();
  EXPECT_EQ(Spinner()->value(), 3);
  EXPECT_EQ(Column(StoryTable(), 1, 3), (std::vector<std::string>{"473.900", "700.303", "700.021"}));
  EXPECT_EQ(Column(StoryTable(), 2, 3), (std::vector<std::string>{"1.427E+06", "8.168E+05", "7.951E+05"}));
  const StoryProperties& p = form_->storyProperties();
  ASSERT_EQ(p.stories(), 3);
  EXPECT_EQ(p.height, (std::vector<std::optional<double>>{4.5, 3.3, std::nullopt}));
  EXPECT_EQ(p.yieldShear, (std::vector<std::optional<double>>{1200.0, std::nullopt, 900.0}));
  EXPECT_EQ(p.postYieldRatio, (std::vector<std::optional<double>>{0.05, 0.0, std::nullopt}));
  // The open window shows what was read.
  EXPECT_EQ(window->table()->RowCount(), 4);
  EXPECT_EQ(window->table()->Cell(1, 2), "3.3");
  EXPECT_EQ(window->table()->Cell(2, 3), "900");
  EXPECT_FALSE(form_->hasUnsavedEdits());
  EXPECT_EQ(form_->windowTitle().toStdString(), "tower.csv — Kelvora (Jacobi)");

  // The story data file that follows has no properties: none stay behind.
  const std::string data = Path("plain.dat");
  WriteBytes(data, "3\n1\n2\n3\n10\n20\n30\n");
  Run("N6", data);
  EXPECT_EQ(form_->storyProperties().height, (std::vector<std::optional<double>>(3)));
  EXPECT_EQ(window->table()->Cell(1, 1), "");

  // The recent files take the building file back.
  Find<QAction>("RecentFile2")->trigger();
  EXPECT_EQ(form_->storyProperties().height[1], 3.3);
  EXPECT_EQ(window->table()->Cell(1, 2), "3.3");
  EXPECT_EQ(form_->windowTitle().toStdString(), "tower.csv — Kelvora (Jacobi)");
}

TEST_F(BuildingFileTest, SavingAsCsvAndOpeningAgainGivesTheSameBytes) {
  const std::string first = Path("first.csv");
  const std::string second = Path("second.csv");
  WriteBytes(first, kBuilding);
  Run("N6", first);
  Run("N7", second);
  ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors.front();
  EXPECT_EQ(ReadBytes(second), kBuilding);
  EXPECT_FALSE(form_->hasUnsavedEdits());
  EXPECT_EQ(form_->windowTitle().toStdString(), "second.csv — Kelvora (Jacobi)");

  // Open offers the building files after the story data files; Save, with
  // a building file open, offers them first and proposes the open file.
  ASSERT_EQ(dialogs_->asked.size(), 2u);
  EXPECT_EQ(dialogs_->asked[0].filter, "数据文件 (*.dat)");
  EXPECT_EQ(dialogs_->asked[0].moreFilters, (std::vector<std::string>{"建筑文件 (*.csv)"}));
  EXPECT_EQ(dialogs_->asked[1].filter, "建筑文件 (*.csv)");
  EXPECT_EQ(dialogs_->asked[1].moreFilters, (std::vector<std::string>{"数据文件 (*.dat)"}));
  EXPECT_EQ(dialogs_->asked[1].defaultSuffix, "csv");
  EXPECT_EQ(dialogs_->asked[1].fileName, first);
}

// With story properties set, the save dialog offers the building file first,
// and a story data file chosen anyway drops nothing without the user's yes.
TEST_F(BuildingFileTest, SavingPropertiesAsADataFileAsksFirst) {
  Find<QAction>("StoryPropertiesItem")->trigger();
  auto* window = form_->findChild<StoryPropertiesWindow*>();
  window->table()->SetCell(1, 1, "4.5");
  ASSERT_TRUE(form_->hasUnsavedEdits());
  const std::string data = Path("plain.dat");
  const std::string building = Path("plain.csv");

  // Cancel writes nothing and keeps the edits.
  dialogs_->propertyChoices = {PropertiesChoice::Cancel};
  Run("N7", data);
  ASSERT_EQ(dialogs_->asked.size(), 1u);
  EXPECT_EQ(dialogs_->asked[0].filter, "建筑文件 (*.csv)");
  EXPECT_EQ(dialogs_->asked[0].moreFilters, (std::vector<std::string>{"数据文件 (*.dat)"}));
  EXPECT_EQ(dialogs_->asked[0].defaultSuffix, "csv");
  ASSERT_EQ(dialogs_->propertyQuestions.size(), 1u);
  EXPECT_NE(dialogs_->propertyQuestions[0].find("建筑文件 (*.csv)"), std::string::npos);
  EXPECT_EQ(dialogs_->propertyButtons, (std::vector<std::string>{"存为建筑文件", "仅存楼层数据"}));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(data)));
  EXPECT_TRUE(form_->hasUnsavedEdits());

  // A building file instead: the dialog comes again with the .csv name.
  dialogs_->propertyChoices = {PropertiesChoice::BuildingFile};
  dialogs_->answers = {data, building};
  Find<QAction>("N7")->trigger();
  ASSERT_EQ(dialogs_->asked.size(), 3u);
  EXPECT_EQ(dialogs_->asked[2].fileName, building);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(data)));
  EXPECT_NE(ReadBytes(building).find(",4.5,"), std::string::npos) << ReadBytes(building);
  EXPECT_FALSE(form_->hasUnsavedEdits());
  EXPECT_EQ(form_->windowTitle().toStdString(), "plain.csv — Kelvora (Jacobi)");

  // The story data only, when the user says so: the note says what stayed out.
  dialogs_->propertyChoices = {PropertiesChoice::StoryDataOnly};
  Run("N7", data);
  EXPECT_EQ(dialogs_->asked.back().fileName, building);  // the file being edited is proposed
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(ReadBytes(data).substr(0, 4), "12\r\n");
  EXPECT_EQ(ReadBytes(data).find("4.5"), std::string::npos);
  EXPECT_EQ(Find<StatusBar>("StatusBar1")->currentMessage().toStdString(),
            "楼层属性不在数据文件中：请另存为建筑文件 (*.csv) 以保存它们");
}

// Quitting with Save goes on only when the save kept what the user had.
TEST_F(BuildingFileTest, QuitAfterSaveWaitsWhenTheDataFileQuestionIsCancelled) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  Find<QAction>("StoryPropertiesItem")->trigger();
  form_->findChild<StoryPropertiesWindow*>()->table()->SetCell(2, 1, "800");
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  dialogs_->saveChoices = {SaveChoice::Save};
  dialogs_->propertyChoices = {PropertiesChoice::Cancel};
  dialogs_->answers = {Path("quit.dat")};
  form_->close();
  EXPECT_EQ(dialogs_->propertyQuestions.size(), 1u);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(form_->hasUnsavedEdits());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("quit.dat"))));
  // A yes to the story data only lets the quit go on.
  dialogs_->saveChoices = {SaveChoice::Save};
  dialogs_->propertyChoices = {PropertiesChoice::StoryDataOnly};
  dialogs_->answers = {Path("quit.dat")};
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("quit.dat"))));
}

// A file opened by a relative name (as from the command line) is proposed
// where it is, not in the dialog's own folder.
TEST_F(BuildingFileTest, SaveProposesTheOpenFileByItsFullPath) {
  WriteBytes(Path("relative.csv"), kBuilding);
  const QString started = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  Run("N6", "relative.csv");
  QDir::setCurrent(started);
  ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors.front();
  Run("N7", std::nullopt);
  ASSERT_EQ(dialogs_->asked.size(), 2u);
  EXPECT_EQ(dialogs_->asked[1].fileName, Path("relative.csv"));
}

TEST_F(BuildingFileTest, ABadFileChangesNothingAndItsMessageIsShownInTheInterfacesLanguage) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const std::string header(kBuildingHeader);
  const Case cases[] = {
      // The error box adds no full stop after a closing quote.
      {"story,mass\n1,1\n", "第 1 行：标题行必须正好是 \"" + std::string(kBuildingHeader) + "\""},
      {header + "\n1,1,1,3,,\n3,1,1,3,,\n", "第 3 行，层号列：应为第 2 层，实为 3。"},
      {header + "\n# two stories\n1,1,1,3,,\n2,1,1,0,,\n", "第 4 行，层高列：'0' 不是正数。"},
      {header + "\n1,1,1,3,,\n2,-400,1,3,,\n", "第 3 行，质量列：'-400' 不是正数。"},
      {header + "\n1,1,0,3,,\n2,1,1,3,,\n", "第 2 行，刚度列：'0' 不是正数。"},
      {header + "\n1,1,1,3,,\n", "建筑文件有 1 层；须为 2 到 100 层。"},
  };
  Find<QAction>("StoryPropertiesItem")->trigger();
  form_->findChild<StoryPropertiesWindow*>()->table()->SetCell(1, 2, "3.9");
  const auto masses = Column(StoryTable(), 1, 12);
  const std::string path = Path("bad.csv");
  for (const Case& c : cases) {
    dialogs_->errors.clear();
    WriteBytes(path, c.bytes);
    Run("N6", path);
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0], c.message);
    EXPECT_EQ(Spinner()->value(), 12);
    EXPECT_EQ(Column(StoryTable(), 1, 12), masses);
    EXPECT_EQ(form_->storyProperties().height[1], 3.9);
    EXPECT_TRUE(form_->hasUnsavedEdits());
  }
}

// The story table takes a negative mass as typed and a story data file keeps
// it; a building file, which would refuse it when read, is not written.
TEST_F(BuildingFileTest, ANegativeMassIsSavedInADataFileButNotInABuildingFile) {
  StoryTable()->SetCell(1, 2, "-400");
  const std::string building = Path("negative.csv");
  Run("N7", building);
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(dialogs_->errors[0], "第 2 层，质量列：'-400' 不是正数。");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(building)));
  EXPECT_TRUE(form_->hasUnsavedEdits());

  dialogs_->errors.clear();
  const std::string data = Path("negative.dat");
  Run("N7", data);
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_NE(ReadBytes(data).find("\r\n-400\r\n"), std::string::npos);
}

class BuildingFileAtStartTest : public BuildingFileTest {
 protected:
  void BeforeShow() override {
    WriteBytes(Path("start.csv"), kBuilding);
    form_->OpenAtStart(Path("start.csv"));
  }
};

TEST_F(BuildingFileAtStartTest, TheCommandLineOpensABuildingFile) {
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(form_->data().storyCount, 3);
  EXPECT_EQ(form_->storyProperties().height[0], 4.5);
  EXPECT_EQ(form_->windowTitle().toStdString(), "start.csv — Kelvora (Jacobi)");
}

}  // namespace
}  // namespace kelvora::testing

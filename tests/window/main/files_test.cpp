// The file commands through scripted dialogs.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <utility>

#include "window/main/recent_files.h"
#include "window_fixture.h"

namespace kelvora::testing {
namespace {

const char* const kExampleFile =
    "12\r\n473.900\r\n700.303\r\n700.021\r\n699.229\r\n697.860\r\n697.194\r\n696.913\r\n696.805\r\n696.805\r\n"
    "696.805\r\n675.955\r\n508.505\r\n1.427E+06\r\n8.168E+05\r\n7.951E+05\r\n7.897E+05\r\n7.767E+05\r\n7.481E+05\r\n"
    "7.481E+05\r\n7.418E+05\r\n7.418E+05\r\n7.418E+05\r\n7.418E+05\r\n7.418E+05\r\n";

class FileCommandTest : public WindowTest, public ScratchFolder {
 protected:
  void Run(const char* action, std::optional<std::string> answer) {
    dialogs_->answers.push_back(std::move(answer));
    Find<QAction>(action)->trigger();
  }
  std::vector<std::string> BufferLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < form_->lineBuffer().Count(); ++i) lines.push_back(form_->lineBuffer().LineAt(i));
    return lines;
  }
};

TEST_F(FileCommandTest, SaveWritesTheExampleAndOpenRestoresEveryCell) {
  const std::string path = Path("example.dat");
  Run("N7", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(ReadBytes(path), kExampleFile);
  EXPECT_EQ(ReadBytes(path).size(), 244u);
  EXPECT_EQ(form_->lineBuffer().Count(), 25u);

  const auto masses = Column(StoryTable(), 1, 12);
  const auto stiffs = Column(StoryTable(), 2, 12);
  for (int r = 1; r <= 12; ++r) {
    StoryTable()->SetCell(1, r, "x");
    StoryTable()->SetCell(2, r, "");
  }
  StoryTable()->SetCell(0, 3, "marker");  // shows whether the spinner's handler ran
  Run("N6", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(Spinner()->value(), 12);
  EXPECT_EQ(form_->data().storyCount, 12);
  EXPECT_EQ(StoryTable()->Cell(0, 3), "marker");
  EXPECT_EQ(Column(StoryTable(), 1, 12), masses);
  EXPECT_EQ(Column(StoryTable(), 2, 12), stiffs);
}

TEST_F(FileCommandTest, DialogsHaveTheirFiltersAndOfferTheLastChosenName) {
  const std::string data = Path("a.dat");
  const std::string results = Path("a.out");
  Run("N7", data);
  Run("N7", std::nullopt);
  Run("N6", data);
  Run("N6", std::nullopt);
  Run("N4", results);
  Run("N4", std::nullopt);
  ASSERT_EQ(dialogs_->asked.size(), 6u);
  const auto& d = dialogs_->asked;
  EXPECT_EQ(d[0].name, "SaveDialog1");
  EXPECT_EQ(d[0].filter, "数据文件 (*.dat)");
  EXPECT_EQ(d[0].defaultSuffix, "dat");
  EXPECT_EQ(d[0].fileName, "");
  EXPECT_EQ(d[1].fileName, data);
  EXPECT_EQ(d[2].name, "OpenDialog1");
  EXPECT_EQ(d[2].filter, "数据文件 (*.dat)");
  EXPECT_EQ(d[2].defaultSuffix, "dat");
  EXPECT_EQ(d[2].fileName, "");  // each dialog remembers its own name
  EXPECT_EQ(d[3].fileName, data);
  EXPECT_EQ(d[4].name, "SaveDialog2");
  EXPECT_EQ(d[4].filter, "输出文件 (*.out)");
  EXPECT_EQ(d[4].defaultSuffix, "out");
  EXPECT_EQ(d[5].fileName, results);
}

TEST_F(FileCommandTest, CancelChangesNothingNotEvenTheLineBuffer) {
  const std::string path = Path("kept.dat");
  Run("N7", path);
  const auto lines = BufferLines();
  StoryTable()->SetCell(1, 2, "changed");
  const auto masses = Column(StoryTable(), 1, 12);
  for (const char* action : {"N7", "N6", "N4"}) {
    Run(action, std::nullopt);
    EXPECT_EQ(BufferLines(), lines) << action;
  }
  EXPECT_EQ(Column(StoryTable(), 1, 12), masses);
  EXPECT_EQ(ReadBytes(path), kExampleFile);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(FileCommandTest, OpeningAFiveStoryFileSetsTheCountWithoutCalculating) {
  const std::string path = Path("five.dat");
  WriteBytes(path, "5\n1\n2\n3\n4\n5\n10\n20\n30\n40\n50");
  const auto oldRows = Column(StoryTable(), 1, 12);
  const auto picture = Picture();
  Run("N6", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(Spinner()->value(), 5);
  EXPECT_EQ(form_->data().storyCount, 5);
  EXPECT_EQ(StoryTable()->RowCount(), 6);
  EXPECT_EQ(ModeTable()->RowCount(), 6);
  EXPECT_EQ(Column(StoryTable(), 1, 5), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Column(StoryTable(), 2, 5), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
  // The last calculation stays on show.
  EXPECT_EQ(ModeList()->count(), 12);
  EXPECT_EQ(Panel(1), "12");
  EXPECT_EQ(Picture(), picture);
  // The rows that dropped out come back with their texts.
  Spinner()->setValue(12);
  for (int r = 6; r <= 12; ++r) EXPECT_EQ(StoryTable()->Cell(1, r), oldRows[static_cast<std::size_t>(r - 1)]);
}

TEST_F(FileCommandTest, ShortFileEmptiesTheMissingCells) {
  const std::string path = Path("three.dat");
  WriteBytes(path, "3\r\n");
  Run("N6", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(form_->data().storyCount, 3);
  EXPECT_EQ(Column(StoryTable(), 1, 3), (std::vector<std::string>(3, "")));
  EXPECT_EQ(Column(StoryTable(), 2, 3), (std::vector<std::string>(3, "")));
}

TEST_F(FileCommandTest, FailedOpenLeavesTableAndCountAsTheyWere) {
  struct Case {
    const char* bytes;  // nullptr: the file does not exist
    const char* message;
  };
  const std::string path = Path("bad.dat");
  const Case cases[] = {
      {"12.0\r\n1\r\n", "'12.0' is not a valid integer value."},
      {"12 \r\n", "'12 ' is not a valid integer value."},
      {"", "'' is not a valid integer value."},
      {nullptr, nullptr},
  };
  const auto masses = Column(StoryTable(), 1, 12);
  for (const Case& c : cases) {
    dialogs_->errors.clear();
    QFile::remove(QString::fromStdString(path));
    if (c.bytes != nullptr) WriteBytes(path, c.bytes);
    Run("N6", path);
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    if (c.message != nullptr) {
      EXPECT_EQ(dialogs_->errors[0], c.message);
    } else {
      EXPECT_EQ(dialogs_->errors[0].rfind("Cannot open file \"" + path + "\".", 0), 0u) << dialogs_->errors[0];
      EXPECT_EQ(form_->lineBuffer().Count(), 0u);
    }
    EXPECT_EQ(form_->data().storyCount, 12);
    EXPECT_EQ(Spinner()->value(), 12);
    EXPECT_EQ(Column(StoryTable(), 1, 12), masses);
  }
}

TEST_F(FileCommandTest, SaveResultsOfTheTwoStoryBuilding) {
  Spinner()->setValue(2);
  for (int r = 1; r <= 2; ++r) {
    StoryTable()->SetCell(1, r, "1");
    StoryTable()->SetCell(2, r, "1");
  }
  Find<QPushButton>("Button2")->click();
  const std::string path = Path("two.out");
  Run("N4", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  const std::string expected =
      "Period\r\n10.1664074 3.8832221 \r\nMode\r\n0.6180340 1.0000000 \r\n1.0000000 -0.6180340 \r\n";
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(expected.size(), 82u);
}

TEST_F(FileCommandTest, SaveResultsAfterStartUpWritesTheExample) {
  const std::string path = Path("example.out");
  Run("N4", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  ASSERT_EQ(form_->lineBuffer().Count(), 15u);
  EXPECT_EQ(form_->lineBuffer().LineAt(0), "Period");
  EXPECT_EQ(form_->lineBuffer().LineAt(1).rfind("1.4076079 ", 0), 0u);
  EXPECT_EQ(form_->lineBuffer().LineAt(2), "Mode");
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.rfind("Period\r\n1.4076079 ", 0), 0u);
}

TEST_F(FileCommandTest, SaveResultsIsRefusedWhenTheCountDiffersFromTheResults) {
  const std::string path = Path("refused.out");
  Run("N7", Path("lines.dat"));
  const auto lines = BufferLines();
  for (int count : {5, 13}) {
    dialogs_->errors.clear();
    dialogs_->asked.clear();
    Spinner()->setValue(count);
    Run("N4", path);
    ASSERT_EQ(dialogs_->errors.size(), 1u) << count;
    // Refused before the save dialog is shown.
    EXPECT_TRUE(dialogs_->asked.empty()) << count;
    dialogs_->answers.clear();
    EXPECT_NE(dialogs_->errors[0].find("run Calculate first"), std::string::npos) << dialogs_->errors[0];
    EXPECT_EQ(ReadBytes(path), "<missing>");
    EXPECT_EQ(BufferLines(), lines);
  }
  // Back at the count of the results, the save goes through.
  Spinner()->setValue(12);
  dialogs_->errors.clear();
  Run("N4", path);
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_NE(ReadBytes(path), "<missing>");
}

// Edits of the story table are never lost without a question: quitting,
// closing, opening another file and a recent file ask Save, Discard or
// Cancel, and the title marks the edits.
class UnsavedEditsTest : public FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  // Types into a story cell as a person would.
  void TypeIntoCell(int column, int row, const char* text) {
    StringGrid* grid = StoryTable();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row - 1, column - 1)).center());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
  }
  std::string Title() const { return form_->windowTitle().toStdString(); }
  void Quit() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); }
};

TEST_F(UnsavedEditsTest, TheExampleAndAFileJustOpenedOrSavedCloseWithoutAQuestion) {
  EXPECT_EQ(Title(), "Kelvora (Jacobi)");
  EXPECT_FALSE(form_->hasUnsavedEdits());
  const std::string path = Path("plain.dat");
  Run("N7", path);
  EXPECT_EQ(Title(), "plain.dat — Kelvora (Jacobi)");
  Run("N6", path);
  EXPECT_EQ(Title(), "plain.dat — Kelvora (Jacobi)");
  Quit();
  EXPECT_TRUE(dialogs_->saveQuestions.empty());
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(UnsavedEditsTest, EveryWayOfLeavingTheEditsAsksAndCancelKeepsThem) {
  const std::string other = Path("other.dat");
  WriteBytes(other, "2\n1\n1\n1\n1\n");
  const std::string recent = Path("recent.dat");
  Run("N7", recent);  // listed in 最近的文件
  TypeIntoCell(1, 5, "650");
  EXPECT_EQ(Title(), "recent.dat* — Kelvora (Jacobi)");
  const std::vector<std::pair<const char*, std::function<void()>>> leaving = {
      {"Ctrl+Q", [this] { Quit(); }},
      {"close", [this] { form_->close(); }},
      {"open", [this] { Find<QAction>("N6")->trigger(); }},
      {"recent file", [this] { form_->findChild<RecentFiles*>()->menu()->actions()[0]->trigger(); }},
  };
  for (const auto& [name, leave] : leaving) {
    dialogs_->saveQuestions.clear();
    dialogs_->asked.clear();
    dialogs_->saveChoices = {SaveChoice::Cancel};
    leave();
    ASSERT_EQ(dialogs_->saveQuestions.size(), 1u) << name;
    EXPECT_NE(dialogs_->saveQuestions[0].find("recent.dat"), std::string::npos) << dialogs_->saveQuestions[0];
    EXPECT_TRUE(form_->isVisible()) << name;
    EXPECT_TRUE(dialogs_->asked.empty()) << name;  // no file dialog after Cancel
    EXPECT_EQ(StoryTable()->Cell(1, 5), "650") << name;
    EXPECT_EQ(Spinner()->value(), 12) << name;
    EXPECT_EQ(Title(), "recent.dat* — Kelvora (Jacobi)") << name;
  }
  // Discard goes on with what was asked for.
  dialogs_->saveChoices = {SaveChoice::Discard};
  Run("N6", other);
  EXPECT_EQ(Spinner()->value(), 2);
  EXPECT_EQ(Title(), "other.dat — Kelvora (Jacobi)");
  EXPECT_EQ(ReadBytes(recent), kExampleFile);
  // A change of the story count is an edit too.
  QTest::keyClick(Spinner(), Qt::Key_Up);
  EXPECT_EQ(Title(), "other.dat* — Kelvora (Jacobi)");
  dialogs_->saveQuestions.clear();
  dialogs_->saveChoices = {SaveChoice::Discard};
  Quit();
  EXPECT_EQ(dialogs_->saveQuestions.size(), 1u);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(UnsavedEditsTest, SaveWritesTheEditsFirstAndOnlyASuccessfulSaveLetsTheActionGoOn) {
  const std::string other = Path("other.dat");
  WriteBytes(other, "2\n1\n1\n1\n1\n");
  TypeIntoCell(2, 3, "9");
  EXPECT_EQ(Title(), "Kelvora (Jacobi)*");
  // The save dialog cancelled, then a save that fails: nothing is opened.
  dialogs_->saveChoices = {SaveChoice::Save, SaveChoice::Save};
  dialogs_->answers = {std::nullopt, other};
  Find<QAction>("N6")->trigger();
  dialogs_->answers = {Path("missing/folder/x.dat"), other};
  Find<QAction>("N6")->trigger();
  EXPECT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(dialogs_->asked.size(), 2u);  // two save dialogs, no open dialog
  EXPECT_EQ(Spinner()->value(), 12);
  EXPECT_EQ(StoryTable()->Cell(2, 3), "9");
  EXPECT_TRUE(form_->hasUnsavedEdits());
  // A save that succeeds writes the edits, and the open goes on.
  const std::string saved = Path("saved.dat");
  dialogs_->saveChoices = {SaveChoice::Save};
  dialogs_->answers = {saved, other};
  Find<QAction>("N6")->trigger();
  EXPECT_NE(ReadBytes(saved).find("\r\n8.168E+05\r\n9\r\n7.897E+05\r\n"), std::string::npos);
  EXPECT_EQ(Spinner()->value(), 2);
  EXPECT_EQ(Title(), "other.dat — Kelvora (Jacobi)");
  // And so does the quit.
  TypeIntoCell(1, 1, "5");
  dialogs_->saveChoices = {SaveChoice::Save};
  dialogs_->answers = {saved};
  Quit();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(ReadBytes(saved), "2\r\n5\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(dialogs_->errors.size(), 1u);
}

}  // namespace
}  // namespace kelvora::testing

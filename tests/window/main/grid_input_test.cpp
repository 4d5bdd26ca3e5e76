// Typing, pasting and copying in the grids, and the spinner's keys, through
// real mouse and key events on an active window.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "window/text/language.h"
#include "window_fixture.h"

namespace kelvora::testing {
namespace {

class GridInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  // The view position of story table cell (column, row).
  QPoint CellCentre(StringGrid* grid, int column, int row) const {
    return grid->visualRect(grid->model()->index(row - 1, column - 1)).center();
  }
  void ClickCell(StringGrid* grid, int column, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, column, row));
  }
  // Keys go where the application sends them: to the focus widget.
  static void Type(const char* text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, QString::fromLatin1(text));
  }
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }
};

// Clicking the current cell again and typing at once used to hand the first
// key to the view's type-to-search, which moved to another story.
TEST_F(GridInputTest, TypingAfterAClickGoesIntoTheClickedCell) {
  ClickCell(StoryTable(), 1, 5);
  Type("600");
  EXPECT_EQ(StoryTable()->Cell(1, 5), "600");
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  ASSERT_TRUE(dialogs_->errors.empty());

  ClickCell(StoryTable(), 1, 5);
  Type("650");
  EXPECT_EQ(StoryTable()->Cell(1, 5), "650");
  EXPECT_EQ(StoryTable()->Cell(1, 6), "697.194");

  // A quick second click, and a double click, on the current cell.
  ClickCell(StoryTable(), 1, 5);
  ClickCell(StoryTable(), 1, 5);
  Type("7");
  QTest::mouseDClick(StoryTable()->viewport(), Qt::LeftButton, {}, CellCentre(StoryTable(), 1, 5));
  Type("9");
  EXPECT_NE(StoryTable()->Cell(1, 5).find('9'), std::string::npos) << StoryTable()->Cell(1, 5);
  EXPECT_EQ(StoryTable()->Cell(1, 6), "697.194");
  for (int r = 1; r <= 12; ++r) {
    if (r != 5) {
      EXPECT_EQ(StoryTable()->Cell(1, r), DefaultStoryCell(1, r)) << r;
    }
  }
  // The read-only mode table has no type-to-search either.
  ModeTable()->setFocus();
  ModeTable()->setCurrentIndex(ModeTable()->model()->index(0, 0));
  QTest::keyClicks(ModeTable(), "1");
  EXPECT_EQ(ModeTable()->currentIndex().row(), 0);
}

TEST_F(GridInputTest, MultiLinePasteFillsTheTableLikeASpreadsheet) {
  // Story 11's mass: the stiffness column is filled across, rows beyond the
  // story count and columns beyond the stiffness are dropped.
  ClickCell(StoryTable(), 1, 11);
  QApplication::clipboard()->setText(QStringLiteral("700\t1.5E+06\textra\r\n800\tx\r\n900\t1\r\n"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(StoryTable()->Cell(1, 11), "700");
  EXPECT_EQ(StoryTable()->Cell(2, 11), "1.5E+06");
  EXPECT_EQ(StoryTable()->Cell(1, 12), "800");
  EXPECT_EQ(StoryTable()->Cell(2, 12), "x");
  EXPECT_EQ(StoryTable()->Cell(1, 13), "");
  EXPECT_EQ(StoryTable()->Cell(1, 10), DefaultStoryCell(1, 10));
  // The third column of rows 11 and 12 and the whole third line fall outside.
  EXPECT_EQ(Find<StatusBar>("StatusBar1")->currentMessage().toStdString(), "已粘贴 4 个单元格，3 个超出表格未粘贴");
  // The editor shows the pasted text, and leaving it keeps it.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("700"));
  QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
  EXPECT_EQ(StoryTable()->Cell(1, 11), "700");

  // A column copied from a spreadsheet pastes as a column; no cell ever holds
  // a line break or a tab.
  ClickCell(StoryTable(), 2, 1);
  QApplication::clipboard()->setText(QStringLiteral("1\n2\n3"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Column(StoryTable(), 2, 3), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(StoryTable()->Cell(1, 1), DefaultStoryCell(1, 1));
  EXPECT_EQ(Find<StatusBar>("StatusBar1")->currentMessage().toStdString(), "已粘贴 3 个单元格");
  for (int column : {1, 2}) {
    for (int r = 1; r <= 12; ++r) {
      EXPECT_EQ(StoryTable()->Cell(column, r).find_first_of("\r\n\t"), std::string::npos) << column << "," << r;
    }
  }
}

// 15 stories pasted into 12: the status line says how many were left out, in
// either language.
TEST_F(GridInputTest, APasteLargerThanTheTableSaysWhatWasLeftOut) {
  QString rows;
  for (int r = 1; r <= 15; ++r) rows += QStringLiteral("%1\t%2\n").arg(100 * r).arg(1000 * r);
  ClickCell(StoryTable(), 1, 1);
  QApplication::clipboard()->setText(rows);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(StoryTable()->Cell(1, 12), "1200");
  EXPECT_EQ(Find<StatusBar>("StatusBar1")->currentMessage().toStdString(), "已粘贴 24 个单元格，6 个超出表格未粘贴");
  QSettings settings;
  ChooseLanguage(Language::English, settings);
  ClickCell(StoryTable(), 1, 1);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Find<StatusBar>("StatusBar1")->currentMessage().toStdString(),
            "Pasted 24 cells; 6 outside the table left out");
  ChooseLanguage(Language::Chinese, settings);
}

TEST_F(GridInputTest, SingleLinePasteEditsTheCellAsBefore) {
  ClickCell(StoryTable(), 1, 3);
  Key(Qt::Key_End);
  QApplication::clipboard()->setText(QStringLiteral("5"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(StoryTable()->Cell(1, 3), "700.0215");
  EXPECT_EQ(StoryTable()->Cell(1, 4), DefaultStoryCell(1, 4));
}

TEST_F(GridInputTest, CopyGivesTheSelectedCellsAsTabSeparatedLines) {
  StringGrid* stories = StoryTable();
  stories->setFocus();
  stories->selectionModel()->select(QItemSelection(stories->model()->index(0, 0), stories->model()->index(1, 1)),
                                    QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(stories, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "473.900\t1.427E+06\n700.303\t8.168E+05\n");

  StringGrid* modes = ModeTable();
  modes->setFocus();
  modes->selectionModel()->select(QItemSelection(modes->model()->index(10, 0), modes->model()->index(11, 0)),
                                  QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(modes, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), ModeTable()->Cell(1, 11) + "\n1.000\n");
}

// When the grid's current row goes away under a smaller count, the grid must
// not take the keyboard from the spinner.
TEST_F(GridInputTest, SpinnerKeepsTheKeyboardWhileRowsDisappear) {
  ClickCell(StoryTable(), 1, 11);
  Key(Qt::Key_Escape);
  QTest::mouseClick(Spinner()->findChild<QLineEdit*>(), Qt::LeftButton);
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Down);
  EXPECT_EQ(Spinner()->value(), 8);
  EXPECT_EQ(StoryTable()->Cell(1, 11), DefaultStoryCell(1, 11));
}

TEST_F(GridInputTest, SpinnerStepsOnlyByOneWithArrowsAndIgnoresPagesAndTheWheel) {
  Spinner()->setFocus();
  Key(Qt::Key_PageUp);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Spinner()->value(), 12);
  const QPointF at = QPointF(Spinner()->rect().center());
  QWheelEvent wheel(at, Spinner()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Spinner(), &wheel);
  EXPECT_EQ(Spinner()->value(), 12);
  Key(Qt::Key_Up);
  EXPECT_EQ(Spinner()->value(), 13);
}

}  // namespace
}  // namespace kelvora::testing

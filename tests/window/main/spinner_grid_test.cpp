// The story-count spinner and the grids that keep their texts.
#include <QLineEdit>
#include <QtTest/QTest>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

TEST_F(WindowTest, SpinnerStepsByArrowKeysAndRefusesTyping) {
  SpinEdit* spinner = Spinner();
  QTest::keyClick(spinner, Qt::Key_Down);
  EXPECT_EQ(spinner->value(), 11);
  EXPECT_EQ(form_->data().storyCount, 11);
  EXPECT_EQ(StoryTable()->RowCount(), 12);
  EXPECT_EQ(ModeTable()->RowCount(), 12);
  QTest::keyClick(spinner, Qt::Key_Up);
  EXPECT_EQ(form_->data().storyCount, 12);

  QTest::keyClicks(spinner, "7");
  QTest::keyClick(spinner, Qt::Key_Backspace);
  EXPECT_EQ(spinner->value(), 12);
  EXPECT_EQ(spinner->text(), "12");
  EXPECT_EQ(form_->data().storyCount, 12);
}

TEST_F(WindowTest, SpinnerHoldsTwoToHundred) {
  SpinEdit* spinner = Spinner();
  spinner->setValue(2);
  QTest::keyClick(spinner, Qt::Key_Down);
  EXPECT_EQ(spinner->value(), 2);
  spinner->setValue(-7);
  EXPECT_EQ(spinner->value(), 2);
  spinner->setValue(100);
  QTest::keyClick(spinner, Qt::Key_Up);
  EXPECT_EQ(spinner->value(), 100);
  spinner->setValue(500);
  EXPECT_EQ(form_->data().storyCount, 100);
  EXPECT_EQ(StoryTable()->RowCount(), 101);
  EXPECT_EQ(StoryTable()->Cell(0, 100), "Story_100");
  EXPECT_EQ(ModeTable()->Cell(0, 100), "Story_100");
}

TEST_F(WindowTest, SpinnerRaisesItsChangeEventOnlyWhenTheValueChanges) {
  // A label overwritten by hand shows whether the change handler ran.
  StoryTable()->SetCell(0, 3, "marker");
  Spinner()->setValue(12);
  EXPECT_EQ(StoryTable()->Cell(0, 3), "marker");
  Spinner()->setValue(11);
  EXPECT_EQ(StoryTable()->Cell(0, 3), "Story_3");
}

TEST_F(WindowTest, RowsDroppedByTheCountComeBackWithTheirTexts) {
  StoryTable()->SetCell(1, 9, "typed 9");
  const auto masses = Column(StoryTable(), 1, 12);
  const auto stiffs = Column(StoryTable(), 2, 12);
  const auto modeColumn = Column(ModeTable(), 1, 12);

  Spinner()->setValue(5);
  EXPECT_EQ(StoryTable()->RowCount(), 6);
  EXPECT_EQ(StoryTable()->model()->rowCount(), 5);
  EXPECT_EQ(ModeTable()->model()->rowCount(), 5);
  Spinner()->setValue(12);

  EXPECT_EQ(StoryTable()->model()->rowCount(), 12);
  EXPECT_EQ(Column(StoryTable(), 1, 12), masses);
  EXPECT_EQ(Column(StoryTable(), 2, 12), stiffs);
  EXPECT_EQ(Column(ModeTable(), 1, 12), modeColumn);
  for (int r = 6; r <= 12; ++r) {
    EXPECT_EQ(StoryTable()->model()->headerData(r - 1, Qt::Vertical).toString().toStdString(),
              "Story_" + std::to_string(r));
    EXPECT_EQ(StoryTable()->model()->data(StoryTable()->model()->index(r - 1, 1)).toString().toStdString(),
              stiffs[static_cast<std::size_t>(r - 1)]);
  }
}

TEST_F(WindowTest, ChangingTheCountAloneLeavesTheResultsShown) {
  const auto picture = Picture();
  const auto modeColumn = Column(ModeTable(), 1, 12);
  Spinner()->setValue(5);
  EXPECT_EQ(ModeList()->count(), 12);
  EXPECT_EQ(ModeList()->currentIndex(), 0);
  EXPECT_EQ(Panel(1), "12");
  EXPECT_EQ(Panel(3), "1.408");
  EXPECT_EQ(Text("Edit1"), "1.408");
  EXPECT_EQ(Picture(), picture);
  EXPECT_EQ(Column(ModeTable(), 1, 12), modeColumn);
}

TEST_F(WindowTest, StoryTableTakesTypedTextAtOnceAndModeTableRefusesEditing) {
  StringGrid* stories = StoryTable();
  const QModelIndex cell = stories->model()->index(2, 0);  // mass of story 3
  stories->setFocus();
  stories->setCurrentIndex(cell);
  // The editor opens as soon as the cell becomes current.
  QWidget* editor = stories->indexWidget(cell);
  if (editor == nullptr) editor = stories->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "1");
  // Read before the editor is closed: the command sees what is typed.
  EXPECT_EQ(stories->Cell(1, 3), "1");

  StringGrid* modes = ModeTable();
  EXPECT_FALSE(modes->model()->flags(modes->model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(modes->editTriggers(), QAbstractItemView::NoEditTriggers);
}

}  // namespace
}  // namespace kelvora::testing

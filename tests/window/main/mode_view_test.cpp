// Choosing a mode in the mode list.
#include <QtTest/QTest>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

TEST_F(WindowTest, ChoosingAModeShowsItsPeriodFrequencyShapeAndDrawing) {
  const auto modeOne = Picture();
  QTest::keyClick(ModeList(), Qt::Key_Down);
  ASSERT_EQ(ModeList()->currentIndex(), 1);
  EXPECT_EQ(Text("Edit1"), "0.477");
  EXPECT_EQ(Text("Edit2"), "2.096");
  // The second mode changes sign once along the height and is 1 somewhere.
  const auto shape = Column(ModeTable(), 1, 12);
  int signChanges = 0;
  for (std::size_t i = 1; i < shape.size(); ++i) {
    if ((std::stod(shape[i - 1]) < 0) != (std::stod(shape[i]) < 0)) ++signChanges;
  }
  EXPECT_EQ(signChanges, 1);
  EXPECT_NE(std::find(shape.begin(), shape.end(), "1.000"), shape.end());
  EXPECT_NE(Picture(), modeOne);
  // The status bar keeps the fundamental period.
  EXPECT_EQ(Panel(3), "1.408");

  QTest::keyClick(ModeList(), Qt::Key_Up);
  EXPECT_EQ(Text("Edit1"), "1.408");
  EXPECT_EQ(Picture(), modeOne);
}

TEST_F(WindowTest, SelectingFromCodeRaisesNoChangeEvent) {
  ModeList()->setCurrentIndex(3);
  EXPECT_EQ(Text("Edit1"), "1.408");
  EXPECT_EQ(ModeTable()->Cell(1, 12), "1.000");
}

TEST_F(WindowTest, ResultsOfMoreStoriesThanTheCountShowTheFirstStories) {
  const auto modeColumn = Column(ModeTable(), 1, 12);
  Spinner()->setValue(5);
  QTest::keyClick(ModeList(), Qt::Key_Down);
  QTest::keyClick(ModeList(), Qt::Key_Up);
  EXPECT_EQ(Column(ModeTable(), 1, 12), modeColumn);
  // Five stories spaced for five: the top drawn one is story 5 of the old
  // shape, not 1.000, and lies on the top row.
  EXPECT_NE(Pixel(40, 20), kRed);
  EXPECT_EQ(Pixel(90, 20 - 5), kWhite);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(WindowTest, ResultsOfFewerStoriesThanTheCountShowOnlyTheCoveredStories) {
  Spinner()->setValue(3);
  QTest::mouseClick(Find<QWidget>("Button2"), Qt::LeftButton);
  ASSERT_EQ(form_->data().resultStories(), 3);
  const auto modeColumn = Column(ModeTable(), 1, 12);
  Spinner()->setValue(12);
  QTest::keyClick(ModeList(), Qt::Key_Down);
  EXPECT_TRUE(dialogs_->errors.empty());
  // Rows 4..12 keep the texts they had; three nodes are drawn at the rows of
  // a 12-story spacing, nothing at the top.
  for (int r = 4; r <= 12; ++r) EXPECT_EQ(ModeTable()->Cell(1, r), modeColumn[static_cast<std::size_t>(r - 1)]);
  EXPECT_EQ(Pixel(90, 20), kBlack);
  for (int x = 1; x < 179; ++x) EXPECT_NE(Pixel(x, 20), kRed) << x;
}

}  // namespace
}  // namespace kelvora::testing

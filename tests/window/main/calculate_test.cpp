// The Calculate command from its button and menu item, and what each failing
// step leaves in the window.
#include <QAction>
#include <QPushButton>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

TEST_F(WindowTest, CalculateAgainReselectsModeOneWithTheSameResults) {
  const auto picture = Picture();
  ModeList()->setCurrentIndex(4);
  Find<QPushButton>("Button2")->click();
  EXPECT_EQ(ModeList()->currentIndex(), 0);
  EXPECT_EQ(ModeList()->count(), 12);
  EXPECT_EQ(Panel(1), "12");
  EXPECT_EQ(Panel(3), "1.408");
  EXPECT_EQ(Panel(5), "366");
  EXPECT_EQ(Text("Edit1"), "1.408");
  EXPECT_EQ(Picture(), picture);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(WindowTest, CalculateMenuItemRunsTheCommandOnTheCurrentStoryCount) {
  Spinner()->setValue(5);
  Find<QAction>("N3")->trigger();
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_EQ(ModeList()->count(), 5);
  EXPECT_EQ(ModeList()->itemText(4), "mode 5");
  EXPECT_EQ(ModeList()->currentIndex(), 0);
  EXPECT_EQ(Panel(1), "5");
  EXPECT_NE(Panel(3), "1.408");
  EXPECT_EQ(form_->data().resultStories(), 5);
  EXPECT_EQ(ModeTable()->Cell(1, 5), "1.000");
  // The top of five stories is drawn at the top of the axis.
  EXPECT_EQ(Pixel(40, 20), kRed);
}

// Analysis windows follow the main window through two signals: a completed
// Calculate, and an edit that makes the stored results stale.
TEST_F(WindowTest, CalculateAndEditsAreAnnounced) {
  int completed = 0;
  int edited = 0;
  QObject::connect(form_.get(), &TForm1::calculationCompleted, [&] { ++completed; });
  QObject::connect(form_.get(), &TForm1::storyDataEdited, [&] { ++edited; });
  Find<QPushButton>("Button2")->click();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(edited, 0);
  StoryTable()->SetCell(1, 3, "650");
  EXPECT_EQ(edited, 1);
  Spinner()->setValue(11);
  EXPECT_EQ(edited, 2);
  // A failing Calculate announces nothing.
  StoryTable()->SetCell(1, 3, "x");
  Find<QPushButton>("Button2")->click();
  EXPECT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(completed, 1);
}

struct Failure {
  const char* what;
  int column, row;
  const char* text;
  const char* message;
  bool listRefilled;  // the mode list was emptied and refilled before the failure
};

void PrintTo(const Failure& failure, std::ostream* os) { *os << failure.what; }

class CalculateFailure : public WindowTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(CalculateFailure, LeavesWhatTheStepsBeforeItChanged) {
  const Failure& f = GetParam();
  const std::string edit1 = Text("Edit1");
  const auto picture = Picture();
  const auto modeColumn = Column(ModeTable(), 1, 12);

  StoryTable()->SetCell(f.column, f.row, f.text);
  Find<QPushButton>("Button2")->click();

  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(dialogs_->errors[0], f.message);
  EXPECT_EQ(ModeList()->count(), 12);
  EXPECT_EQ(ModeList()->currentIndex(), f.listRefilled ? -1 : 0);
  EXPECT_EQ(Panel(1), "12");
  EXPECT_EQ(Panel(3), "1.408");
  if (!f.listRefilled) {
    EXPECT_EQ(Panel(5), "366");
  }
  EXPECT_EQ(Text("Edit1"), edit1);
  EXPECT_EQ(Column(ModeTable(), 1, 12), modeColumn);
  EXPECT_EQ(Picture(), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CalculateFailure,
    ::testing::Values(Failure{"EmptyStiffness", 2, 4, "", "'' is not a valid floating point value.", false},
                      Failure{"NotANumber", 1, 7, "abc", "'abc' is not a valid floating point value.", false},
                      Failure{"ZeroMass", 1, 3, "0", "Floating point division by zero.", false},
                      // A soft top story gives a negative eigenvalue: the solver has run,
                      // the list was refilled, the periods fail.
                      Failure{"NegativeEigenvalue", 2, 12, "-7.418E+07", "Invalid floating point operation.", true}),
    [](const ::testing::TestParamInfo<Failure>& param) { return std::string(param.param.what); });

TEST_F(WindowTest, FailureAfterTheSolverShowsTheNewRotationCount) {
  StoryTable()->SetCell(2, 12, "-7.418E+07");
  Find<QPushButton>("Button2")->click();
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_FALSE(Panel(5).empty());
  EXPECT_NE(Panel(5), "366");
  // The next run starts afresh from the table.
  StoryTable()->SetCell(2, 12, kDefaultStoryData[11].stiff);
  Find<QPushButton>("Button2")->click();
  EXPECT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(ModeList()->currentIndex(), 0);
  EXPECT_EQ(Panel(5), "366");
}

}  // namespace
}  // namespace kelvora::testing

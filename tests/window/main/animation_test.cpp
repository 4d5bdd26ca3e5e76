// The animation: its amplitude sequence, its toggling and its ticks inside
// modal boxes.
#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

// Column of the red top node on row 20 (mode 1 has shape value 1 at the top).
int TopNodeCentre(const Canvas& canvas) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < canvas.Width(); ++x) {
    if (canvas.PixelAt(x, 16) == kRed) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return first < 0 ? -1 : (first + last + 1) / 2;
}

TEST_F(WindowTest, TicksSwingFromStartUpThroughTheTurningPoints) {
  EXPECT_EQ(TopNodeCentre(Drawing()), 40);
  std::vector<int> amplitudes;
  std::vector<int> topNodes;
  for (int tick = 0; tick < 26; ++tick) {
    form_->Timer1Timer();
    amplitudes.push_back(form_->animAmplitude);
    topNodes.push_back(TopNodeCentre(Drawing()));
  }
  const std::vector<int> expectedAmplitudes = {-5,  -10, -15, -20, -25, -30, -35, -40, -45, -50, -55, -50, -45,
                                               -40, -35, -30, -25, -20, -15, -10, -5,  0,   5,   10,  15,  20};
  EXPECT_EQ(amplitudes, expectedAmplitudes);
  std::vector<int> expectedTop;
  for (int a : expectedAmplitudes) expectedTop.push_back(90 - a);
  EXPECT_EQ(topNodes, expectedTop);
  for (int tick = 0; tick < 7; ++tick) form_->Timer1Timer();
  EXPECT_EQ(form_->animAmplitude, 55);
  EXPECT_EQ(TopNodeCentre(Drawing()), 35);
  form_->Timer1Timer();
  EXPECT_EQ(form_->animAmplitude, 50);
  EXPECT_FALSE(form_->animRising);
  // The full cycle is 44 ticks.
  const int at = form_->animAmplitude;
  for (int tick = 0; tick < 44; ++tick) form_->Timer1Timer();
  EXPECT_EQ(form_->animAmplitude, at);
  EXPECT_FALSE(form_->animRising);
}

TEST_F(WindowTest, FrameOfAmplitudeFiftyIsTheStillView) {
  const auto still = Picture();
  for (int tick = 0; tick < 31; ++tick) form_->Timer1Timer();
  ASSERT_EQ(form_->animAmplitude, 45);
  form_->Timer1Timer();
  ASSERT_EQ(form_->animAmplitude, 50);
  EXPECT_EQ(Picture(), still);
}

TEST_F(WindowTest, ButtonAndMenuItemToggleTheSameTimer) {
  QTimer* timer = Find<QTimer>("Timer1");
  QPushButton* button = Find<QPushButton>("Button3");
  QAction* menu = Find<QAction>("N5");
  button->click();
  EXPECT_TRUE(timer->isActive());
  menu->trigger();
  EXPECT_FALSE(timer->isActive());
  menu->trigger();
  EXPECT_TRUE(timer->isActive());
  button->click();
  EXPECT_FALSE(timer->isActive());
  // Two presses within one interval: no frame at all.
  EXPECT_EQ(form_->animAmplitude, 0);
  EXPECT_FALSE(form_->animRising);
}

TEST_F(WindowTest, RunningTimerTicksAndStoppingKeepsTheLastFrame) {
  Find<QPushButton>("Button3")->click();
  ASSERT_TRUE(WaitUntil([&] { return form_->animAmplitude <= -15; }));
  Find<QPushButton>("Button3")->click();
  const int stoppedAt = form_->animAmplitude;
  const auto frame = Picture();
  EXPECT_EQ(TopNodeCentre(Drawing()), 90 - stoppedAt);
  RunEventLoop(150);
  EXPECT_EQ(form_->animAmplitude, stoppedAt);
  EXPECT_EQ(Picture(), frame);
  // Restarting continues the swing where it stopped.
  form_->Timer1Timer();
  EXPECT_EQ(form_->animAmplitude, stoppedAt - 5);
}

TEST_F(WindowTest, StoppedWhileShrinkingAtMinusThirtyContinuesAtMinusThirtyFive) {
  for (int tick = 0; tick < 6; ++tick) form_->Timer1Timer();
  ASSERT_EQ(form_->animAmplitude, -30);
  Find<QPushButton>("Button3")->click();
  Find<QPushButton>("Button3")->click();
  form_->Timer1Timer();
  EXPECT_EQ(form_->animAmplitude, -35);
}

TEST_F(WindowTest, ChoosingAModeWhileRunningShowsItsStillViewThenSwingsOn) {
  for (int tick = 0; tick < 3; ++tick) form_->Timer1Timer();
  ASSERT_EQ(form_->animAmplitude, -15);
  QTest::keyClick(ModeList(), Qt::Key_Down);
  const auto stillTwo = Picture();
  QTest::keyClick(ModeList(), Qt::Key_Up);
  EXPECT_EQ(TopNodeCentre(Drawing()), 40);  // mode 1, amplitude 50
  QTest::keyClick(ModeList(), Qt::Key_Down);
  EXPECT_EQ(Picture(), stillTwo);
  form_->Timer1Timer();
  EXPECT_EQ(form_->animAmplitude, -20);
  EXPECT_NE(Picture(), stillTwo);
  // Calculate ends with the still view of mode 1.
  Find<QPushButton>("Button2")->click();
  EXPECT_EQ(TopNodeCentre(Drawing()), 40);
  EXPECT_EQ(form_->animAmplitude, -20);
}

// A tick inside a box opened while a calculation is under way finds the
// mode list refilled with nothing selected and draws row 0: every node on
// the axis.
void ExpectEveryNodeOnTheAxis(const std::vector<std::uint8_t>& bits, int width) {
  const auto at = [&](int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return Rgb{bits[i], bits[i + 1], bits[i + 2]};
  };
  for (int y : {258, 237, 215, 193, 172, 150, 128, 107, 85, 63, 42, 20}) {
    EXPECT_EQ(at(86, y), kRed) << y;
    EXPECT_EQ(at(93, y), kRed) << y;
    EXPECT_EQ(at(85, y), kWhite) << y;
    EXPECT_EQ(at(94, y), kWhite) << y;
  }
  for (int y = 16; y < 280; ++y) {
    for (int x = 1; x < 85; ++x) ASSERT_NE(at(x, y), kRed) << x << "," << y;
  }
}

TEST_F(WindowTest, TicksRunInsideTheErrorBoxOfAnAbandonedCalculation) {
  std::vector<std::uint8_t> frameInBox;
  int amplitudeBefore = 0;
  int amplitudeInBox = 0;
  dialogs_->whileOpen = [&] {
    amplitudeBefore = form_->animAmplitude;
    WaitUntil([&] { return form_->animAmplitude != amplitudeBefore; });
    amplitudeInBox = form_->animAmplitude;
    frameInBox = Picture();
  };
  Find<QPushButton>("Button3")->click();
  StoryTable()->SetCell(2, 12, "-7.418E+07");
  Find<QPushButton>("Button2")->click();
  Find<QPushButton>("Button3")->click();
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_NE(amplitudeInBox, amplitudeBefore);
  ASSERT_FALSE(frameInBox.empty());
  ExpectEveryNodeOnTheAxis(frameInBox, 180);
}

}  // namespace
}  // namespace kelvora::testing

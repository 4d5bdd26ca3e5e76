#pragma once
// The records and the frame the record-driven windows are tested on: ground
// motions written as files into a folder of the test's own, the main window
// calculated on a small uniform building, and yielding story properties for
// the nonlinear analyses.
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numbers>
#include <string>

#include "analysis_fixture.h"
#include "response/ground_motion.h"
#include "response/story_properties.h"

namespace kelvora::testing {

// A record in the PEER layout: four header lines, then `ground(t)` in g at
// every step, five values to a line.
template <class Ground>
std::string PeerText(int points, double dt, Ground ground) {
  std::string text = "TEST RECORD\nWINDOW TESTS\nACCELERATION TIME SERIES IN UNITS OF G\n";
  text += "NPTS= " + std::to_string(points) + ", DT= " + std::to_string(dt) + " SEC\n";
  for (int i = 0; i < points; ++i) {
    char value[32];
    std::snprintf(value, sizeof value, "%.7E", ground(i * dt));
    text += value;
    text += (i % 5 == 4 || i + 1 == points) ? "\n" : "  ";
  }
  return text;
}

// A sine of `amplitude` g at `hertz`, ramped up over its first second.
inline double RampedSine(double t, double amplitude, double hertz) {
  return amplitude * std::min(t, 1.0) * std::sin(2.0 * std::numbers::pi * hertz * t);
}

// A ramped sine as a PEER record.
inline std::string PeerRecord(int points, double dt, double amplitude, double hertz) {
  return PeerText(points, dt, [=](double t) { return RampedSine(t, amplitude, hertz); });
}

// A long record of `points` steps in one column, so that a run on it is
// still going when a test looks; its time step must be asked.
inline std::string LongRecord(int points = 1000000) {
  std::string text;
  text.reserve(static_cast<std::size_t>(points) * 12);
  for (int i = 0; i < points; ++i) text += i % 7 == 0 ? "0.125\n" : "-0.0625\n";
  return text;
}

// A main window with a folder for the records and other files a test
// writes.
class RecordWindowTest : public AnalysisWindowTest, public ScratchFolder {
 protected:
  // The stories of the uniform building the windows run on.
  static constexpr int kStories = 4;

  // Loads a file through the window's load button, answering the file
  // dialog, and waits for the run it starts.
  template <class Window>
  void Load(Window* window, const std::string& path) {
    dialogs_->answers.push_back(path);
    QTest::mouseClick(In<QPushButton>(window, "LoadButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window->busy(); }, 30000));
  }

  static GroundMotion Parsed(const std::string& text) {
    RecordOptions options;
    return ParseRecord(text, "wave.AT2", options);
  }

  // Yielding stories 3 m high on the uniform building: yield shears in
  // proportion to the stories above, so that it collapses at some level.
  static StoryProperties Frame() {
    StoryProperties properties = StoryProperties::None(kStories);
    for (std::size_t i = 0; i < kStories; ++i) {
      properties.height[i] = 3.0;
      properties.yieldShear[i] = 3.0e3 * static_cast<double>(kStories - i);
      properties.postYieldRatio[i] = 0.02;
    }
    return properties;
  }
};

// The same with the uniform building calculated before each test.
class FrameWindowTest : public RecordWindowTest {
 protected:
  void SetUp() override {
    RecordWindowTest::SetUp();
    CalculateUniform(kStories);
  }
};

}  // namespace kelvora::testing

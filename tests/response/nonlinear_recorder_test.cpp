#include "response/nonlinear/nonlinear_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

constexpr double kG = 9.80665;

ModalModel Calculate(const std::vector<double>& mass, const std::vector<double>& stiffness) {
  const int n = static_cast<int>(mass.size());
  ModalData data;
  testing::RecordingBox box;
  RunCalculation(
      data, n,
      [&](int column, int row) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", (column == 1 ? mass : stiffness)[static_cast<std::size_t>(row - 1)]);
        return std::string(text);
      },
      ".", box);
  return MakeModalModel(data, n);
}

// A three-story building whose first story yields under a sine of rising
// amplitude, the second's yield shear out of reach, the third elastic.
struct YieldingOutcome {
  NonlinearResult result;
  NonlinearRecorder recorder;
};

YieldingOutcome YieldingRun(std::size_t maxFrames) {
  const ModalModel model = Calculate({300.0, 250.0, 200.0}, {4e5, 3e5, 2e5});
  StoryProperties properties = StoryProperties::None(3);
  properties.yieldShear = {900.0, 1e9, std::nullopt};
  properties.postYieldRatio = {0.05, 0.05, std::nullopt};
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, false, kG);
  GroundMotion record;
  record.dt = 0.01;
  for (int i = 0; i <= 600; ++i) {
    const double t = i * record.dt;
    record.acceleration.push_back(0.1 * t * std::sin(2.0 * std::numbers::pi * 1.5 * t));
  }
  NonlinearRecorder recorder(building, maxFrames);
  const std::optional<NonlinearResult> result =
      RunNonlinearHistory(model, building, record, NonlinearHistoryOptions{}, &recorder);
  EXPECT_TRUE(result.has_value());
  return {result.value_or(NonlinearResult{}), std::move(recorder)};
}

TEST(NonlinearRecorder, KeepsEverySampleAndTheFramesOfItsLimit) {
  for (const std::size_t maxFrames : {std::size_t{1000}, std::size_t{100}}) {
    SCOPED_TRACE(maxFrames);
    const YieldingOutcome run = YieldingRun(maxFrames);
    const NonlinearRecorder& r = run.recorder;
    ASSERT_EQ(r.time.size(), run.result.steps);
    EXPECT_LE(r.frameCount(), maxFrames);
    EXPECT_EQ(r.frameCount(), (run.result.steps + r.frameStride - 1) / r.frameStride);
    // A frame's floors add its drifts up, and its last floor is the roof of
    // its sample.
    for (std::size_t f = 0; f < r.frameCount(); f += 7) {
      const std::vector<double> floors = r.Displacements(f);
      EXPECT_DOUBLE_EQ(floors.back(), r.roofDisplacement[f * r.frameStride]);
      EXPECT_EQ(r.Shears(f)[0], r.baseShear[f * r.frameStride]);
    }
    // The last sample's energies are the run's.
    EXPECT_EQ(r.hystereticEnergy.back(), run.result.energy.hysteretic);
    EXPECT_EQ(r.storedEnergy.back(), run.result.energy.kinetic + run.result.energy.strain);
  }
}

TEST(NonlinearRecorder, MarksAStoryFromTheSampleItYields) {
  const YieldingOutcome run = YieldingRun(1000);
  const NonlinearRecorder& r = run.recorder;
  ASSERT_TRUE(run.result.stories[0].yielded);
  ASSERT_FALSE(run.result.stories[1].yielded);
  ASSERT_NE(r.yieldSample[0], NonlinearRecorder::kNever);
  EXPECT_EQ(r.yieldSample[1], NonlinearRecorder::kNever);
  EXPECT_EQ(r.yieldSample[2], NonlinearRecorder::kNever);
  // Before that sample the first story stayed within its yield drift.
  const std::size_t yielded = r.yieldSample[0];
  for (std::size_t s = 0; s < yielded; ++s) EXPECT_LT(std::fabs(r.Drifts(s)[0]), 900.0 / 4e5) << s;
  EXPECT_FALSE(r.YieldedBy(0, yielded - 1));
  EXPECT_TRUE(r.YieldedBy(0, yielded));
  EXPECT_TRUE(r.YieldedBy(0, r.frameCount() - 1));
  EXPECT_FALSE(r.YieldedBy(1, r.frameCount() - 1));
}

// A run that collapses ends its series and its frames with the collapse: the
// picture and the plots reach the state whose drift the result reports, also
// when frames are only every k-th sample.
TEST(NonlinearRecorder, EndsWithTheStateACollapseStoppedAt) {
  const ModalModel model = Calculate({300.0, 250.0}, {4e5, 3e5});
  StoryProperties properties = StoryProperties::None(2);
  properties.yieldShear = {100.0, std::nullopt};
  properties.postYieldRatio = {0.0, std::nullopt};
  properties.height = {1.0, 1.0};
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, false, kG);
  GroundMotion record;
  record.dt = 0.01;
  for (int i = 0; i <= 1000; ++i)
    record.acceleration.push_back(1.5 * std::sin(2.0 * std::numbers::pi * 1.3 * i * 0.01));
  for (const std::size_t maxFrames : {std::size_t{100000}, std::size_t{7}}) {
    SCOPED_TRACE(maxFrames);
    NonlinearRecorder recorder(building, maxFrames);
    const std::optional<NonlinearResult> r =
        RunNonlinearHistory(model, building, record, NonlinearHistoryOptions{}, &recorder);
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(r->collapsed);
    ASSERT_EQ(recorder.time.size(), r->steps + 1);
    EXPECT_EQ(recorder.time.back(), r->endTime);
    const std::size_t last = recorder.frameCount() - 1;
    EXPECT_DOUBLE_EQ(recorder.Displacements(last).back(), recorder.roofDisplacement.back());
    EXPECT_EQ(recorder.FrameSample(last), recorder.time.size() - 1);
    EXPECT_EQ(std::fabs(recorder.Drifts(last)[0]), r->stories[0].peakDrift);
    EXPECT_GT(std::fabs(recorder.Drifts(last)[0]), 0.10);
    EXPECT_LE(recorder.frameCount(), maxFrames + 1);
    // Earlier frames are the samples of their stride.
    for (std::size_t f = 0; f < last; ++f) EXPECT_EQ(recorder.FrameSample(f), f * recorder.frameStride);
  }
}

}  // namespace
}  // namespace kelvora

#include "response/nonlinear/story_spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kelvora {
namespace {

// Drives a spring through the drifts, committing each; returns the shears.
std::vector<double> Drive(StorySpring& spring, const std::vector<double>& drifts, double* work = nullptr) {
  std::vector<double> shears;
  for (double d : drifts) {
    const SpringTrial t = spring.Trial(d);
    if (work != nullptr) *work += t.work;
    spring.Commit();
    shears.push_back(t.shear);
  }
  return shears;
}

// k = 100, V_y = 10 (yield drift 0.1), α = 0.1: the loops worked by hand.
// Bilinear: up to 0.3 on the bound 10·x + 9 (12); back down with slope k,
// meeting the bound 10·x − 9 at 0.1 (−8), along it to −0.3 (−12); up with
// slope k to the upper bound at −0.1 (8), along it.
TEST(StorySpring, BilinearLoopPointByPoint) {
  StorySpring spring(Hysteresis::Bilinear, 100.0, 10.0, 0.1);
  const std::vector<double> drifts = {0.05, 0.1, 0.3, 0.2, 0.06, -0.1, -0.3, 0.0, 0.3};
  const std::vector<double> expected = {5.0, 10.0, 12.0, 2.0, -8.4, -10.0, -12.0, 9.0, 12.0};
  const std::vector<double> shears = Drive(spring, drifts);
  for (std::size_t i = 0; i < drifts.size(); ++i) {
    EXPECT_NEAR(shears[i], expected[i], 1e-12) << "at drift " << drifts[i];
  }
  EXPECT_TRUE(spring.hasYielded());
}

// Clough, same backbone: after the peak at 0.3 (12) it unloads with slope k to
// zero at 0.18, reloads straight at the negative yield point (−0.1, −10), then
// follows the backbone to −0.3 (−12); unloads to zero at −0.18 and reloads
// towards the positive peak (0.3, 12): at 0.06 the line through (−0.18, 0)
// and (0.3, 12) gives 6. A reversal inside the reloading line unloads with
// slope k and, before the shear reaches zero, reloads back along it; once it
// has reached zero, reloading aims at the peak from there.
TEST(StorySpring, CloughLoopPointByPoint) {
  StorySpring spring(Hysteresis::Clough, 100.0, 10.0, 0.1);
  const std::vector<double> drifts = {0.3, 0.18, 0.04, -0.1, -0.3, -0.18, 0.06, 0.03, 0.06, 0.0, 0.15, 0.3, 0.4};
  const std::vector<double> expected = {12.0, 0.0, -5.0, -10.0, -12.0, 0.0, 6.0, 3.0, 6.0, 0.0, 6.0, 12.0, 13.0};
  const std::vector<double> shears = Drive(spring, drifts);
  for (std::size_t i = 0; i < drifts.size(); ++i) {
    EXPECT_NEAR(shears[i], expected[i], 1e-12) << "at drift " << drifts[i];
  }
}

// A monotonic move in one trial ends where many small committed steps end,
// with the same work: the trial follows the path's kinks exactly. Over a closed
// loop the work done is the area of the loop, and an elastic spring does none.
TEST(StorySpring, OneLongStepEqualsManySmallOnesAndWorkIsTheLoopArea) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> target(-0.5, 0.5);
  for (Hysteresis rule : {Hysteresis::Bilinear, Hysteresis::Clough}) {
    StorySpring coarse(rule, 100.0, 10.0, 0.05), fine(rule, 100.0, 10.0, 0.05);
    double coarseWork = 0.0, fineWork = 0.0;
    double at = 0.0;
    for (int leg = 0; leg < 30; ++leg) {
      const double to = target(rng);
      Drive(coarse, {to}, &coarseWork);
      std::vector<double> path;
      for (int i = 1; i <= 200; ++i) path.push_back(at + (to - at) * i / 200.0);
      Drive(fine, path, &fineWork);
      EXPECT_NEAR(coarse.shear(), fine.shear(), 1e-9) << static_cast<int>(rule) << " leg " << leg;
      at = to;
    }
    EXPECT_NEAR(coarseWork, fineWork, 1e-9 * std::fabs(fineWork));
  }
  // Bilinear loop between ±0.3 drift: a parallelogram of height 2·(1−α)·V_y
  // = 18 between the bounds, over the drift range 0.6 less the elastic
  // 2·V_y/k = 0.2: area 18 · 0.4.
  StorySpring bilinear(Hysteresis::Bilinear, 100.0, 10.0, 0.1);
  Drive(bilinear, {0.3});
  double work = 0.0;
  Drive(bilinear, {-0.3, 0.3}, &work);
  EXPECT_NEAR(work, 18.0 * 0.4, 1e-12);
  StorySpring elastic(100.0);
  work = 0.0;
  Drive(elastic, {0.3, -0.2, 0.0}, &work);
  EXPECT_NEAR(work, 0.0, 1e-15);
}

}  // namespace
}  // namespace kelvora

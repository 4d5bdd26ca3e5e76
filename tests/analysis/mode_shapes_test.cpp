#include "analysis/mode_shapes.h"

#include <gtest/gtest.h>

#include <random>

#include "analysis/calculation.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using Silent = testing::RecordingBox;

double LargestComponent(const ModalData& data, int row, int n) {
  double largest = -1e300;
  for (int p = 1; p <= n; ++p) largest = std::max(largest, data.modeShape[row][p]);
  return largest;
}

TEST(ModeShapes, TwoStoriesAreTheGoldenRatioShapes) {
  ModalData data;
  Silent box;
  RunCalculation(
      data, 2, [](int, int) { return std::string("1"); }, ".", box);
  EXPECT_EQ(FormatFixed(data.periods[1], 7, "."), "10.1664074");
  EXPECT_EQ(FormatFixed(data.periods[2], 7, "."), "3.8832221");
  const double* fundamental = data.modeShape[data.modeOrder[1]];
  const double* higher = data.modeShape[data.modeOrder[2]];
  EXPECT_EQ(FormatFixed(fundamental[1], 7, "."), "0.6180340");
  EXPECT_EQ(fundamental[2], 1.0);
  EXPECT_EQ(higher[1], 1.0);
  EXPECT_EQ(FormatFixed(higher[2], 7, "."), "-0.6180340");
}

TEST(ModeShapes, PhysicalShapeIsTheEigenvectorTimesTheRoundedReciprocalRoot) {
  ModalData data;
  Silent box;
  RunCalculation(data, 12, DefaultStoryCell, ".", box);
  for (int j = 1; j <= 12; ++j) {
    for (int i = 1; i <= 12; ++i) {
      const double root = toDouble(std::sqrt(static_cast<ext>(data.mass[i])));
      const double reciprocal = toDouble(1.0L / root);
      EXPECT_EQ(data.modeRaw[j][i], toDouble(static_cast<ext>(data.eigenVectors[i][j]) * reciprocal));
    }
  }
}

class Normalise : public ::testing::Test {
 protected:
  void SetRow(int q, std::vector<double> values) {
    for (std::size_t p = 0; p < values.size(); ++p) data.modeRaw[q][p + 1] = values[p];
  }
  ModalData data;
  void SetUp() override { ResizeResultStore(data, 3); }
};

TEST_F(Normalise, DividesByTheLargestPositiveComponentNotTheLargestMagnitude) {
  SetRow(1, {-4.0, 2.0, 1.0});
  SetRow(2, {0.5, 0.25, 0.5});
  SetRow(3, {1.0, 3.0, -3.0});
  NormaliseModeShapes(data, 3);
  EXPECT_EQ(data.modeShape[1][1], -2.0);
  EXPECT_EQ(data.modeShape[1][2], 1.0);
  EXPECT_EQ(data.modeShape[1][3], 0.5);
  EXPECT_EQ(data.modeShape[2][1], 1.0);
  EXPECT_EQ(data.modeShape[2][3], 1.0);
  EXPECT_EQ(data.modeShape[3][3], -1.0);
}

TEST_F(Normalise, ARowDeliveredNegatedIsTurnedOverFirst) {
  SetRow(1, {-0.25, -1.0, -0.5});
  SetRow(2, {-0.5, 0.0, -0.25});
  SetRow(3, {0.1, 0.2, 0.4});
  NormaliseModeShapes(data, 3);
  EXPECT_EQ(data.modeShape[1][1], 0.25);
  EXPECT_EQ(data.modeShape[1][2], 1.0);
  EXPECT_EQ(data.modeShape[1][3], 0.5);
  EXPECT_EQ(data.modeShape[2][1], 1.0);
  EXPECT_EQ(data.modeShape[2][2], 0.0);
  EXPECT_EQ(data.modeShape[2][3], 0.5);
  EXPECT_EQ(data.modeShape[3][3], 1.0);
  // The physical shapes stay as the solver delivered them.
  EXPECT_EQ(data.modeRaw[1][2], -1.0);
}

TEST_F(Normalise, OnlyAnAllZeroRowStillFaults) {
  SetRow(1, {1.0, 0.5, 0.25});
  SetRow(2, {0.0, 0.0, 0.0});
  data.modeShape[3][1] = 42.0;
  try {
    NormaliseModeShapes(data, 3);
    FAIL() << "no fault";
  } catch (const FloatingPointError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(data.modeShape[1][1], 1.0);   // rows before are complete
  EXPECT_EQ(data.modeShape[3][1], 42.0);  // rows after keep their contents
}

TEST(ModeShapes, EveryStoryCountUpTo100Completes) {
  // Random buildings of many stories deliver eigenvectors with no positive
  // component; each must still come out with a largest component of 1.
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> mass(100.0, 1000.0);
  std::uniform_real_distribution<double> stiffness(1e5, 2e6);
  Silent box;
  int turnedOver = 0;
  for (int n : {21, 50, 51, 99, 100}) {
    std::vector<std::string> masses(n + 1), stiffnesses(n + 1);
    for (int i = 1; i <= n; ++i) {
      masses[i] = std::to_string(mass(rng));
      stiffnesses[i] = std::to_string(stiffness(rng));
    }
    ModalData data;
    RunCalculation(
        data, n, [&](int column, int row) { return column == 1 ? masses[row] : stiffnesses[row]; }, ".", box);
    for (int q = 1; q <= n; ++q) {
      EXPECT_EQ(LargestComponent(data, q, n), 1.0) << n << " stories, row " << q;
      bool anyPositive = false;
      for (int p = 1; p <= n; ++p) anyPositive |= data.modeRaw[q][p] > 0.0;
      turnedOver += !anyPositive;
    }
    for (int k = 2; k <= n; ++k) EXPECT_GE(data.periods[k - 1], data.periods[k]);
  }
  EXPECT_GT(turnedOver, 0) << "the fixture no longer exercises a negated eigenvector";
  EXPECT_TRUE(box.messages.empty());
}

}  // namespace
}  // namespace kelvora

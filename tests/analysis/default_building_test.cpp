#include <gtest/gtest.h>

#include "analysis/calculation.h"
#include "analysis/frequency.h"
#include "platform/number_text.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::RecordingBox;

std::string F3(double x) { return FormatFixed(x, 3, "."); }

class DefaultBuilding : public ::testing::Test {
 protected:
  void SetUp() override { rotations = RunCalculation(data, 12, DefaultStoryCell, ".", box); }
  ModalData data;
  RecordingBox box;
  int rotations = 0;
};

TEST_F(DefaultBuilding, PeriodsOrderAndRotations) {
  EXPECT_EQ(rotations, 366);
  const char* periods[] = {"1.408", "0.477", "0.290", "0.210", "0.168", "0.141",
                           "0.124", "0.112", "0.104", "0.099", "0.097", "0.085"};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(F3(data.periods[k]), periods[k - 1]) << k;
  const int order[] = {2, 6, 8, 10, 4, 12, 11, 5, 9, 7, 3, 1};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(data.modeOrder[k], order[k - 1]) << k;
  EXPECT_EQ(FormatFixed(data.periods[1], 7, "."), "1.4076079");
  EXPECT_EQ(FormatFixed(data.periods[12], 7, "."), "0.0848995");
  EXPECT_TRUE(box.messages.empty());
}

TEST_F(DefaultBuilding, EveryPeriodBelongsToItsEigenpair) {
  for (int k = 1; k <= 12; ++k) {
    const double period = toDouble(kTwoPi / std::sqrt(static_cast<ext>(data.eigenValues[data.modeOrder[k]])));
    EXPECT_EQ(data.periods[k], period);
    if (k > 1) {
      EXPECT_GE(data.periods[k - 1], data.periods[k]);
    }
  }
}

TEST_F(DefaultBuilding, SolverSweepsAsExpected) {
  // Re-run the solver on the assembled matrix to see its sweeps.
  ModalData fresh;
  ReadStoryData(fresh, 12, DefaultStoryCell, ".");
  ResizeResultStore(fresh, 12);
  AssembleSystemMatrix(fresh, 12);
  int count = 0;
  SweepRotations perSweep{};
  JacobiEigen(fresh.sysMatrix, 12, fresh.eigenValues, fresh.eigenVectors, count, box, &perSweep);
  const int expected[] = {0, 59, 58, 58, 66, 66, 54, 5, 0, 0};
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(perSweep[s], expected[s]) << "sweep " << s;
  EXPECT_EQ(count, 366);
}

TEST_F(DefaultBuilding, ShapesOfSortedModes) {
  const auto shape = [&](int k) {
    std::vector<std::string> texts;
    for (int i = 1; i <= 12; ++i) texts.push_back(F3(data.modeShape[data.modeOrder[k]][i]));
    return texts;
  };
  EXPECT_EQ(shape(1), (std::vector<std::string>{"0.072", "0.196", "0.320", "0.440", "0.554", "0.661", "0.757", "0.839",
                                                "0.905", "0.955", "0.986", "1.000"}));
  EXPECT_EQ(shape(2), (std::vector<std::string>{"-0.211", "-0.559", "-0.831", "-0.977", "-0.973", "-0.812", "-0.519",
                                                "-0.139", "0.263", "0.623", "0.881", "1.000"}));
  const std::vector<std::string> mode5 = shape(5);
  EXPECT_EQ(mode5[9], "1.000");
  EXPECT_EQ(mode5[1], "-1.050");
  EXPECT_EQ(mode5[6], "-1.066");
  EXPECT_EQ(mode5[11], "-1.027");
  for (int q = 1; q <= 12; ++q) {
    double largest = -2.0;
    for (int p = 1; p <= 12; ++p) largest = std::max(largest, data.modeShape[q][p]);
    EXPECT_EQ(largest, 1.0) << "row " << q;
  }
}

TEST_F(DefaultBuilding, RecalculatingGivesTheSameBits) {
  ModalData again = data;
  const int count = RunCalculation(again, 12, DefaultStoryCell, ".", box);
  EXPECT_EQ(count, rotations);
  for (int i = 0; i <= 12; ++i) {
    EXPECT_EQ(again.periods[i], data.periods[i]);
    for (int j = 0; j <= 12; ++j) EXPECT_EQ(again.modeShape[i][j], data.modeShape[i][j]);
  }
  // Row 0 and column 0 stay zero: sorted mode 0 reads zeros.
  EXPECT_EQ(data.modeOrder[0], 0);
  for (int j = 0; j <= 12; ++j) EXPECT_EQ(data.modeShape[0][j], 0.0);
}

}  // namespace
}  // namespace kelvora

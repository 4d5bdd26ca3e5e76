#include "analysis/frequency.h"

#include <gtest/gtest.h>

#include <map>

#include "analysis/calculation.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

// A story table given as {mass, stiffness} texts per row.
CellText Table(std::vector<std::pair<std::string, std::string>> rows) {
  return [rows](int column, int row) {
    if (row < 1 || row > static_cast<int>(rows.size())) return std::string();
    const auto& r = rows[static_cast<std::size_t>(row - 1)];
    return column == 1 ? r.first : r.second;
  };
}

using testing::ErrorOf;

TEST(ReadStoryData, StiffnessBeforeMassAndStopsAtTheFirstBadText) {
  ModalData data;
  data.mass[3] = 99.0;
  const CellText table = Table({{"1", "10"}, {"2", "20"}, {"abc", "30"}, {"4", "40"}});
  EXPECT_EQ(ErrorOf([&] { ReadStoryData(data, 4, table, "."); }), "'abc' is not a valid floating point value");
  EXPECT_EQ(data.stiff[3], 30.0);
  EXPECT_EQ(data.mass[3], 99.0);
  EXPECT_EQ(data.stiff[4], 0.0);

  EXPECT_EQ(ErrorOf([&] {
              ReadStoryData(data, 2, Table({{"1", "1"}, {"1", ""}}), ".");
            }),
            "'' is not a valid floating point value");
  EXPECT_EQ(ErrorOf([&] {
              ReadStoryData(data, 2, Table({{"1", "1E400"}, {"1", "1"}}), ".");
            }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] {
              ReadStoryData(data, 2, Table({{"1", "1E5000"}, {"1", "1"}}), ".");
            }),
            "'1E5000' is not a valid floating point value");
}

TEST(ReadStoryData, TheDefaultTextsNeedADotSeparator) {
  ModalData data;
  // The first cell read is the stiffness of story 1.
  EXPECT_EQ(ErrorOf([&] { ReadStoryData(data, 12, DefaultStoryCell, ","); }),
            "'1.427E+06' is not a valid floating point value");
}

TEST(AssembleSystemMatrix, TwoStories) {
  ModalData data;
  ReadStoryData(data, 2, Table({{"2", "3"}, {"5", "7"}}), ".");
  ResizeResultStore(data, 2);
  AssembleSystemMatrix(data, 2);
  const matrx2& a = data.sysMatrix;
  EXPECT_EQ(a[1][1], toDouble((3.0L + 7.0L) / 2.0L));
  EXPECT_EQ(a[2][2], toDouble(7.0L / 5.0L));
  EXPECT_EQ(a[1][2], toDouble(-7.0L / (std::sqrt(2.0L) * std::sqrt(5.0L))));
  EXPECT_EQ(a[1][2], a[2][1]);
  EXPECT_EQ(a[0][0], 0.0);
}

// One story is the top story's term alone, written within its 2 x 2 store
// (an entry a[1][2] would lie beyond it), whatever a bigger building left in
// the store before; its calculation takes no rotation and gives the period of
// k/m as every top story's term does.
TEST(AssembleSystemMatrix, OneStoryIsTheTopStoryAlone) {
  ModalData data;
  ReadStoryData(data, 3, Table({{"2", "3"}, {"5", "7"}, {"1", "1"}}), ".");
  ResizeResultStore(data, 3);
  ReadStoryData(data, 1, Table({{"5", "7"}}), ".");
  ResizeResultStore(data, 1);
  ASSERT_EQ(data.sysMatrix.cols(), 2U);
  AssembleSystemMatrix(data, 1);
  EXPECT_EQ(data.sysMatrix[1][1], toDouble(7.0L / 5.0L));
  EXPECT_EQ(data.sysMatrix[1][0], 0.0);

  ModalData one;
  testing::RecordingBox box;
  EXPECT_EQ(RunCalculation(one, 1, Table({{"5", "7"}}), ".", box), 0);
  EXPECT_EQ(one.periods[1], toDouble(kTwoPi / std::sqrt(static_cast<ext>(toDouble(7.0L / 5.0L)))));
  EXPECT_EQ(one.modeShape[1][1], 1.0);
}

TEST(AssembleSystemMatrix, IsExactlySymmetricAndTridiagonal) {
  ModalData data;
  ReadStoryData(data, 12, DefaultStoryCell, ".");
  data.sysMatrix = matrx2(13, 13);
  for (int i = 0; i <= 12; ++i) {
    for (int j = 0; j <= 12; ++j) data.sysMatrix[i][j] = 7.0;  // stale contents
  }
  AssembleSystemMatrix(data, 12);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(data.sysMatrix[0][i], 7.0);  // row 0 and column 0 are not touched
    for (int j = 1; j <= 12; ++j) {
      EXPECT_EQ(data.sysMatrix[i][j], data.sysMatrix[j][i]);
      if (std::abs(i - j) > 1) {
        EXPECT_EQ(data.sysMatrix[i][j], 0.0);
      }
    }
  }
}

TEST(AssembleSystemMatrix, BadMassesFaultInTheOrderOfEvaluation) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> table;
    const char* message;
  };
  const Case cases[] = {
      {{{"0", "1"}, {"1", "1"}}, "Floating point division by zero"},
      {{{"-1", "1"}, {"1", "1"}}, "Invalid floating point operation"},
      {{{"0", "0"}, {"1", "0"}}, "Invalid floating point operation"},  // 0 / 0
      {{{"1E-300", "1E300"}, {"1E-300", "1E300"}}, "Floating point overflow"},
  };
  for (const Case& c : cases) {
    ModalData data;
    const int n = static_cast<int>(c.table.size());
    ReadStoryData(data, n, Table(c.table), ".");
    ResizeResultStore(data, n);
    EXPECT_EQ(ErrorOf([&] { AssembleSystemMatrix(data, n); }), c.message);
  }
  // With three stories a zero mass of story 1 first fails in the coupling
  // entry of interior row 2: its diagonal is written, row 1 is not.
  ModalData data;
  ReadStoryData(data, 3, Table({{"0", "1"}, {"1", "1"}, {"1", "1"}}), ".");
  ResizeResultStore(data, 3);
  EXPECT_EQ(ErrorOf([&] { AssembleSystemMatrix(data, 3); }), "Floating point division by zero");
  EXPECT_EQ(data.sysMatrix[2][2], 2.0);
  EXPECT_EQ(data.sysMatrix[2][1], 0.0);
  EXPECT_EQ(data.sysMatrix[1][1], 0.0);
}

TEST(ComputePeriods, BadEigenvaluesFault) {
  ModalData data;
  data.eigenValues[1] = 4.0;
  data.eigenValues[2] = -1.0;
  EXPECT_EQ(ErrorOf([&] { ComputePeriods(data, 2); }), "Invalid floating point operation");
  EXPECT_EQ(data.periods[1], toDouble(kTwoPi / 2.0L));
  data.eigenValues[2] = 0.0;
  EXPECT_EQ(ErrorOf([&] { ComputePeriods(data, 2); }), "Floating point division by zero");
}

TEST(SortModes, DescendingAndStableForEqualPeriods) {
  ModalData data;
  const double periods[] = {0, 1.0, 3.0, 2.0, 3.0, 1.0};
  for (int i = 1; i <= 5; ++i) {
    data.periods[i] = periods[i];
    data.modeOrder[i] = i;
  }
  SortModes(data, 5);
  const double sorted[] = {0, 3.0, 3.0, 2.0, 1.0, 1.0};
  const int order[] = {0, 2, 4, 3, 1, 5};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(data.periods[k], sorted[k]);
    EXPECT_EQ(data.modeOrder[k], order[k]);
  }
}

TEST(ResultStore, ResizeKeepsWhatFitsAndZeroesWhatIsNew) {
  ModalData data;
  ResizeResultStore(data, 3);
  data.modeShape[3][3] = 5.0;
  data.modeShape[1][2] = 6.0;
  ResizeResultStore(data, 3);
  EXPECT_EQ(data.modeShape[3][3], 5.0);
  ResizeResultStore(data, 2);
  ResizeResultStore(data, 4);
  EXPECT_EQ(data.modeShape[1][2], 6.0);
  EXPECT_EQ(data.modeShape[3][3], 0.0);
  EXPECT_EQ(data.sysMatrix.rows(), 5u);
  EXPECT_EQ(data.eigenVectors.cols(), 5u);
  EXPECT_EQ(data.modeRaw.rows(), 5u);
}

TEST(ResultStore, AFiveStoryRunAfterTwelveKeepsTheEntriesAbove) {
  ModalData data;
  testing::RecordingBox box;
  RunCalculation(data, 12, DefaultStoryCell, ".", box);
  const double period7 = data.periods[7];
  const int order7 = data.modeOrder[7];
  RunCalculation(data, 5, DefaultStoryCell, ".", box);
  EXPECT_EQ(data.sysMatrix.rows(), 6u);
  EXPECT_EQ(data.modeShape.rows(), 6u);
  EXPECT_EQ(data.periods[7], period7);
  EXPECT_EQ(data.modeOrder[7], order7);
  EXPECT_TRUE(data.resultsMatch(5));
  EXPECT_FALSE(data.resultsMatch(12));
}

}  // namespace
}  // namespace kelvora

/*
 * Checks the two matrix routines of the kernel, JacobiEigen for symmetric eigenproblems and
 * GaussJordan for linear systems with inversion, on small cases that can be worked by hand and on
 * random ones. Both take 1-based matrices with a spare row and column 0, and both overwrite their
 * arguments. The Eigen and Solve helpers own copies of the input, run the routine in their
 * constructor and keep the outputs as members, so a test builds one and then reads the results.
 * Failures appear as a message in the RecordingBox, an exception, or both, and the tests also pin
 * down what the arrays hold at that moment.
 */
#include "kernel/Unit2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/errors.h"
#include "platform/number_text.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::RecordingBox;

// A 1-based matrix from rows given 0-based.
matrx2 Matrix(std::initializer_list<std::initializer_list<double>> rows) {
  // One row and one column more than the data, so that indices 1 to n are valid. The number of
  // rows also sets the number of columns, so the input has to be square.
  const std::size_t n = rows.size();
  matrx2 m(n + 1, n + 1);
  std::size_t i = 1;
  for (const auto& row : rows) {
    std::size_t j = 1;
    for (double x : row) m[i][j++] = x;
    ++i;
  }
  return m;
}

std::string F7(double x) { return FormatFixed(x, 7, "."); }

// Runs JacobiEigen on construction. The order of the members matters: n and v are sized from a, so
// a must be declared, and thus initialised, before them.
struct Eigen {
  matrx2 a;
  int n;
  std::vector<double> d = std::vector<double>(101, 0.0);
  matrx2 v;
  // Starts at a value no run can return, so a result of 0 proves that the routine set it.
  int rotations = -1;
  SweepRotations perSweep{};
  RecordingBox box;

  explicit Eigen(matrx2 m) : a(std::move(m)), n(static_cast<int>(a.rows()) - 1), v(a.rows(), a.rows()) {
    JacobiEigen(a, n, d, v, rotations, box, &perSweep);
  }
};

TEST(JacobiEigen, ReturnsAtOnceWithoutOffDiagonalElements) {
  Eigen one(Matrix({{4}}));
  EXPECT_EQ(one.d[1], 4.0);
  EXPECT_EQ(one.v[1][1], 1.0);
  EXPECT_EQ(one.rotations, 0);

  Eigen diagonal(Matrix({{5, 0, 0}, {0, 1, 0}, {0, 0, 3}}));
  EXPECT_EQ(diagonal.d[1], 5.0);
  EXPECT_EQ(diagonal.d[2], 1.0);
  EXPECT_EQ(diagonal.d[3], 3.0);
  EXPECT_EQ(diagonal.rotations, 0);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(diagonal.v[i][j], i == j ? 1.0 : 0.0);
  }
  EXPECT_TRUE(one.box.messages.empty() && diagonal.box.messages.empty());
}

TEST(JacobiEigen, EqualDiagonalRotatesBy45Degrees) {
  Eigen e(Matrix({{2, 1}, {1, 2}}));
  // Equal diagonal elements call for a 45 degree turn, so each vector component is 0.7071068 in
  // size. The eigenvalues are 2 - 1 and 2 + 1, reached in a single rotation.
  EXPECT_EQ(e.rotations, 1);
  EXPECT_EQ(e.d[1], 1.0);
  EXPECT_EQ(e.d[2], 3.0);
  EXPECT_EQ(F7(e.v[1][1]), "0.7071068");
  EXPECT_EQ(F7(e.v[2][1]), "-0.7071068");
  EXPECT_EQ(F7(e.v[1][2]), "0.7071068");
  EXPECT_EQ(F7(e.v[2][2]), "0.7071068");
  // Only the strictly upper triangle is written.
  EXPECT_EQ(e.a[1][2], 0.0);
  // The eigenvalues are delivered in d; the diagonal of a keeps the input values.
  EXPECT_EQ(e.a[1][1], 2.0);
  EXPECT_EQ(e.a[2][2], 2.0);
  EXPECT_EQ(e.a[2][1], 1.0);
}

TEST(JacobiEigen, LeavesEigenvaluesWhereTheirDiagonalStarted) {
  // The eigenvalues are 2 + sqrt(2) and 2 - sqrt(2). The larger one stays in the place of the
  // larger diagonal element, first here and second in the mirrored matrix below, so callers can't
  // rely on any sorted order.
  Eigen high(Matrix({{3, 1}, {1, 1}}));
  EXPECT_EQ(F7(high.d[1]), "3.4142136");
  EXPECT_EQ(F7(high.d[2]), "0.5857864");
  EXPECT_EQ(F7(high.v[1][1]), "0.9238795");
  EXPECT_EQ(F7(high.v[2][1]), "0.3826834");
  EXPECT_EQ(F7(high.v[1][2]), "-0.3826834");
  EXPECT_EQ(F7(high.v[2][2]), "0.9238795");
  Eigen low(Matrix({{1, 1}, {1, 3}}));
  EXPECT_EQ(F7(low.d[1]), "0.5857864");
  EXPECT_EQ(F7(low.d[2]), "3.4142136");
  EXPECT_EQ(high.rotations, 1);
  EXPECT_EQ(low.rotations, 1);
}

TEST(JacobiEigen, ThresholdAndNegligibilityRulesShapeTheSweeps) {
  Eigen e(Matrix({{2, -1, 0}, {-1, 2, -1}, {0, -1, 1}}));
  EXPECT_EQ(e.rotations, 10);
  // Entry 0 is a filler because sweeps count from 1. The others add up to the total: 3 + 3 + 1 + 2
  // + 1 + 0 = 10.
  const int expected[] = {0, 3, 3, 1, 2, 1, 0};
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(e.perSweep[s], expected[s]) << "sweep " << s;
  EXPECT_EQ(F7(e.d[1]), "3.2469796");
  EXPECT_EQ(F7(e.d[2]), "1.5549581");
  EXPECT_EQ(F7(e.d[3]), "0.1980623");
  EXPECT_EQ(e.a[1][3], 0.0);
  EXPECT_EQ(e.a[2][3], 0.0);
  EXPECT_EQ(e.a[3][1], 0.0);
  EXPECT_EQ(e.a[3][2], -1.0);
}

TEST(JacobiEigen, ConvergedReturnKeepsDiagonalAndLowerTriangle) {
  // A fixed seed gives the same sequence of generator values on each run.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  const int n = 30;
  matrx2 m(n + 1, n + 1);
  for (int i = 1; i <= n; ++i) {
    // Both halves get the same value, since the method needs a symmetric matrix.
    for (int j = i; j <= n; ++j) m[i][j] = m[j][i] = value(rng);
  }
  // Passes a copy, so m still holds the input for the comparisons below.
  Eigen e(m);
  EXPECT_TRUE(e.box.messages.empty());
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (j > i) {
        EXPECT_EQ(e.a[i][j], 0.0);
      } else {
        EXPECT_EQ(e.a[i][j], m[i][j]);
      }
    }
  }
  // Orthonormal columns, A v = lambda v, to rounding.
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i <= n; ++i) {
      // Summing in long double keeps the rounding of this check small beside that of the result
      // under test.
      long double av = 0;
      for (int j = 1; j <= n; ++j) av += static_cast<long double>(m[i][j]) * e.v[j][k];
      EXPECT_NEAR(static_cast<double>(av), e.d[k] * e.v[i][k], 1e-9);
    }
  }
}

TEST(JacobiEigen, OverflowFaultsAndKeepsWhatWasDone) {
  // 1e307 fits a double, but 100 times it is 1e309, above the largest double of about 1.8e308.
  matrx2 a = Matrix({{1, 1e307}, {1e307, 1}});
  matrx2 v(3, 3);
  std::vector<double> d(101, 0.0);
  int rotations = -1;
  RecordingBox box;
  try {
    JacobiEigen(a, 2, d, v, rotations, box);
    FAIL() << "no fault";
  } catch (const FloatingPointError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  // g = 100 |a12| is the first store to overflow: nothing was rotated yet.
  EXPECT_EQ(rotations, 0);
  EXPECT_EQ(a[1][2], 1e307);
  EXPECT_EQ(v[1][1], 1.0);
}

// Runs GaussJordan on construction and stores the text of an Error instead of letting it escape,
// so a test can still inspect a and b as the failed run left them.
struct Solve {
  matrx2 a;
  std::vector<double> b;
  RecordingBox box;
  std::string error;

  Solve(matrx2 m, std::vector<double> rhs) : a(std::move(m)), b(std::move(rhs)) {
    // Shifts the right-hand side to indices 1 to n, then pads it to 101 entries, enough for 100
    // unknowns.
    b.insert(b.begin(), 0.0);
    b.resize(101, 0.0);
    try {
      GaussJordan(a, static_cast<int>(a.rows()) - 1, b, box);
    } catch (const Error& e) {
      error = e.what();
    }
  }
  void ExpectMatrix(std::initializer_list<std::initializer_list<double>> rows) const {
    std::size_t i = 1;
    for (const auto& row : rows) {
      std::size_t j = 1;
      // j has already moved on when the message is built, hence j - 1.
      for (double x : row) EXPECT_EQ(a[i][j++], x) << "at " << i << "," << j - 1;
      ++i;
    }
  }
};

TEST(GaussJordan, SolvesAndInvertsWithFullPivoting) {
  // x + 2y = 5 and 3x + 4y = 6 give x = -4 and y = 4.5. Afterwards b holds the solution and a
  // holds the inverse.
  Solve s(Matrix({{1, 2}, {3, 4}}), {5, 6});
  EXPECT_EQ(s.b[1], -4.0);
  EXPECT_EQ(s.b[2], 4.5);
  s.ExpectMatrix({{-2, 1}, {1.5, -0.5}});

  // All four elements have the same magnitude, so the choice of pivot is a tie; the result must
  // not suffer from it.
  Solve ties(Matrix({{2, 2}, {2, -2}}), {4, 0});
  EXPECT_EQ(ties.b[1], 1.0);
  EXPECT_EQ(ties.b[2], 1.0);
  ties.ExpectMatrix({{0.25, 0.25}, {0.25, -0.25}});

  // The diagonal is zero, so elimination works only with pivots taken off the diagonal, and the
  // inverse must be put back in the original order.
  Solve swap(Matrix({{0, 1}, {1, 0}}), {5, 7});
  EXPECT_EQ(swap.b[1], 7.0);
  EXPECT_EQ(swap.b[2], 5.0);
  swap.ExpectMatrix({{0, 1}, {1, 0}});

  Solve three(Matrix({{0, 2, 0}, {0, 0, 4}, {1, 0, 0}}), {2, 8, 3});
  EXPECT_EQ(three.b[1], 3.0);
  EXPECT_EQ(three.b[2], 1.0);
  EXPECT_EQ(three.b[3], 2.0);
  three.ExpectMatrix({{0, 0, 1}, {0.5, 0, 0}, {0, 0.25, 0}});

  Solve one(Matrix({{4}}), {2});
  EXPECT_EQ(one.b[1], 0.5);
  one.ExpectMatrix({{0.25}});
  EXPECT_TRUE(s.box.messages.empty() && three.box.messages.empty() && s.error.empty());
}

TEST(GaussJordan, ZeroPivotShowsTheMessageThenFaults) {
  Solve s(Matrix({{1, 2}, {2, 4}}), {1, 2});
  EXPECT_EQ(s.box.messages, std::vector<std::string>{"Singular matrix."});
  EXPECT_EQ(s.error, "Floating point division by zero");
  // The first pivot is the 4. Row 2 becomes 0.5, 0.25 with right side 0.5; taking twice that from
  // row 1 leaves 0, -0.5 with right side 0. The only pivot left is then 0, and the arrays stay in
  // this half-finished state.
  s.ExpectMatrix({{0, -0.5}, {0.5, 0.25}});
  EXPECT_EQ(s.b[1], 0.0);
  EXPECT_EQ(s.b[2], 0.5);

  Solve zero(Matrix({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), {1, 2, 3});
  EXPECT_EQ(zero.box.messages.size(), 1u);
  EXPECT_EQ(zero.error, "Floating point division by zero");
  // Here the first pivot is already zero, so neither the matrix nor the right-hand side has been
  // changed.
  zero.ExpectMatrix({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(zero.b[3], 3.0);
}

TEST(GaussJordan, DiagonalSystemsGiveTheBitsOfTheFullElimination) {
  // The mode-shape stage's systems, with ties, signed zeros and values that
  // underflow in the right-hand side, up to 100 stories.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mass(1.0, 1000.0);
  std::uniform_real_distribution<double> component(-1.0, 1.0);
  RecordingBox box;
  for (int n : {1, 2, 12, 50, 51, 100}) {
    for (int trial = 0; trial < 5; ++trial) {
      matrx2 fast(n + 1, n + 1);
      std::vector<double> b(101, 0.0);
      for (int i = 1; i <= n; ++i) {
        fast[i][i] = trial == 0 ? 26.0 : std::sqrt(mass(rng));  // trial 0: all tied
        b[i] = component(rng);
        // Index 7 gets a positive zero and index 14 a negative one, so both signs occur.
        if (i % 7 == 0) b[i] = (i % 14 == 0) ? -0.0 : 0.0;
        // The smallest negative subnormal. Divided by a pivot such as 26 it rounds to -0.0. This
        // line comes last, so it wins at index 77, which is also a multiple of 7.
        if (i % 11 == 0) b[i] = -4.9406564584124654e-324;
      }
      // Both routines work in place, so the copies must be taken before the first one runs.
      matrx2 full = fast;
      std::vector<double> fullB = b;
      GaussJordan(fast, n, b, box);
      GaussJordanElimination(full, n, fullB, box);
      for (int i = 1; i <= n; ++i) {
        // Equality treats 0.0 and -0.0 as the same, so the sign needs a check of its own.
        ASSERT_EQ(std::signbit(b[i]), std::signbit(fullB[i])) << n << " " << i;
        ASSERT_EQ(b[i], fullB[i]) << n << " " << i;
        for (int j = 1; j <= n; ++j) ASSERT_EQ(fast[i][j], full[i][j]);
      }
    }
  }
  EXPECT_TRUE(box.messages.empty());
}

}  // namespace
}  // namespace kelvora

#include "kernel/Unit2.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/extended.h"

namespace kelvora {

namespace {

// The plane rotation of one pair: both right-hand sides from the old x and y,
// x stored first.
inline void RotatePair(double& x, double& y, ext s, ext tau) {
  const ext oldX = x;
  const ext oldY = y;
  x = toDouble(oldX - s * (oldY + oldX * tau));
  y = toDouble(oldY + s * (oldX - oldY * tau));
}

}  // namespace

void JacobiEigen(matrx2& a, int n, std::span<double> d, matrx2& v, int& rotations, IMessageBox& box,
                 SweepRotations* perSweep) {
  assert(n >= 1 && n <= kMaxOrder);
  assert(d.size() > static_cast<std::size_t>(n));
  assert(a.rows() > static_cast<std::size_t>(n) && v.rows() > static_cast<std::size_t>(n));
  constexpr int kSweepLimit = 50;
  // The threshold factor is the extended value nearest to 0.2, not the double.
  constexpr ext kThresholdFactor = 0.2L;

  std::array<double, kMaxOrder + 1> b{};  // the diagonal at the start of the sweep
  std::array<double, kMaxOrder + 1> z{};  // this sweep's diagonal corrections

  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) v[i][j] = 0.0;
    v[i][i] = 1.0;
  }
  for (int i = 1; i <= n; ++i) {
    b[i] = a[i][i];
    d[i] = b[i];
    z[i] = 0.0;
  }
  rotations = 0;
  if (perSweep != nullptr) perSweep->fill(0);

  for (int sweep = 1; sweep <= kSweepLimit; ++sweep) {
    double sm = 0.0;
    for (int p = 1; p <= n - 1; ++p) {
      for (int q = p + 1; q <= n; ++q) sm = toDouble(static_cast<ext>(std::fabs(a[p][q])) + sm);
    }
    if (sm == 0.0) return;  // the only converged exit
    const double tresh = sweep < 4 ? toDouble(kThresholdFactor * sm / static_cast<ext>(n * n)) : 0.0;

    for (int p = 1; p <= n - 1; ++p) {
      double* const rowP = a[p];
      for (int q = p + 1; q <= n; ++q) {
        const double g = toDouble(100.0L * std::fabs(rowP[q]));
        const double sp = toDouble(static_cast<ext>(std::fabs(d[p])) + g);
        const double sq = toDouble(static_cast<ext>(std::fabs(d[q])) + g);
        if (sweep > 4 && std::fabs(d[p]) == sp && std::fabs(d[q]) == sq) {
          rowP[q] = 0.0;
          continue;
        }
        if (!(std::fabs(rowP[q]) > tresh)) continue;

        // The rotation that annihilates a[p][q].
        const double apq = rowP[q];
        double h = toDouble(static_cast<ext>(d[q]) - d[p]);
        double t;
        // Compared at extended precision, without rounding the sum to double.
        if (std::fabs(static_cast<ext>(h)) + g == std::fabs(static_cast<ext>(h))) {
          t = toDouble(static_cast<ext>(apq) / h);
        } else {
          const double theta = toDouble(0.5L * h / apq);
          const ext thetaX = theta;
          t = toDouble(1.0L / (std::sqrt(thetaX * thetaX + 1.0L) + std::fabs(thetaX)));
          if (theta < 0.0) t = -t;
        }
        const ext tX = t;
        const double c = toDouble(1.0L / std::sqrt(tX * tX + 1.0L));
        const double s = toDouble(tX * c);
        const double tau = toDouble(static_cast<ext>(s) / (1.0L + c));
        h = toDouble(tX * apq);
        z[p] = toDouble(static_cast<ext>(z[p]) - h);
        z[q] = toDouble(static_cast<ext>(z[q]) + h);
        d[p] = toDouble(static_cast<ext>(d[p]) - h);
        d[q] = toDouble(static_cast<ext>(d[q]) + h);
        rowP[q] = 0.0;

        const ext sX = s;
        const ext tauX = tau;
        double* const rowQ = a[q];
        for (int j = 1; j <= p - 1; ++j) RotatePair(a[j][p], a[j][q], sX, tauX);
        for (int j = p + 1; j <= q - 1; ++j) RotatePair(rowP[j], a[j][q], sX, tauX);
        for (int j = q + 1; j <= n; ++j) RotatePair(rowP[j], rowQ[j], sX, tauX);
        for (int j = 1; j <= n; ++j) RotatePair(v[j][p], v[j][q], sX, tauX);
        ++rotations;
        if (perSweep != nullptr) ++(*perSweep)[static_cast<std::size_t>(sweep)];
      }
    }

    for (int i = 1; i <= n; ++i) {
      b[i] = toDouble(static_cast<ext>(b[i]) + z[i]);
      d[i] = b[i];
      z[i] = 0.0;
    }
  }
  box.Message(" 50 iterations should never happen");
}

namespace {

// Whether `a` is diagonal with every diagonal entry positive and finite and
// every other entry exactly +0.0: the system the mode-shape stage solves.
bool IsPositiveDiagonal(const matrx2& a, int n) {
  for (int i = 1; i <= n; ++i) {
    const double* row = a[i];
    for (int j = 1; j <= n; ++j) {
      if (i == j) {
        if (!(row[j] > 0.0 && row[j] <= DBL_MAX)) return false;
      } else if (row[j] != 0.0 || std::signbit(row[j])) {
        return false;
      }
    }
  }
  return true;
}

// The elimination below, step for step, for a positive diagonal matrix,
// without visiting the zeros: the pivots come in order of decreasing diagonal
// value (of equal values the higher index first), no row is exchanged, the
// pivot row is scaled by the rounded reciprocal, and clearing the pivot
// column in another row subtracts a signed zero, which changes an entry only
// when that entry is itself zero. Gives the same bits as the full elimination
// in O(n^2) instead of O(n^3).
void SolvePositiveDiagonal(matrx2& a, int n, std::span<double> b) {
  std::array<int, kMaxOrder + 1> order{};
  for (int i = 1; i <= n; ++i) order[i] = i;
  std::stable_sort(order.begin() + 1, order.begin() + n + 1,
                   [&a](int x, int y) { return a[x][x] > a[y][y] || (a[x][x] == a[y][y] && x > y); });
  for (int i = 1; i <= n; ++i) {
    const int icol = order[i];
    const double pivinv = toDouble(1.0L / a[icol][icol]);
    a[icol][icol] = pivinv;  // 1 x pivinv
    b[icol] = toDouble(static_cast<ext>(b[icol]) * pivinv);
    for (int ll = 1; ll <= n; ++ll) {
      if (ll != icol && b[ll] == 0.0) b[ll] = toDouble(b[ll] - static_cast<ext>(b[icol]) * 0.0);
    }
  }
}

}  // namespace

void GaussJordan(matrx2& a, int n, std::span<double> b, IMessageBox& box) {
  assert(n >= 1 && n <= kMaxOrder);
  assert(b.size() > static_cast<std::size_t>(n));
  assert(a.rows() > static_cast<std::size_t>(n));
  if (IsPositiveDiagonal(a, n)) {
    SolvePositiveDiagonal(a, n, b);
    return;
  }
  GaussJordanElimination(a, n, b, box);
}

void GaussJordanElimination(matrx2& a, int n, std::span<double> b, IMessageBox& box) {
  std::array<int, kMaxOrder + 1> pivotCount{};
  std::array<int, kMaxOrder + 1> pivotRow{};
  std::array<int, kMaxOrder + 1> pivotColumn{};

  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    int irow = 0;
    int icol = 0;
    for (int j = 1; j <= n; ++j) {
      if (pivotCount[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        // Greater-or-equal: the last candidate of largest magnitude wins.
        if (pivotCount[k] == 0 && std::fabs(a[j][k]) >= big) {
          big = std::fabs(a[j][k]);
          irow = j;
          icol = k;
        }
      }
    }
    ++pivotCount[icol];
    if (irow != icol) {
      for (int l = 1; l <= n; ++l) std::swap(a[irow][l], a[icol][l]);
      std::swap(b[irow], b[icol]);
    }
    pivotRow[i] = irow;
    pivotColumn[i] = icol;
    if (a[icol][icol] == 0.0) box.Message("Singular matrix.");
    const double pivinv = toDouble(1.0L / a[icol][icol]);
    a[icol][icol] = 1.0;
    for (int l = 1; l <= n; ++l) a[icol][l] = toDouble(static_cast<ext>(a[icol][l]) * pivinv);
    b[icol] = toDouble(static_cast<ext>(b[icol]) * pivinv);
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == icol) continue;
      const double dum = a[ll][icol];
      a[ll][icol] = 0.0;
      for (int l = 1; l <= n; ++l) a[ll][l] = toDouble(a[ll][l] - static_cast<ext>(a[icol][l]) * dum);
      b[ll] = toDouble(b[ll] - static_cast<ext>(b[icol]) * dum);
    }
  }
  for (int l = n; l >= 1; --l) {
    if (pivotRow[l] != pivotColumn[l]) {
      for (int k = 1; k <= n; ++k) std::swap(a[k][pivotRow[l]], a[k][pivotColumn[l]]);
    }
  }
}

}  // namespace kelvora

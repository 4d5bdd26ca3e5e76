#include "analysis/frequency.h"

#include <cmath>
#include <utility>

#include "platform/extended.h"
#include "platform/number_text.h"

namespace kelvora {

void ReadStoryData(ModalData& data, int n, const CellText& cell, std::string_view decimalSep) {
  for (int r = 1; r <= n; ++r) {
    // The stiffness of a row is read, and stored, before its mass.
    data.stiff[r] = TextToDouble(cell(2, r), decimalSep);
    data.mass[r] = TextToDouble(cell(1, r), decimalSep);
  }
}

namespace {

// -k / (sqrt(m_lower) * sqrt(m_upper)): the lower story's root first.
double Coupling(double k, double massLower, double massUpper) {
  return toDouble(-static_cast<ext>(k) /
                  (std::sqrt(static_cast<ext>(massLower)) * std::sqrt(static_cast<ext>(massUpper))));
}

}  // namespace

void AssembleSystemMatrix(ModalData& data, int n) {
  matrx2& a = data.sysMatrix;
  const auto& k = data.stiff;
  const auto& m = data.mass;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) a[i][j] = 0.0;
  }
  for (int i = 2; i <= n - 1; ++i) {
    a[i][i] = toDouble((static_cast<ext>(k[i]) + k[i + 1]) / m[i]);
    a[i][i - 1] = Coupling(k[i], m[i - 1], m[i]);
    a[i][i + 1] = Coupling(k[i + 1], m[i], m[i + 1]);
  }
  // One story is the top story alone: k/m, the top story's own term.
  if (n >= 2) {
    a[1][1] = toDouble((static_cast<ext>(k[1]) + k[2]) / m[1]);
    a[1][2] = Coupling(k[2], m[1], m[2]);
  }
  a[n][n] = toDouble(static_cast<ext>(k[n]) / m[n]);
  if (n >= 2) a[n][n - 1] = Coupling(k[n], m[n - 1], m[n]);
}

void ComputePeriods(ModalData& data, int n) {
  for (int i = 1; i <= n; ++i) {
    data.periods[i] = toDouble(kTwoPi / std::sqrt(static_cast<ext>(data.eigenValues[i])));
  }
  for (int i = 1; i <= n; ++i) data.modeOrder[i] = i;
}

void SortModes(ModalData& data, int n) {
  for (int pass = 1; pass <= n; ++pass) {
    for (int p = 1; p <= n - pass; ++p) {
      if (!(data.periods[p] >= data.periods[p + 1])) {
        std::swap(data.periods[p], data.periods[p + 1]);
        std::swap(data.modeOrder[p], data.modeOrder[p + 1]);
      }
    }
  }
}

}  // namespace kelvora

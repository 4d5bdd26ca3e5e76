#include "analysis/mode_shapes.h"

#include <cmath>

#include "kernel/Unit2.h"
#include "platform/extended.h"

namespace kelvora {

void ComputeModeShapes(ModalData& data, int n, matrx2& work, ShapeVector& b, IMessageBox& box) {
  for (int j = 1; j <= n; ++j) {
    for (int r = 0; r <= n; ++r) {
      for (int c = 0; c <= n; ++c) work[r][c] = 0.0;
    }
    for (int i = 1; i <= n; ++i) work[i][i] = toDouble(std::sqrt(static_cast<ext>(data.mass[i])));
    for (int i = 1; i <= n; ++i) b[i] = data.eigenVectors[i][j];
    GaussJordan(work, n, b, box);
    for (int i = 1; i <= n; ++i) data.modeRaw[j][i] = b[i];
  }
}

void NormaliseModeShapes(ModalData& data, int n) {
  for (int q = 1; q <= n; ++q) {
    const double* raw = data.modeRaw[q];
    double scale = 0.0;
    for (int p = 1; p <= n; ++p) {
      if (raw[p] > scale) scale = raw[p];
    }
    double sign = 1.0;
    if (scale == 0.0) {
      sign = -1.0;
      for (int p = 1; p <= n; ++p) {
        if (-raw[p] > scale) scale = -raw[p];
      }
    }
    double* shape = data.modeShape[q];
    for (int p = 1; p <= n; ++p) shape[p] = toDouble(static_cast<ext>(sign * raw[p]) / scale);
  }
}

}  // namespace kelvora

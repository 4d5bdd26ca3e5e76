#pragma once
// From the solver's eigenvectors to physical mode shapes, normalised to a
// largest positive component of 1. The shapes stay in eigenpair order.
#include <array>

#include "analysis/modal_data.h"
#include "kernel/message_box.h"

namespace kelvora {

// Right-hand side of the elimination: one entry per story, index 0 unused.
using ShapeVector = std::array<double, kMaxStories + 1>;

// For each eigenpair j: solves diag(sqrt m_1..sqrt m_n) x = column j of
// eigenVectors with GaussJordan on the work matrix W (already (n+1) x (n+1))
// and stores x as row j of modeRaw. The square roots are taken again for
// every eigenpair, since the elimination overwrites W.
void ComputeModeShapes(ModalData& data, int n, matrx2& work, ShapeVector& b, IMessageBox& box);

// Row q of modeShape = row q of modeRaw divided by its largest positive
// component, so that component becomes exactly 1.0 and negative components
// keep their sign. A row with no positive component (an eigenvector that the
// solver delivered with its sign turned over) is negated first, component by
// component, and then normalised the same way; only an all-zero row, which no
// eigenvector is, still faults.
void NormaliseModeShapes(ModalData& data, int n);

}  // namespace kelvora

#pragma once
// From the texts of the story table to the sorted natural periods. There are
// no checks of the program's own on masses, stiffnesses or eigenvalues: the
// floating-point faults are what stop bad data, in the order of evaluation
// given below.
#include <string_view>

#include "analysis/modal_data.h"

namespace kelvora {

// For r = 1..n: stiff[r] from cell (2, r), then mass[r] from cell (1, r). The
// first text that is not a number stops it with "'<text>' is not a valid
// floating point value"; what was stored before stays.
void ReadStoryData(ModalData& data, int n, const CellText& cell, std::string_view decimalSep);

// The mass-normalised stiffness matrix M^-1/2 K M^-1/2 into sysMatrix (already
// sized): zeroes 1..n x 1..n, then the interior rows 2..n-1, row 1, row n,
// each row's entries in the order diagonal, left, right. Both entries that
// couple two stories are computed from the same operands in the same order, so
// the matrix is exactly symmetric. One story (n = 1) is row n's diagonal
// alone, k/m.
void AssembleSystemMatrix(ModalData& data, int n);

// periods[i] = 2 pi / sqrt(eigenValues[i]) and modeOrder[i] = i. A negative
// eigenvalue is an invalid operation, a zero one a division by zero.
void ComputePeriods(ModalData& data, int n);

// Bubble sort of periods into descending order, carrying modeOrder along; n
// passes, no early exit. Equal periods are never exchanged.
void SortModes(ModalData& data, int n);

}  // namespace kelvora

#pragma once
// The numerical kernel: two general routines that know nothing of buildings.
// Indices are 1-based; index 0 of every vector and row 0 and column 0 of every
// matrix are never read or written. Both follow the arithmetic rule of
// extended.h and leave by a FloatingPointError on a fault, with everything they
// wrote up to the faulting store kept.
#include <array>
#include <span>

#include "kernel/matrx2.h"
#include "kernel/message_box.h"

namespace kelvora {

// Largest order either routine serves (the story count's upper bound).
inline constexpr int kMaxOrder = 100;

// All eigenvalues and eigenvectors of the symmetric matrix `a` of order n
// (1..kMaxOrder) by the cyclic Jacobi method with a threshold in sweeps 1-3 and
// the negligibility rule from sweep 5. Reads the diagonal and the strictly
// upper triangle only and overwrites the latter; the diagonal and the lower
// triangle stay bit for bit. Eigenvalue k goes to d[k], unsorted, its
// normalised eigenvector to column k of `v` (allocated by the caller, at least
// (n+1) x (n+1)). `rotations` counts the rotations of all sweeps; elements
// zeroed by the negligibility rule are not counted. Without convergence after
// 50 sweeps it shows " 50 iterations should never happen" and returns the
// state after the 50th sweep.
// When `perSweep` is given, its entry s receives the rotations of sweep s.
using SweepRotations = std::array<int, 51>;
void JacobiEigen(matrx2& a, int n, std::span<double> d, matrx2& v, int& rotations, IMessageBox& box,
                 SweepRotations* perSweep = nullptr);

// Solves a x = b of order n (1..kMaxOrder) by Gauss-Jordan elimination with
// full pivoting and replaces `a` by its inverse; the solution is left in
// b[1..n]. Of equal candidates the last in row-major order is the pivot. The
// pivot row is scaled by the rounded reciprocal of the pivot. A zero pivot
// shows "Singular matrix." and then faults with the division by zero.
//
// A diagonal matrix with a positive diagonal (the mode-shape stage's system)
// is solved without visiting its zeros, with the same bits as the full
// elimination; every other matrix goes through GaussJordanElimination.
void GaussJordan(matrx2& a, int n, std::span<double> b, IMessageBox& box);

// The full elimination, whatever the matrix.
void GaussJordanElimination(matrx2& a, int n, std::span<double> b, IMessageBox& box);

}  // namespace kelvora

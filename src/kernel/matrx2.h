#pragma once
// The shared dynamic two-dimensional array of double. Every matrix of the
// program has n+1 rows of n+1 entries used with indices 1..n; row 0 and column
// 0 carry no data and hold 0.0. Rows are stored one after another, so a[i][j]
// is a plain array access; routines take a matrx2 by reference and work in
// the caller's storage.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kelvora {

class matrx2 {
 public:
  matrx2() = default;
  matrx2(std::size_t rows, std::size_t cols) : rows_(rows), cols_(cols), data_(rows * cols, 0.0) {}

  std::size_t rows() const { return rows_; }
  std::size_t cols() const { return cols_; }
  bool empty() const { return rows_ == 0; }

  double* operator[](std::size_t row) { return data_.data() + row * cols_; }
  const double* operator[](std::size_t row) const { return data_.data() + row * cols_; }

  // Keeps every element whose row and column both lie within the new size,
  // sets every new element to 0.0 and drops what falls outside. A matrix of
  // the same size keeps all its contents.
  void resize(std::size_t rows, std::size_t cols) {
    if (rows == rows_ && cols == cols_) return;
    std::vector<double> data(rows * cols, 0.0);
    const std::size_t keepRows = std::min(rows, rows_);
    const std::size_t keepCols = std::min(cols, cols_);
    for (std::size_t r = 0; r < keepRows; ++r) {
      std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(r * cols_), keepCols,
                  data.begin() + static_cast<std::ptrdiff_t>(r * cols));
    }
    data_.swap(data);
    rows_ = rows;
    cols_ = cols;
  }

 private:
  std::size_t rows_ = 0;
  std::size_t cols_ = 0;
  std::vector<double> data_;
};

}  // namespace kelvora

#pragma once
// The modal analysis as the Calculate command runs it, from the cell texts of
// the story table to normalised mode shapes, in one place for the window and
// the batch tool. The window's own steps (refilling the mode list, showing the
// rotation count) happen at the two hooks, at the points of the sequence
// where the window expects them.
#include <string_view>

#include "analysis/modal_data.h"
#include "kernel/message_box.h"

namespace kelvora {

class CalculationSteps {
 public:
  virtual ~CalculationSteps() = default;
  // After the system matrix has been assembled, before the solver runs.
  virtual void Assembled(int /*n*/) {}
  // As soon as the solver has returned, before the periods are computed.
  virtual void Solved(int /*rotations*/) {}
};

// Runs ReadStoryData, ResizeResultStore (with the work matrix of the shape
// stage), AssembleSystemMatrix, JacobiEigen, ComputePeriods, SortModes,
// ComputeModeShapes and NormaliseModeShapes for n stories, in this order.
// Returns the rotation count. An error leaves the store as far as the steps
// had come; the work matrix is released on every way out.
int RunCalculation(ModalData& data, int n, const CellText& cell, std::string_view decimalSep, IMessageBox& box,
                   CalculationSteps& steps);
int RunCalculation(ModalData& data, int n, const CellText& cell, std::string_view decimalSep, IMessageBox& box);

}  // namespace kelvora

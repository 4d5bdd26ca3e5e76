#include "analysis/calculation.h"

#include "analysis/frequency.h"
#include "analysis/mode_shapes.h"
#include "kernel/Unit2.h"

namespace kelvora {

int RunCalculation(ModalData& data, int n, const CellText& cell, std::string_view decimalSep, IMessageBox& box,
                   CalculationSteps& steps) {
  ReadStoryData(data, n, cell, decimalSep);
  matrx2 work;
  ResizeResultStore(data, n, &work);
  AssembleSystemMatrix(data, n);
  steps.Assembled(n);
  int rotations = 0;
  JacobiEigen(data.sysMatrix, n, data.eigenValues, data.eigenVectors, rotations, box);
  steps.Solved(rotations);
  ComputePeriods(data, n);
  SortModes(data, n);
  ShapeVector b{};
  ComputeModeShapes(data, n, work, b, box);
  NormaliseModeShapes(data, n);
  return rotations;
}

int RunCalculation(ModalData& data, int n, const CellText& cell, std::string_view decimalSep, IMessageBox& box) {
  CalculationSteps none;
  return RunCalculation(data, n, cell, decimalSep, box, none);
}

}  // namespace kelvora

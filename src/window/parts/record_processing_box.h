#pragma once
// The processing of a ground-motion record (response/record_processing.h) as
// the windows that run a record offer it: the baseline correction (none, or
// the polynomial of order 0 to 3) and the band-pass filter (off, or on
// between a low and a high corner in Hz). One row of captioned boxes, the
// same in the time-history, nonlinear and IDA windows.
#include <QWidget>
#include <vector>

#include "response/record_processing.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace kelvora {

class RecordProcessingBox : public QWidget {
  Q_OBJECT

 public:
  explicit RecordProcessingBox(QWidget* parent);

  // What the boxes say: no processing at first. The corners are given as
  // the boxes show them, whatever they are: a refusal is the engine's.
  RecordProcessing processing() const;
  // The boxes in the order Tab visits them.
  std::vector<QWidget*> tabOrder() const;

 signals:
  // The processing changed, by the user or a program.
  void changed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  QLabel* BaselineCaption;
  QComboBox* BaselineBox;
  QCheckBox* FilterBox;
  QDoubleSpinBox* LowBox;
  QLabel* ToCaption;
  QDoubleSpinBox* HighBox;
};

}  // namespace kelvora

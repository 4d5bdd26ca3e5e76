#pragma once
// The record of the analysis windows that run a ground motion: a 载入记录…
// button, the 最近的记录 menu of the records loaded in any window (the
// store of record_store.h), a line naming the record loaded (file, format,
// points, step, duration), and under it the record's processing
// (RecordProcessingBox) beside the PGA, PGV and PGD of the record as the run
// takes it: processed, multiplied by the window's scale, in the lengths of
// the window's g. Loading asks for the file, asks for the format when the
// file does not tell it and for the time step of a one-column record, and
// replaces the record only when the new one is read whole.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "response/ground_motion.h"
#include "response/record_processing.h"
#include "response/record_spectrum.h"
#include "window/parts/dialogs.h"
#include "window/parts/record_store.h"

class QLabel;
class QPushButton;

namespace kelvora {

class HandlerGuard;
class RecordProcessingBox;

class RecordLoader : public QWidget {
  Q_OBJECT

 public:
  // `dialogs` and `guard` are the window's and outlive the loader: the
  // loader's dialogs open under the guard's Modal scope.
  RecordLoader(Dialogs& dialogs, HandlerGuard& guard, QWidget* parent);

  // The record as read (unscaled, unprocessed); none before a record.
  const std::shared_ptr<const GroundMotion>& record() const { return record_; }
  // The record processed as the boxes say (the record itself without
  // processing); none without a record or when the processing is refused.
  const std::shared_ptr<const GroundMotion>& processed() const { return processed_; }
  // processed(), throwing the processing's refusal (kelvora::Error) when
  // there is one.
  std::shared_ptr<const GroundMotion> Processed() const;
  // The processing's refusal in the engine's words; empty when there is none.
  const std::string& processingFailure() const { return processingFailure_; }
  RecordProcessing processing() const;
  // The loaded record's file name; empty before a record.
  const QString& recordName() const { return recordName_; }
  // The scale and g of the window's run, for the PGA, PGV and PGD shown.
  void SetRunOptions(double scale, double gravity);

  QPushButton* button() const { return LoadButton; }
  // The loader's controls in the order Tab visits them.
  std::vector<QWidget*> tabOrder() const;

 signals:
  // A record loaded (载入记录…) or chosen from the store has replaced the one
  // loaded.
  void recordChosen();
  // The processing changed: processed() has followed it.
  void processingChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();
  // Asks for a record and reads it (ReadRecordFile). True when a record has
  // replaced the one loaded; false when the user gave up.
  bool Load();
  void UpdateRecordLabel();
  void UseRecord(const LoadedRecord& loaded);
  // Processes the record anew and shows its measures.
  void Reprocess();
  void UpdateMeasures();

  Dialogs& dialogs_;
  HandlerGuard& guard_;
  FileDialogSettings recordDialog_;
  double lastTimeStep_ = 0.01;
  std::shared_ptr<const GroundMotion> record_;
  QString recordName_;
  RecordFormat recordFormat_ = RecordFormat::Peer;
  std::shared_ptr<const GroundMotion> processed_;
  // The processing's refusal, in the engine's words.
  std::string processingFailure_;
  // The measures of processed_ at a scale of 1 and g = 1.
  std::optional<GroundMotionMeasures> measures_;
  double scale_ = 1.0;
  double gravity_ = 9.80665;

  QPushButton* LoadButton;
  RecentRecordButton* RecentButton;
  QLabel* RecordLabel;
  RecordProcessingBox* Processing;
  QLabel* MeasuresLabel;
};

// The record in the file at `path`, read as 载入记录… reads it, for a window
// that keeps records of its own: it asks for the format when the file does
// not tell it and for the time step of a one-column record, offering
// `lastTimeStep`, the step of the last such record read whole. A record read
// whole goes into the store of loaded records. Nothing when the user gave up;
// throws Error for a file that cannot be read or is no record. Call it inside
// the window's handler guard.
std::optional<LoadedRecord> ReadRecordFile(Dialogs& dialogs, HandlerGuard& guard, const std::string& path,
                                           double& lastTimeStep);

// A measure of a record as the windows show it: three significant digits,
// trailing zeros kept ("0.280"), in exponent notation below a thousandth and
// from a million on ("1.23e+06").
QString SignificantText(double value);

// `record` with every acceleration multiplied by `scale` (the record itself
// when the scale is 1).
std::shared_ptr<const GroundMotion> ScaledRecord(const std::shared_ptr<const GroundMotion>& record, double scale);

}  // namespace kelvora

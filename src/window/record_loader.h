#pragma once
// The record of the analysis windows that run a ground motion: a 载入记录…
// button and a line naming the record loaded (file, format, points, step,
// duration). Loading asks for the file, asks for the format when the file
// does not tell it and for the time step of a one-column record, and
// replaces the record only when the new one is read whole.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "response/ground_motion.h"
#include "window/dialogs.h"

class QLabel;
class QPushButton;

namespace kelvora {

class HandlerGuard;

class RecordLoader : public QWidget {
  Q_OBJECT

 public:
  // `dialogs` and `guard` are the window's and outlive the loader: the
  // loader's dialogs open under the guard's Modal scope.
  RecordLoader(Dialogs& dialogs, HandlerGuard& guard, QWidget* parent);

  // Asks for a record and reads it. True when a record has replaced the one
  // loaded; false when the user gave up. Throws Error for a file that cannot
  // be read or is no record. Call it inside the window's handler guard.
  bool Load();

  const std::shared_ptr<const GroundMotion>& record() const { return record_; }
  QPushButton* button() const { return LoadButton; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();
  void UpdateRecordLabel();

  Dialogs& dialogs_;
  HandlerGuard& guard_;
  FileDialogSettings recordDialog_;
  double lastTimeStep_ = 0.01;
  std::shared_ptr<const GroundMotion> record_;
  QString recordName_;
  RecordFormat recordFormat_ = RecordFormat::Peer;

  QPushButton* LoadButton;
  QLabel* RecordLabel;
};

// A record read by AskForRecord, with its file's name and format.
struct LoadedRecord {
  std::shared_ptr<const GroundMotion> record;
  QString name;
  RecordFormat format = RecordFormat::Peer;
};

// What RecordLoader::Load asks and reads, for a window that keeps records of
// its own: `dialog` remembers the file chosen, `lastTimeStep` the step of the
// last one-column record read. Nothing when the user gave up; throws Error as
// Load does. Call it inside the window's handler guard.
std::optional<LoadedRecord> AskForRecord(Dialogs& dialogs, HandlerGuard& guard, FileDialogSettings& dialog,
                                         double& lastTimeStep);

// `record` with every acceleration multiplied by `scale` (the record itself
// when the scale is 1).
std::shared_ptr<const GroundMotion> ScaledRecord(const std::shared_ptr<const GroundMotion>& record, double scale);

}  // namespace kelvora

#include "window/record_loader.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <optional>
#include <utility>

#include "files/file_io.h"
#include "window/handler_guard.h"

namespace kelvora {

namespace {

QString FormatName(RecordFormat format) {
  switch (format) {
    case RecordFormat::Peer:
      return RecordLoader::tr("PEER");
    case RecordFormat::OneColumn:
      return RecordLoader::tr("单列");
    case RecordFormat::TwoColumns:
      return RecordLoader::tr("双列");
  }
  return {};
}

}  // namespace

RecordLoader::RecordLoader(Dialogs& dialogs, HandlerGuard& guard, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      guard_(guard),
      // The filter is translated when the dialog opens, as every file
      // dialog's.
      recordDialog_{"RecordDialog", "地震记录 (*.AT2 *.at2 *.txt *.dat *.csv *.acc);;所有文件 (*)", "", {}} {
  LoadButton = new QPushButton(this);
  LoadButton->setObjectName(QStringLiteral("LoadButton"));
  LoadButton->setToolTip(tr("Load a ground-motion record: PEER .AT2, one column, or two columns (time, acceleration)"));
  RecordLabel = new QLabel(this);
  RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
  // Cut at the window's edge rather than widening the window.
  RecordLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  RecordLabel->setTextFormat(Qt::PlainText);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(LoadButton);
  row->addWidget(RecordLabel, 1);
  Retranslate();
}

void RecordLoader::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void RecordLoader::Retranslate() {
  LoadButton->setText(tr("载入记录…"));
  UpdateRecordLabel();
}

void RecordLoader::UpdateRecordLabel() {
  if (!record_) {
    RecordLabel->setText(tr("未载入记录"));
    RecordLabel->setToolTip(tr("No record loaded"));
    return;
  }
  RecordLabel->setText(tr("%1 · %2 · %3 点 · dt = %4 s · %5 s")
                           .arg(recordName_, FormatName(recordFormat_))
                           .arg(record_->steps())
                           .arg(record_->dt, 0, 'g', 6)
                           .arg(record_->duration(), 0, 'g', 6));
  RecordLabel->setToolTip(QString::fromStdString(record_->title));
}

std::optional<LoadedRecord> AskForRecord(Dialogs& dialogs, HandlerGuard& guard, FileDialogSettings& dialog,
                                         double& lastTimeStep) {
  std::optional<std::string> path;
  {
    const auto modal = guard.Modal();
    path = dialogs.OpenFile(dialog);
  }
  if (!path) return std::nullopt;
  dialog.fileName = *path;
  const std::string content = ReadWholeFile(*path);
  const QString name = QFileInfo(QString::fromStdString(*path)).fileName();
  RecordOptions options;
  options.format = DetectRecordFormat(name.toStdString(), content);
  // An empty file is refused by the reader; there is no format to ask.
  const bool blank = content.find_first_not_of(" \t\r\n\v\f\xEF\xBB\xBF") == std::string::npos;
  if (!options.format && !blank) {
    std::optional<int> chosen;
    {
      const auto modal = guard.Modal();
      chosen = dialogs.AskChoice(
          RecordLoader::tr("记录格式").toStdString(),
          RecordLoader::tr("无法从“%1”判断记录格式，请选择：").arg(name).toStdString(),
          {RecordLoader::tr("PEER (.AT2)").toStdString(), RecordLoader::tr("单列：每行一个加速度").toStdString(),
           RecordLoader::tr("双列：时间与加速度").toStdString()});
    }
    if (!chosen) return std::nullopt;
    constexpr std::array<RecordFormat, 3> kFormats = {RecordFormat::Peer, RecordFormat::OneColumn,
                                                      RecordFormat::TwoColumns};
    options.format = kFormats.at(static_cast<std::size_t>(*chosen));
  }
  if (options.format == RecordFormat::OneColumn) {
    std::optional<double> dt;
    {
      const auto modal = guard.Modal();
      dt = dialogs.AskNumber(
          RecordLoader::tr("时间步长").toStdString(),
          RecordLoader::tr("“%1”每行一个加速度，文件中没有时间步长。\n时间步长 dt (s)：").arg(name).toStdString(),
          lastTimeStep, 1e-6, 100.0, 6);
    }
    if (!dt) return std::nullopt;
    options.dt = *dt;
  }
  auto record = std::make_shared<const GroundMotion>(ParseRecord(content, name.toStdString(), options));
  // Only a record read whole changes the step offered next time.
  if (options.format == RecordFormat::OneColumn) lastTimeStep = options.dt;
  return LoadedRecord{std::move(record), name, options.format.value_or(RecordFormat::Peer)};
}

bool RecordLoader::Load() {
  std::optional<LoadedRecord> loaded = AskForRecord(dialogs_, guard_, recordDialog_, lastTimeStep_);
  if (!loaded) return false;
  record_ = std::move(loaded->record);
  recordName_ = loaded->name;
  recordFormat_ = loaded->format;
  UpdateRecordLabel();
  return true;
}

std::shared_ptr<const GroundMotion> ScaledRecord(const std::shared_ptr<const GroundMotion>& record, double scale) {
  if (scale == 1.0) return record;
  auto scaled = std::make_shared<GroundMotion>(*record);
  for (double& a : scaled->acceleration) a *= scale;
  return scaled;
}

}  // namespace kelvora

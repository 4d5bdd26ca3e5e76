#include "window/record_loader.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <optional>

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

bool RecordLoader::Load() {
  std::optional<std::string> path;
  {
    const auto modal = guard_.Modal();
    path = dialogs_.OpenFile(recordDialog_);
  }
  if (!path) return false;
  recordDialog_.fileName = *path;
  const std::string content = ReadWholeFile(*path);
  const QString name = QFileInfo(QString::fromStdString(*path)).fileName();
  RecordOptions options;
  options.format = DetectRecordFormat(name.toStdString(), content);
  // An empty file is refused by the reader; there is no format to ask.
  const bool blank = content.find_first_not_of(" \t\r\n\v\f\xEF\xBB\xBF") == std::string::npos;
  if (!options.format && !blank) {
    std::optional<int> chosen;
    {
      const auto modal = guard_.Modal();
      chosen = dialogs_.AskChoice(tr("记录格式").toStdString(),
                                  tr("无法从“%1”判断记录格式，请选择：").arg(name).toStdString(),
                                  {tr("PEER (.AT2)").toStdString(), tr("单列：每行一个加速度").toStdString(),
                                   tr("双列：时间与加速度").toStdString()});
    }
    if (!chosen) return false;
    constexpr std::array<RecordFormat, 3> kFormats = {RecordFormat::Peer, RecordFormat::OneColumn,
                                                      RecordFormat::TwoColumns};
    options.format = kFormats.at(static_cast<std::size_t>(*chosen));
  }
  if (options.format == RecordFormat::OneColumn) {
    std::optional<double> dt;
    {
      const auto modal = guard_.Modal();
      dt = dialogs_.AskNumber(tr("时间步长").toStdString(),
                              tr("“%1”每行一个加速度，文件中没有时间步长。\n时间步长 dt (s)：").arg(name).toStdString(),
                              lastTimeStep_, 1e-6, 100.0, 6);
    }
    if (!dt) return false;
    options.dt = *dt;
  }
  auto record = std::make_shared<const GroundMotion>(ParseRecord(content, name.toStdString(), options));
  // Only a record read whole replaces the one loaded.
  if (options.format == RecordFormat::OneColumn) lastTimeStep_ = options.dt;
  record_ = std::move(record);
  recordName_ = name;
  recordFormat_ = options.format.value_or(RecordFormat::Peer);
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

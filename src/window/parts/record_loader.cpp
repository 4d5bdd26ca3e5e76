#include "window/parts/record_loader.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "files/file_io.h"
#include "platform/errors.h"
#include "window/parts/handler_guard.h"
#include "window/parts/record_processing_box.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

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

QString SignificantText(double value) {
  constexpr int kDigits = 3;
  if (value == 0.0 || !std::isfinite(value)) return QString::number(value);
  const int decimals = kDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // Below a thousandth the zeros after the point would outnumber the digits;
  // from a million on, the zeros before it would (a record scaled far
  // beyond any earthquake would print hundreds of them).
  if (decimals > 5 || decimals < -3) return WithLocaleSeparator(QString::number(value, 'e', kDigits - 1));
  return WithLocaleSeparator(QString::number(value, 'f', std::max(decimals, 0)));
}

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
  RecentButton = new RecentRecordButton(this, "RecentRecordButton");
  RecordLabel = new QLabel(this);
  RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
  // Wrapped at the window's edge rather than widening the window or cut.
  RecordLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  RecordLabel->setTextFormat(Qt::PlainText);
  RecordLabel->setWordWrap(true);
  Processing = new RecordProcessingBox(this);
  MeasuresLabel = new QLabel(this);
  MeasuresLabel->setObjectName(QStringLiteral("RecordMeasures"));
  MeasuresLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  MeasuresLabel->setTextFormat(Qt::PlainText);
  MeasuresLabel->setWordWrap(true);
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(LoadButton);
  row->addWidget(RecentButton);
  row->addWidget(RecordLabel, 1);
  auto* processingRow = new QHBoxLayout;
  processingRow->addWidget(Processing);
  processingRow->addSpacing(12);
  processingRow->addWidget(MeasuresLabel, 1);
  lines->addLayout(row);
  lines->addLayout(processingRow);
  setTabOrder(LoadButton, RecentButton);
  QWidget* previous = RecentButton;
  for (QWidget* box : Processing->tabOrder()) {
    setTabOrder(previous, box);
    previous = box;
  }

  connect(LoadButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      if (Load()) emit recordChosen();
    });
  });
  connect(RecentButton, &RecentRecordButton::chosen, this, [this](const LoadedRecord& loaded) {
    guard_.Run([this, &loaded] {
      UseRecord(loaded);
      emit recordChosen();
    });
  });
  connect(Processing, &RecordProcessingBox::changed, this, [this] {
    guard_.Run([this] {
      Reprocess();
      emit processingChanged();
    });
  });
  connect(&Units(), &UnitSetting::changed, this, [this] { UpdateMeasures(); });
  Retranslate();
}

std::vector<QWidget*> RecordLoader::tabOrder() const {
  std::vector<QWidget*> order = {LoadButton, RecentButton};
  const std::vector<QWidget*> boxes = Processing->tabOrder();
  order.insert(order.end(), boxes.begin(), boxes.end());
  return order;
}

RecordProcessing RecordLoader::processing() const { return Processing->processing(); }

std::shared_ptr<const GroundMotion> RecordLoader::Processed() const {
  if (!processingFailure_.empty()) throw Error(processingFailure_);
  return processed_;
}

void RecordLoader::SetRunOptions(double scale, double gravity) {
  scale_ = scale;
  gravity_ = gravity;
  UpdateMeasures();
}

void RecordLoader::UseRecord(const LoadedRecord& loaded) {
  record_ = loaded.record;
  recordName_ = loaded.name;
  recordFormat_ = loaded.format;
  UpdateRecordLabel();
  Reprocess();
}

void RecordLoader::Reprocess() {
  processed_.reset();
  processingFailure_.clear();
  measures_.reset();
  if (record_) {
    const RecordProcessing processing = Processing->processing();
    try {
      processed_ =
          processing.any() ? std::make_shared<const GroundMotion>(ProcessRecord(*record_, processing)) : record_;
      measures_ = MeasureGroundMotion(*processed_, 1.0);
    } catch (const Error& failure) {
      processed_.reset();
      processingFailure_ = failure.message();
    }
  }
  UpdateMeasures();
}

void RecordLoader::UpdateMeasures() {
  if (!processingFailure_.empty()) {
    MeasuresLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    MeasuresLabel->setText(TranslateEngineMessage(processingFailure_));
    MeasuresLabel->setToolTip(MeasuresLabel->text());
    return;
  }
  MeasuresLabel->setStyleSheet(QString());
  if (!measures_) {
    MeasuresLabel->clear();
    MeasuresLabel->setToolTip(QString());
    return;
  }
  // PGA follows the scale; PGV and PGD, integrals of the acceleration in g
  // times g, follow g as well.
  const double factor = std::fabs(scale_);
  const QString length = UnitText(LengthUnit(Units().current()));
  MeasuresLabel->setText(tr("PGA %1 g，PGV %2 %3/s，PGD %4 %3")
                             .arg(SignificantText(measures_->pga * factor),
                                  SignificantText(measures_->pgv * factor * gravity_), length,
                                  SignificantText(measures_->pgd * factor * gravity_)));
  MeasuresLabel->setToolTip(
      tr("Peak ground acceleration, velocity and displacement of the record as the analysis takes it: processed, "
         "scaled, integrated by the trapezoidal rule from rest"));
}

void RecordLoader::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void RecordLoader::Retranslate() {
  LoadButton->setText(tr("载入记录…"));
  UpdateRecordLabel();
  UpdateMeasures();
}

void RecordLoader::UpdateRecordLabel() {
  if (!record_) {
    RecordLabel->setText(tr("未载入记录"));
    RecordLabel->setToolTip(tr("No record loaded"));
    return;
  }
  RecordLabel->setText(tr("%1 · %2 · %n 点 · dt = %4 s · %5 s", nullptr, static_cast<int>(record_->steps()))
                           .arg(recordName_, FormatName(recordFormat_))
                           .arg(WithLocaleSeparator(QString::number(record_->dt, 'g', 6)))
                           .arg(WithLocaleSeparator(QString::number(record_->duration(), 'g', 6))));
  RecordLabel->setToolTip(QString::fromStdString(record_->title));
}

std::optional<LoadedRecord> ReadRecordFile(Dialogs& dialogs, HandlerGuard& guard, const std::string& path,
                                           double& lastTimeStep) {
  const std::string content = ReadWholeFile(path);
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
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
  LoadedRecord loaded{std::move(record), name, options.format.value_or(RecordFormat::Peer),
                      QString::fromStdString(path)};
  LoadedRecords().Add(loaded);
  return loaded;
}

bool RecordLoader::Load() {
  std::optional<std::string> path;
  {
    const auto modal = guard_.Modal();
    path = dialogs_.OpenFile(recordDialog_);
  }
  if (!path) return false;
  recordDialog_.fileName = *path;
  const std::optional<LoadedRecord> loaded = ReadRecordFile(dialogs_, guard_, *path, lastTimeStep_);
  if (!loaded) return false;
  UseRecord(*loaded);
  return true;
}

std::shared_ptr<const GroundMotion> ScaledRecord(const std::shared_ptr<const GroundMotion>& record, double scale) {
  if (scale == 1.0) return record;
  auto scaled = std::make_shared<GroundMotion>(*record);
  for (double& a : scaled->acceleration) a *= scale;
  return scaled;
}

}  // namespace kelvora

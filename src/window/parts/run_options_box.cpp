#include "window/parts/run_options_box.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "window/parts/bounded_spin_box.h"
#include "window/parts/handler_guard.h"
#include "window/parts/record_analysis.h"
#include "window/parts/record_loader.h"
#include "window/parts/record_option_boxes.h"

namespace kelvora {

RunOptionsBox::RunOptionsBox(RecordAnalysis& run, HandlerGuard& guard, QWidget* parent)
    : QGroupBox(parent), run_(run), guard_(guard), lines_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("OptionsBox"));
}

RecordLoader* RunOptionsBox::AddLoader(Dialogs& dialogs, std::function<double()> gravity) {
  gravity_ = std::move(gravity);
  loader_ = new RecordLoader(dialogs, guard_, this);
  lines_->addWidget(loader_);
  connect(loader_, &RecordLoader::recordChosen, this, [this] {
    run_.SetMessage({}, false);
    emit recordChosen();
    run_.Start();
  });
  connect(loader_, &RecordLoader::processingChanged, this, [this] { OptionChanged(); });
  return loader_;
}

void RunOptionsBox::AddOption(QHBoxLayout* row, QWidget* box, const QString& tip, std::function<QString()> caption,
                              std::function<QString()> name) {
  auto* label = new QLabel(caption(), this);
  captions_.push_back({label, std::move(caption), std::move(name)});
  label->setBuddy(box);
  label->setToolTip(tip);
  box->setToolTip(tip);
  row->addWidget(label);
  row->addWidget(box);
}

BoundedDoubleSpinBox* RunOptionsBox::AddScale(QHBoxLayout* row) {
  scale_ = MakeScaleBox(this, "ScaleBox");
  AddOption(row, scale_, tr("Scale factor applied to the record's accelerations"), [] { return tr("比例"); });
  connect(scale_, &QDoubleSpinBox::valueChanged, this, [this] { OptionChanged(); });
  return scale_;
}

QPushButton* RunOptionsBox::AddComputeButton(QHBoxLayout* row, const QString& tip, std::function<void()> compute) {
  compute_ = new QPushButton(tr("计算"), this);
  compute_->setObjectName(QStringLiteral("ComputeButton"));
  compute_->setToolTip(tip);
  row->addStretch(1);
  row->addWidget(compute_);
  if (!compute) compute = [this] { run_.Start(); };
  connect(compute_, &QPushButton::clicked, this, [this, compute = std::move(compute)] { guard_.Run(compute); });
  return compute_;
}

std::optional<QString> RunOptionsBox::RangeRefusal(std::vector<std::pair<const BoundedBox*, QString>> boxes) const {
  for (const auto& caption : captions_) {
    if (const auto* box = dynamic_cast<const BoundedBox*>(caption.label->buddy())) {
      boxes.emplace_back(box, caption.name ? caption.name() : caption.label->text());
    }
  }
  return kelvora::RangeRefusal(boxes);
}

void RunOptionsBox::FollowRunOptions() { loader_->SetRunOptions(scale_->value(), gravity_()); }

void RunOptionsBox::OptionChanged() {
  guard_.Run([this] {
    if (loader_ != nullptr) FollowRunOptions();
    run_.OptionChanged();
    emit optionChanged();
  });
}

void RunOptionsBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    for (const auto& caption : captions_) caption.label->setText(caption.text());
    if (compute_ != nullptr) compute_->setText(tr("计算"));
  }
  QGroupBox::changeEvent(event);
}

}  // namespace kelvora

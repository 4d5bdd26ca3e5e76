#include "window/parts/nonlinear_options_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "window/parts/bounded_spin_box.h"
#include "window/parts/damping_box.h"
#include "window/parts/record_option_boxes.h"

namespace kelvora {

NonlinearOptionsBox::NonlinearOptionsBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NonlinearOptions"));
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, 0, 0, 0);
  firstRow_ = new QHBoxLayout;
  secondRow_ = new QHBoxLayout;
  lines->addLayout(firstRow_);
  lines->addLayout(secondRow_);
  const auto addOption = [&](QHBoxLayout* row, const char* caption, QWidget* box, const QString& tip) {
    auto* label = new QLabel(this);
    captions_.emplace_back(label, caption);
    label->setBuddy(box);
    label->setToolTip(tip);
    box->setToolTip(tip);
    row->addWidget(label);
    row->addWidget(box);
  };
  DampingBox = MakeBoundedDampingBox(this, "DampingBox");
  // 0 is 自动; the most is the building's number of stories (SetStories).
  ModeIBox = new BoundedSpinBox(this, "ModeIBox", 0, 1);
  ModeJBox = new BoundedSpinBox(this, "ModeJBox", 0, 1);
  HysteresisBox = new QComboBox(this);
  HysteresisBox->setObjectName(QStringLiteral("HysteresisBox"));
  HysteresisBox->addItems({QString(), QString()});
  PDeltaBox = new QCheckBox(this);
  PDeltaBox->setObjectName(QStringLiteral("PDeltaBox"));
  SubstepsBox = new BoundedSpinBox(this, "SubstepsBox", 1, 64);
  CollapseBox = new BoundedDoubleSpinBox(this, "CollapseBox", 3, 0.001, 1.0);
  CollapseBox->setSingleStep(0.01);
  CollapseBox->setValue(0.10);
  FreeVibrationBox = new BoundedDoubleSpinBox(this, "FreeVibrationBox", 1, 0.0, 1000.0);
  FreeVibrationBox->setSuffix(QStringLiteral(" s"));
  GravityBox = new GravitySpinBox(this, "GravityBox");

  addOption(firstRow_, QT_TR_NOOP("阻尼比"), DampingBox, tr("Rayleigh damping: the ratio at the two modes below"));
  addOption(firstRow_, QT_TR_NOOP("阻尼振型 i"), ModeIBox,
            tr("The first mode at which the damping ratio is exact (auto: 1)"));
  addOption(firstRow_, QT_TR_NOOP("j"), ModeJBox,
            tr("The second mode at which the damping ratio is exact (auto: 3, or 2 for two stories)"));
  addOption(firstRow_, QT_TR_NOOP("滞回模型"), HysteresisBox,
            tr("Bilinear: kinematic hardening; Clough: reloading aims at the largest earlier excursion"));
  firstRow_->addWidget(PDeltaBox);
  PDeltaBox->setToolTip(tr("Gravity loads acting through the drifts; needs every story's height"));
  addOption(secondRow_, QT_TR_NOOP("子步"), SubstepsBox, tr("Integration steps per step of the record"));
  addOption(secondRow_, QT_TR_NOOP("倒塌位移角"), CollapseBox,
            tr("The run ends as a collapse when a story's drift ratio exceeds this (needs the heights)"));
  addOption(secondRow_, QT_TR_NOOP("自由振动"), FreeVibrationBox,
            tr("Seconds of zero ground motion appended, so that the residual drifts are read at rest"));
  addOption(secondRow_, QT_TR_NOOP("g"), GravityBox,
            tr("The record's unit g in the story data's units: 9.80665 for masses in t and stiffnesses in kN/m"));

  for (QDoubleSpinBox* box : {DampingBox, CollapseBox, FreeVibrationBox, GravityBox}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, &NonlinearOptionsBox::changed);
  }
  for (QSpinBox* box : {ModeIBox, ModeJBox, SubstepsBox}) {
    connect(box, &QSpinBox::valueChanged, this, &NonlinearOptionsBox::changed);
  }
  connect(HysteresisBox, &QComboBox::currentIndexChanged, this, &NonlinearOptionsBox::changed);
  connect(PDeltaBox, &QCheckBox::toggled, this, &NonlinearOptionsBox::changed);
  Retranslate();
}

NonlinearHistoryOptions NonlinearOptionsBox::Options(const ModalModel& model) const {
  NonlinearHistoryOptions options;
  options.damping = DampingRatio(DampingBox);
  if (ModeIBox->value() > 0 || ModeJBox->value() > 0) {
    const std::array<int, 2> automatic = DefaultDampingModes(model.stories);
    options.dampingModes = {ModeIBox->value() > 0 ? ModeIBox->value() : automatic[0],
                            ModeJBox->value() > 0 ? ModeJBox->value() : automatic[1]};
  }
  options.gravity = GravityBox->value();
  options.substeps = SubstepsBox->value();
  options.collapseDrift = CollapseBox->value();
  options.freeVibration = FreeVibrationBox->value();
  return options;
}

Hysteresis NonlinearOptionsBox::hysteresis() const {
  return HysteresisBox->currentIndex() == 1 ? Hysteresis::Clough : Hysteresis::Bilinear;
}

bool NonlinearOptionsBox::pDelta() const { return PDeltaBox->isChecked(); }

double NonlinearOptionsBox::gravity() const { return GravityBox->value(); }

void NonlinearOptionsBox::SetStories(int stories) {
  // A mode beyond the new building stays as given, to be refused when the
  // window computes.
  for (BoundedSpinBox* box : {ModeIBox, ModeJBox}) box->SetAllowedRange(0, std::max(stories, 1));
}

std::optional<QString> NonlinearOptionsBox::RangeRefusal() const {
  std::vector<std::pair<const BoundedBox*, QString>> boxes;
  for (const auto& [label, caption] : captions_) {
    if (auto* box = dynamic_cast<const BoundedBox*>(label->buddy())) {
      // "j" alone names nothing in a sentence.
      boxes.emplace_back(box, label->buddy() == ModeJBox ? tr("阻尼振型 j") : label->text());
    }
  }
  return kelvora::RangeRefusal(boxes);
}

std::vector<QWidget*> NonlinearOptionsBox::tabOrder(QWidget* firstRowEnd) const {
  return {DampingBox,  ModeIBox,    ModeJBox,    HysteresisBox,    PDeltaBox,
          firstRowEnd, SubstepsBox, CollapseBox, FreeVibrationBox, GravityBox};
}

void NonlinearOptionsBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void NonlinearOptionsBox::Retranslate() {
  for (const auto& [label, caption] : captions_) label->setText(tr(caption));
  for (BoundedSpinBox* box : {ModeIBox, ModeJBox}) {
    box->SetSpecialText(tr("自动"));
    // Room for the word as well as the numbers, beside the arrows.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(box->specialText()) + 40);
  }
  HysteresisBox->setItemText(0, tr("双线性"));
  HysteresisBox->setItemText(1, tr("Clough"));
  PDeltaBox->setText(tr("P-Δ"));
}

}  // namespace kelvora

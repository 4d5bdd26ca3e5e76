#include "window/parts/nonlinear_options_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "window/parts/bounded_spin_box.h"
#include "window/parts/damping_box.h"
#include "window/parts/record_option_boxes.h"
#include "window/parts/run_options_box.h"

namespace kelvora {

NonlinearOptionsBox::NonlinearOptionsBox(RunOptionsBox* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NonlinearOptions"));
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, 0, 0, 0);
  firstRow_ = new QHBoxLayout;
  secondRow_ = new QHBoxLayout;
  lines->addLayout(firstRow_);
  lines->addLayout(secondRow_);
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

  parent->AddOption(firstRow_, DampingBox, tr("Rayleigh damping: the ratio at the two modes below"),
                    [] { return tr("阻尼比"); });
  parent->AddOption(firstRow_, ModeIBox, tr("The first mode at which the damping ratio is exact (auto: 1)"),
                    [] { return tr("阻尼振型 i"); });
  // "j" alone names nothing in a sentence.
  parent->AddOption(
      firstRow_, ModeJBox, tr("The second mode at which the damping ratio is exact (auto: 3, or 2 for two stories)"),
      [] { return tr("j"); }, [] { return tr("阻尼振型 j"); });
  parent->AddOption(firstRow_, HysteresisBox,
                    tr("Bilinear: kinematic hardening; Clough: reloading aims at the largest earlier excursion"),
                    [] { return tr("滞回模型"); });
  firstRow_->addWidget(PDeltaBox);
  PDeltaBox->setToolTip(tr("Gravity loads acting through the drifts; needs every story's height"));
  parent->AddOption(secondRow_, SubstepsBox, tr("Integration steps per step of the record"), [] { return tr("子步"); });
  parent->AddOption(secondRow_, CollapseBox,
                    tr("The run ends as a collapse when a story's drift ratio exceeds this (needs the heights)"),
                    [] { return tr("倒塌位移角"); });
  parent->AddOption(secondRow_, FreeVibrationBox,
                    tr("Seconds of zero ground motion appended, so that the residual drifts are read at rest"),
                    [] { return tr("自由振动"); });
  parent->AddOption(
      secondRow_, GravityBox,
      tr("The record's unit g in the story data's units: 9.80665 for masses in t and stiffnesses in kN/m"),
      [] { return tr("g"); });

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

std::vector<QWidget*> NonlinearOptionsBox::tabOrder(QWidget* firstRowEnd) const {
  return {DampingBox,  ModeIBox,    ModeJBox,    HysteresisBox,    PDeltaBox,
          firstRowEnd, SubstepsBox, CollapseBox, FreeVibrationBox, GravityBox};
}

void NonlinearOptionsBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void NonlinearOptionsBox::Retranslate() {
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

#include "window/parts/record_processing_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace kelvora {

namespace {

// The corners offered at first: a band that keeps what a building responds
// to and cuts the drift below 0.1 Hz.
constexpr double kLowCorner = 0.1;
constexpr double kHighCorner = 25.0;

QDoubleSpinBox* MakeCornerBox(QWidget* parent, const char* name, double value) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0.001, 10000.0);
  box->setDecimals(3);
  box->setSingleStep(0.05);
  box->setValue(value);
  box->setSuffix(QStringLiteral(" Hz"));
  box->setEnabled(false);
  return box;
}

}  // namespace

RecordProcessingBox::RecordProcessingBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RecordProcessingBox"));
  BaselineCaption = new QLabel(this);
  BaselineBox = new QComboBox(this);
  BaselineBox->setObjectName(QStringLiteral("BaselineBox"));
  // The items are named by Retranslate: none, then orders 0 to 3.
  for (int i = 0; i < 5; ++i) BaselineBox->addItem(QString());
  BaselineCaption->setBuddy(BaselineBox);
  FilterBox = new QCheckBox(this);
  FilterBox->setObjectName(QStringLiteral("FilterBox"));
  LowBox = MakeCornerBox(this, "LowCornerBox", kLowCorner);
  ToCaption = new QLabel(this);
  HighBox = MakeCornerBox(this, "HighCornerBox", kHighCorner);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(BaselineCaption);
  row->addWidget(BaselineBox);
  row->addSpacing(12);
  row->addWidget(FilterBox);
  row->addWidget(LowBox);
  row->addWidget(ToCaption);
  row->addWidget(HighBox);

  connect(BaselineBox, &QComboBox::currentIndexChanged, this, [this] { emit changed(); });
  connect(FilterBox, &QCheckBox::toggled, this, [this](bool on) {
    LowBox->setEnabled(on);
    HighBox->setEnabled(on);
    emit changed();
  });
  for (QDoubleSpinBox* box : {LowBox, HighBox}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
      if (FilterBox->isChecked()) emit changed();
    });
  }
  Retranslate();
}

RecordProcessing RecordProcessingBox::processing() const {
  RecordProcessing p;
  if (BaselineBox->currentIndex() > 0) p.baselineOrder = BaselineBox->currentIndex() - 1;
  if (FilterBox->isChecked()) {
    p.lowHz = LowBox->value();
    p.highHz = HighBox->value();
  }
  return p;
}

std::vector<QWidget*> RecordProcessingBox::tabOrder() const { return {BaselineBox, FilterBox, LowBox, HighBox}; }

void RecordProcessingBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void RecordProcessingBox::Retranslate() {
  BaselineCaption->setText(tr("基线校正"));
  const QString tip = tr("Subtract the least-squares polynomial of this order in time from the accelerations");
  BaselineCaption->setToolTip(tip);
  BaselineBox->setToolTip(tip);
  const QString orders[] = {tr("无"), tr("0 阶（均值）"), tr("1 阶"), tr("2 阶"), tr("3 阶")};
  for (int i = 0; i < BaselineBox->count(); ++i) BaselineBox->setItemText(i, orders[i]);
  FilterBox->setText(tr("带通滤波"));
  FilterBox->setToolTip(
      tr("Band-pass the accelerations between the two corners: Butterworth filters of order 4, run forward and "
         "backward (zero phase), after the baseline correction"));
  ToCaption->setText(tr("至"));
  LowBox->setToolTip(tr("Low corner frequency: slower motion is cut"));
  HighBox->setToolTip(tr("High corner frequency: faster motion is cut; below half the record's sampling rate"));
}

}  // namespace kelvora

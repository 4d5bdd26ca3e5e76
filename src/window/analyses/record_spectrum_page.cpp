/*
 * Shows one ground-motion record's pseudo-spectral acceleration over a design spectrum, with the
 * mode periods marked on the record's curve. SetRecord, SetModePeriods and the form's changed
 * signal store or announce an input and end in Recompute, which derives the results afresh,
 * redraws the three series and calls ShowSummary. The summary and the copied table read those
 * stored results, so a change of language or units needs Retranslate alone. A refused design
 * spectrum does not stop the record's spectrum, and the design spectrum is drawn without a record
 * too.
 */
#include "window/analyses/record_spectrum_page.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <algorithm>
#include <utility>

#include "platform/errors.h"
#include "window/parts/damping_box.h"
#include "window/parts/record_loader.h"
#include "window/parts/spectrum_form.h"
#include "window/parts/xy_chart.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"
#include "window/text/tab_text.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

constexpr double kPeriodStep = 0.02;
// With the step, the count fixes the tabulated range, the chart's width and the longest mode
// period that gets a mark: 300 × 0.02 s = 6 s. Changing either constant moves all three together.
constexpr int kPeriodCount = 300;  // to 6 s

}  // namespace

// Counting starts at 1, so the list runs from 0.02 s and leaves out a period of zero; index 50
// gives 1 s. The list is in ascending order, and Recompute relies on its last entry being the
// longest.
std::vector<double> RecordSpectrumPage::Periods() {
  std::vector<double> periods;
  periods.reserve(kPeriodCount);
  // Each period from its index, so that no rounding accumulates.
  for (int i = 1; i <= kPeriodCount; ++i) periods.push_back(i * kPeriodStep);
  return periods;
}

// Members are initialised in the order of their declaration, so chart_ has to stay declared before
// recordCurve_, which is added to the chart's view.
RecordSpectrumPage::RecordSpectrumPage(Dialogs& dialogs, HandlerGuard& guard, QWidget* parent)
    : QWidget(parent),
      guard_(guard),
      form_(new SpectrumForm(dialogs, guard, this)),
      chart_(this, "RecordSpectrumChart",
             tr("The record's pseudo-spectral acceleration, scaled, at the damping option, over the design spectrum; "
                "the points mark the building's mode periods on the record's curve"),
             Qt::AlignBottom),
      recordCurve_(AddLine(chart_.view, QStringLiteral("RecordSpectrum"))) {
  setObjectName(QStringLiteral("RecordSpectrumPage"));
  chart_.AddDesignCurve("DesignSpectrum", LimitPen());
  chart_.AddModeMarks();
  chart_.ShowRange(kPeriodCount * kPeriodStep, 7, 1.0);
  chart_.view->setMinimumSize(360, 220);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("RecordSummary"));
  summary_->setWordWrap(true);
  summary_->setTextFormat(Qt::PlainText);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Room for two lines whether or not a record is loaded, so that the plot
  // keeps its size.
  summary_->setMinimumHeight(2 * summary_->fontMetrics().lineSpacing());
  summary_->setToolTip(
      tr("Peak ground acceleration, velocity and displacement (trapezoidal integration of the record as "
         "processed), Arias intensity, 5–95 % significant duration, and the spectra at the first mode's period"));
  copy_ = new QPushButton(this);
  copy_->setObjectName(QStringLiteral("CopySpectrum"));
  copy_->setToolTip(tr("Copy the period, S_pa and design Sa as tab-separated text"));

  // The form scrolls on a screen too short for it; the plot takes the rest.
  auto* formArea = new QScrollArea(this);
  formArea->setObjectName(QStringLiteral("SpectrumFormArea"));
  formArea->setFrameShape(QFrame::NoFrame);
  formArea->setWidgetResizable(true);
  formArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  formArea->setWidget(form_);
  formArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* right = new QVBoxLayout;
  right->addWidget(chart_.view, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(summary_, 1);
  bottom->addWidget(copy_, 0, Qt::AlignTop);
  right->addLayout(bottom);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(formArea);
  layout->addLayout(right, 1);
  // With the horizontal scroll bar off, a narrower area would cut the form's right edge. The
  // vertical bar's width is added so that the bar does not cover the form when it appears.
  formArea->setMinimumWidth(form_->sizeHint().width() + formArea->verticalScrollBar()->sizeHint().width());

  connect(form_, &SpectrumForm::changed, this, [this] { guard_.Run([this] { Recompute(); }); });
  connect(copy_, &QPushButton::clicked, this,
          [this] { guard_.Run([this] { QApplication::clipboard()->setText(TableText()); }); });
  // Retranslate ends in ShowSummary and touches the form, the series, the label and the button, so
  // it has to come after all of them exist.
  Retranslate();
  Recompute();
}

// The five inputs are replaced together before a single Recompute, so no spectrum is computed from
// a new record with an old scale or damping. Leaving out `failure` also drops an earlier refusal.
void RecordSpectrumPage::SetRecord(std::shared_ptr<const GroundMotion> record, double scale, double damping,
                                   double gravity, std::string failure) {
  record_ = std::move(record);
  recordFailure_ = std::move(failure);
  scale_ = scale;
  damping_ = damping;
  gravity_ = gravity;
  Recompute();
}

// The order matters: the first entry is taken as T1 for the summary. An empty list removes the
// marks and the T1 comparison.
void RecordSpectrumPage::SetModePeriods(std::vector<double> periods) {
  modePeriods_ = std::move(periods);
  Recompute();
}

// The design spectrum and the record are handled in separate try blocks, which catch the engine's
// Error; other exceptions pass to the caller.
void RecordSpectrumPage::Recompute() {
  ordinates_.clear();
  measures_.reset();
  recordT1_.reset();
  design_.reset();
  designFailure_.clear();
  const std::vector<double> periods = Periods();
  try {
    design_ = ParseSpectrum(form_->ShowSpectrumText());
  } catch (const Error& failure) {
    designFailure_ = failure.message();
  }
  QList<QPointF> recordPoints;
  QList<QPointF> modePoints;
  double highest = 0.0;
  if (record_) {
    // The record is shared and const, so a copy is scaled: with a scale of 2, a sample of 0.15
    // becomes 0.30. The measures are taken from the same copy and so include the scale.
    GroundMotion scaled = *record_;
    for (double& a : scaled.acceleration) a *= scale_;
    try {
      ordinates_ = RecordSpectrum(scaled, periods, damping_, gravity_);
      measures_ = MeasureGroundMotion(scaled, gravity_);
      for (const SpectralOrdinate& o : ordinates_) {
        recordPoints << QPointF(o.period, o.psa);
        highest = std::max(highest, o.psa);
      }
      // T1 has no upper limit here: at 7 s it gets its line in the summary although it lies past
      // the plot and gets no mark.
      if (!modePeriods_.empty()) recordT1_ = PseudoSpectralAcceleration(scaled, modePeriods_.front(), damping_);
      // On the record's curve at each mode's own period, not the nearest
      // tabulated one.
      for (double period : modePeriods_) {
        if (period <= periods.back())
          modePoints << QPointF(period, PseudoSpectralAcceleration(scaled, period, damping_));
      }
    } catch (const Error& failure) {
      // Ordinates, measures and the value at T1 are dropped together, so a failure halfway leaves
      // no partial result for the summary or the table.
      ordinates_.clear();
      measures_.reset();
      recordT1_.reset();
      designFailure_ = failure.message();
    }
  }
  if (design_) {
    // The design curve is drawn here, and its return value competes with the record's peak for the
    // top of the vertical axis.
    highest = std::max(highest, chart_.ShowDesign(*design_, periods));
  } else {
    chart_.designCurve->clear();
  }
  recordCurve_->replace(recordPoints);
  chart_.modeMarks->replace(modePoints);
  // Without a positive ordinate the axis falls back to 1.0, since a height of zero would give it
  // no extent.
  chart_.ShowRange(kPeriodCount * kPeriodStep, 7, highest > 0.0 ? highest : 1.0);
  copy_->setEnabled(!ordinates_.empty());
  ShowSummary();
}

// Works from the stored results alone. Measures come first, then the processing's refusal, then
// the request to load a record; a failure text from Recompute is added below whichever was chosen.
void RecordSpectrumPage::ShowSummary() {
  QStringList lines;
  if (measures_) {
    const QString lengthText = UnitText(LengthUnit(Units().current()));
    const GroundMotionMeasures& m = *measures_;
    lines << tr("PGA %1 g，PGV %2 %3/s，PGD %4 %3，Arias 强度 %5 %3/s，5–95 % 持时 %6 s")
                 .arg(SignificantText(m.pga), SignificantText(m.pgv), lengthText, SignificantText(m.pgd),
                      SignificantText(m.ariasIntensity), SignificantText(m.significantDuration));
    // The measures and this value are set in the same try block, so measures without it mean that
    // there are no mode periods.
    if (!recordT1_) {
      lines << tr("尚无振型周期：计算后标出。");
    } else {
      const double t1 = modePeriods_.front();
      const double record = recordT1_.value_or(0.0);
      if (design_) {
        const double sa = design_->Sa(t1);
        // The ratio is the record over the design: 0.30 g against 0.24 g gives 1.25. A design
        // value of zero shows a dash instead of a division by zero.
        lines << tr("T1 = %1 s：S_pa = %2 g，设计 Sa = %3 g，比值 %4（阻尼比 %5）")
                     .arg(ShownNumber(t1), ShownNumber(record), ShownNumber(sa),
                          sa > 0.0 ? ShownNumber(record / sa) : tr("—"), DampingPercentText(damping_));
      } else {
        lines << tr("T1 = %1 s：S_pa = %2 g（阻尼比 %3）")
                     .arg(ShownNumber(t1), ShownNumber(record), DampingPercentText(damping_));
      }
    }
  } else if (!recordFailure_.empty()) {
    lines << TranslateEngineMessage(recordFailure_);
  } else if (!record_) {
    lines << tr("请先载入地震记录。");
  }
  if (!designFailure_.empty()) lines << TranslateEngineMessage(designFailure_);
  summary_->setText(lines.join(QChar('\n')));
}

QString RecordSpectrumPage::TableText() const {
  QString text = TabLine({tr("周期 (s)"), tr("S_pa (g)"), tr("设计 Sa (g)")});
  for (const SpectralOrdinate& o : ordinates_) {
    // Without a design spectrum the third field is empty but still present, so the lines keep
    // three columns when pasted.
    text += TabLine(
        {CopiedNumber(o.period), CopiedNumber(o.psa), design_ ? CopiedNumber(design_->Sa(o.period)) : QString()});
  }
  return text;
}

void RecordSpectrumPage::Retranslate() {
  form_->Retranslate();
  NameChart(chart_.view, tr("记录反应谱 S_pa(T) 与设计反应谱 Sa(T)"), tr("周期 T (s)"), tr("加速度 (g)"));
  recordCurve_->setName(tr("记录 S_pa"));
  chart_.designCurve->setName(tr("设计 Sa"));
  chart_.modeMarks->setName(tr("振型周期"));
  copy_->setText(tr("复制谱值"));
  ShowSummary();
}

}  // namespace kelvora

#include "window/analyses/added_damping_page.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <algorithm>
#include <array>

#include "response/modal_model.h"
#include "response/nonlinear/devices.h"
#include "response/units.h"
#include "window/parts/copyable_table.h"
#include "window/parts/damping_box.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window/parts/record_analysis.h"
#include "window/parts/screen_fit.h"
#include "window/parts/spectrum_form.h"
#include "window/parts/xy_chart.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

constexpr int kColumns = 5;
// GB 50011's curve ends at 6 s (5.1.5).
constexpr double kCurveEnd = 6.0;

}  // namespace

AddedDampingPage::AddedDampingPage(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs,
                                   HandlerGuard& guard, RecordAnalysis& run)
    : data_(store),
      properties_(properties),
      guard_(guard),
      run_(run),
      Form(new SpectrumForm(dialogs, guard, nullptr)),
      curve_(nullptr, "AddedSpectrumChart", tr("The design spectrum at the total damping over the spectrum as given"),
             Qt::AlignBottom) {
  setObjectName(QStringLiteral("AddedDampingTab"));
  BuildControls();
  Retranslate();
}

AddedDampingPage::~AddedDampingPage() = default;

QString AddedDampingPage::TableText() const { return DamperTable->AllText(); }

void AddedDampingPage::BuildControls() {
  ComputeButton = new QPushButton;
  ComputeButton->setObjectName(QStringLiteral("AddedComputeButton"));
  SummaryLabel = new MessageLine(MessageLine::Kind::Plain, nullptr, 3);
  SummaryLabel->setObjectName(QStringLiteral("AddedSummaryLabel"));
  DampersBox = new QGroupBox;
  DampersBox->setObjectName(QStringLiteral("DampersBox"));
  DamperTable = new CopyableTable(QStringList(kColumns, QString()), DampersBox);
  DamperTable->setObjectName(QStringLiteral("AddedDamperTable"));
  CopyButton = new QPushButton(DampersBox);
  CopyButton->setObjectName(QStringLiteral("AddedCopyButton"));
  auto* dampersLayout = new QVBoxLayout(DampersBox);
  dampersLayout->addWidget(DamperTable, 1);
  dampersLayout->addWidget(CopyButton, 0, Qt::AlignRight);

  // The given spectrum dashed, the one at the total damping over it.
  curve_.AddDesignCurve("GivenCurve", LimitPen());
  givenCurve_ = curve_.designCurve;
  curve_.AddDesignCurve("TotalCurve", QPen(QColor(0, 0, 170), 2.0));
  curve_.AddModeMarks();
  curve_.view->setMinimumSize(280, 220);

  auto* left = new QVBoxLayout;
  left->addWidget(Form);
  auto* computeRow = new QHBoxLayout;
  computeRow->addStretch(1);
  computeRow->addWidget(ComputeButton);
  left->addLayout(computeRow);
  left->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(curve_.view, 1);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("AddedContent"));
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addLayout(top, 3);
  contentLayout->addWidget(SummaryLabel);
  contentLayout->addWidget(DampersBox, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ScrollingArea(this, QStringLiteral("AddedArea"), content), 1);

  connect(ComputeButton, &QPushButton::clicked, this, [this] { guard_.Run([this] { Compute(); }); });
  // A result shown answers the form as it stood.
  connect(Form, &SpectrumForm::changed, this, [this] {
    guard_.Run([this] {
      if (result_) run_.OptionChanged();
    });
  });
  connect(CopyButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(TableText(),
                [rows = DamperTable->rowCount()] { return tr("已复制 %n 个阻尼器到剪贴板。", nullptr, rows); });
    });
  });
  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      Retranslate();
      if (result_) ShowResult();
    });
  });
}

void AddedDampingPage::Compute() {
  result_.reset();
  given_.reset();
  DamperTable->SetRows({});
  givenCurve_->clear();
  curve_.designCurve->clear();
  curve_.modeMarks->clear();
  SummaryLabel->SetMessage(QString());
  try {
    Spectrum spectrum = ParseSpectrum(Form->ShowSpectrumText());
    const ModalModel model = MakeModalModel(data_, data_.storyCount);
    const ResponseOptions response = Form->Options(model.stories);
    properties_.CheckGiven();
    const std::vector<double> heights = properties_.Heights("The added damping");
    const Devices devices = DevicesFromProperties(properties_);
    AddedDampingOptions options;
    options.g = response.g;
    result_ = AnalyseAddedDamping(model, heights, devices, spectrum, options);
    given_ = std::move(spectrum);
  } catch (const Error& error) {
    run_.ShowRefusal(error.message());
    return;
  }
  run_.SetMessage([] { return tr("附加阻尼已计算。"); }, false);
  emit computed();
  ShowResult();
}

void AddedDampingPage::ShowResult() {
  ShowSummary();
  const AddedDampingResult& r = *result_;
  std::vector<double> drifts, energies, stiffnesses;
  for (const DamperWork& d : r.dampers) {
    drifts.push_back(d.drift);
    energies.push_back(d.energy);
    stiffnesses.push_back(d.stiffness);
  }
  const int driftDecimals = ColumnDecimals(drifts);
  const int energyDecimals = ColumnDecimals(energies);
  const int stiffnessDecimals = ColumnDecimals(stiffnesses);
  std::vector<QStringList> rows, copied;
  for (const DamperWork& d : r.dampers) {
    rows.push_back({QString::number(d.story), d.kind == DamperKind::Viscous ? tr("黏滞") : tr("屈服型"),
                    FixedNumber(d.drift, driftDecimals), FixedNumber(d.energy, energyDecimals),
                    d.kind == DamperKind::Viscous ? QStringLiteral("—") : FixedNumber(d.stiffness, stiffnessDecimals)});
    copied.push_back({QString(), QString(), CopiedNumber(d.drift), CopiedNumber(d.energy),
                      d.kind == DamperKind::Viscous ? QString("") : CopiedNumber(d.stiffness)});
  }
  DamperTable->SetRows(rows, copied);

  // Both curves over the same periods, to the end of the code's curve and
  // past the fundamental period.
  const double last = std::max(kCurveEnd, r.period * 1.1);
  std::vector<double> periods;
  for (int i = 0; i <= 600; ++i) periods.push_back(last * i / 600.0);
  for (double t : r.spectrum.BranchPeriods()) periods.push_back(t);
  std::ranges::sort(periods);
  QLineSeries* total = curve_.designCurve;
  curve_.designCurve = givenCurve_;
  const double highGiven = curve_.ShowDesign(*given_, periods);
  curve_.designCurve = total;
  const double highTotal = curve_.ShowDesign(r.spectrum, periods);
  curve_.modeMarks->replace({QPointF(r.period, r.spectrum.Sa(r.period))});
  curve_.ShowRange(last, 6, std::max(highGiven, highTotal));
  Retranslate();
}

void AddedDampingPage::ShowSummary() {
  if (!result_) return;
  const AddedDampingResult& r = *result_;
  const UnitSystem units = Units().current();
  const QString text =
      tr("附加阻尼比 ξ_a = %1%2；固有阻尼比 %3，总阻尼比 %4；迭代 %n 次；T1 = %6 s；W_s = %7。", nullptr, r.iterations)
          .arg(DampingPercentText(r.addedDamping),
               r.limited ? tr("（按 12.3.4 取上限 25 %，未限时 %1）").arg(DampingPercentText(r.unlimitedDamping))
                         : QString(),
               DampingPercentText(r.inherentDamping), DampingPercentText(r.totalDamping))
          .arg(ShownNumber(r.period), ShownQuantity(r.strainEnergy, MomentUnit(units)));
  SummaryLabel->SetMessage(text);
}

void AddedDampingPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void AddedDampingPage::Retranslate() {
  Form->Retranslate();
  const UnitSystem units = Units().current();
  ComputeButton->setText(tr("计算附加阻尼"));
  ComputeButton->setToolTip(tr("The damping the story dampers add, by the strain-energy method of GB 50011 12.3.4"));
  DampersBox->setTitle(tr("各阻尼器（GB 50011 12.3.4）"));
  const std::array<QString, kColumns> headings = {
      tr("楼层"), tr("类型"), WithUnit(tr("层间位移 Δu"), LengthUnit(units)),
      WithUnit(tr("耗能 W_c"), MomentUnit(units)), WithUnit(tr("有效刚度"), StiffnessUnit(units))};
  for (int c = 0; c < kColumns; ++c) {
    DamperTable->horizontalHeaderItem(c)->setText(headings[static_cast<std::size_t>(c)]);
  }
  CopyButton->setText(tr("复制表格"));
  CopyButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  NameChart(curve_.view, tr("总阻尼比下的设计反应谱"), tr("周期 T (s)"), tr("Sa (g)"));
  givenCurve_->setName(given_ ? tr("给定阻尼 %1").arg(DampingPercentText(given_->damping)) : tr("给定阻尼"));
  curve_.designCurve->setName(result_ ? tr("总阻尼 %1").arg(DampingPercentText(result_->totalDamping)) : tr("总阻尼"));
  curve_.modeMarks->setName(tr("T1"));
  ShowSummary();
}

}  // namespace kelvora

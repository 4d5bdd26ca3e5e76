/*
 * Shows how much of the building's mass each mode carries, as a table, a summary line and a chart
 * of bars with a cumulative curve. Recompute builds a modal model from the stored results, keeps
 * the participation table in table_ and fills the controls from it; ClearResults empties the same
 * controls. Retranslate renames everything and rebuilds the summary from table_ and stories_,
 * without computing again. The chart places mode k at x = k - 1, a rule shared by the bars, the
 * curve, the 90 % line and the axis names.
 */
#include "window/analyses/participation_window.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "platform/locale_info.h"
#include "platform/number_text.h"
#include "response/modal_model.h"
#include "window/parts/copyable_table.h"
#include "window/parts/plot_export.h"
#include "window/parts/screen_fit.h"
#include "window/parts/xy_chart.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

// The step between named modes: each name gets the width of the modes
// from the name before, so the step is the smallest of 1, 2, 5, 10, 20, 50
// whose width holds the longest number with some room.
int ModeLabelStep(int modes, double plotWidth, const QFont& font) {
  // Without modes or before the plot has a width there is nothing to measure. The negated
  // comparison also catches a width that is not a number, and the return keeps the division below
  // from dividing by zero.
  if (modes <= 0 || !(plotWidth > 0.0)) return 1;
  const double perMode = plotWidth / modes;
  // The highest mode number has the most digits, so its width stands for all the names; 12 pixels
  // are added as room.
  const int needed = QFontMetrics(font).horizontalAdvance(QString::number(modes)) + 12;
  // With 60 modes on 600 pixels each mode has 10 pixels. If a name needs 26, steps 1 and 2 give
  // only 10 and 20, and step 5 with 50 is taken.
  for (int step : {1, 2, 5, 10, 20, 50}) {
    if (step * perMode >= needed) return step;
  }
  // Reached when even 50 modes are too narrow for a name; this step is used without a further
  // check of the width.
  return 100;
}

}  // namespace

ParticipationWindow::ParticipationWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs,
                                         bool stale, QWidget* parent)
    : AnalysisWindow(results, properties, dialogs, stale, parent),
      summary_(new QLabel(this)),
      // The headings are named by Retranslate.
      grid_(new CopyableTable(QStringList(7, QString()), this)),
      copyButton_(new QPushButton(this)),
      chartView_(
          MakeChartView(this, "ParticipationChart",
                        tr("Effective mass share per mode (bars), cumulative share (curve) and the 90 % line"))) {
  setObjectName(QStringLiteral("ParticipationWindow"));
  summary_->setObjectName(QStringLiteral("Summary"));
  summary_->setToolTip(tr("Total mass and the number of leading modes whose effective masses first reach 90 % of it"));
  summary_->setWordWrap(true);
  grid_->setObjectName(QStringLiteral("ParticipationTable"));
  // The tooltips belong to the header items. Retranslate later sets only the texts of these items,
  // so the tooltips stay.
  grid_->horizontalHeaderItem(3)->setToolTip(tr("Participation factor Γ = L/M, L = Σ m φ, M = Σ m φ²"));
  grid_->horizontalHeaderItem(4)->setToolTip(tr("Effective modal mass M* = L²/M, in the unit of the story masses"));
  grid_->horizontalHeaderItem(5)->setToolTip(tr("Share of the total mass, M*/Σm"));
  grid_->horizontalHeaderItem(6)->setToolTip(tr("Cumulative share of modes 1 to this one"));
  copyButton_->setObjectName(QStringLiteral("CopyButton"));
  copyButton_->setToolTip(tr("Copy the whole table with its headings as tab-separated text"));
  // Creates the series and axes that Retranslate names and Recompute fills, so it has to run
  // before both.
  BuildChart();

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(summary_);
  leftLayout->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(copyButton_);
  leftLayout->addLayout(buttons);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(left);
  splitter->addWidget(chartView_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({640, 540});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Banners());
  layout->addWidget(splitter, 1);
  FitWindowToScreen(this, QSize(1200, 580));
  new PlotExport(this, dialogs_, guard_);

  connect(copyButton_, &QPushButton::clicked, this, [this] { guard_.Run([this] { grid_->CopyAll(); }); });
  // The masses keep their numbers; only their unit is named anew.
  connect(&Units(), &UnitSetting::changed, this, [this] { guard_.Run([this] { Retranslate(); }); });
  // table_ is still empty here, so the summary stays blank until Refresh.
  Retranslate();
  guard_.Run([this] { Refresh(); });
}

void ParticipationWindow::Retranslate() {
  setWindowTitle(tr("振型参与质量"));
  grid_->setHorizontalHeaderLabels({tr("振型"), tr("周期 (s)"), tr("频率 (Hz)"), tr("参与系数 Γ"),
                                    WithUnit(tr("有效质量 M*"), MassUnit(Units().current())), tr("质量比 (%)"),
                                    tr("累计 (%)")});
  copyButton_->setText(tr("复制表格"));
  NameChart(chartView_, tr("有效质量比"), tr("振型"), tr("质量比 (%)"));
  shares_->setLabel(tr("各振型质量比"));
  cumulative_->setName(tr("累计质量比"));
  line90_->setName(tr("90 %"));
  // The summary holds translated text and the mass unit, so it is composed again from the kept
  // table.
  ShowSummary();
}

void ParticipationWindow::BuildChart() {
  ShowLegend(chartView_, Qt::AlignBottom);
  // A value axis with named positions rather than a category axis, which
  // would name every bar and cut the names short when they crowd.
  modeAxis_ = new QCategoryAxis;
  modeAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  modeAxis_->setGridLineVisible(false);
  AddAxis(chartView_, modeAxis_, Qt::AlignBottom);
  percentAxis_ = AddValueAxis(chartView_, Qt::AlignLeft, QStringLiteral("%.0f"));
  // A little headroom, so the cumulative curve's last point stays clear of
  // the frame.
  percentAxis_->setRange(0.0, 105.0);
  // Ticks are counted from the anchor in steps of 10, giving 0, 10 and so on to 100. Ticks spread
  // evenly over the range would instead fall on uneven values, because the range ends at 105.
  percentAxis_->setTickType(QValueAxis::TicksDynamic);
  percentAxis_->setTickAnchor(0.0);
  percentAxis_->setTickInterval(10.0);

  shares_ = new QBarSet(QString());
  auto* bars = new QBarSeries;
  bars->setObjectName(QStringLiteral("Shares"));
  bars->append(shares_);
  bars->setBarWidth(0.7);
  AddSeries(chartView_, bars);
  cumulative_ = AddLine(chartView_, QStringLiteral("Cumulative"));
  cumulative_->setPointsVisible(true);
  line90_ = AddLine(chartView_, QStringLiteral("Line90"), LimitPen());
  // The names under the bars thin out or fill in with the plot's width.
  connect(chartView_->chart(), &QChart::plotAreaChanged, this, [this](const QRectF& area) {
    const int modes = static_cast<int>(table_.modes.size());
    // Names are rebuilt only when the step differs. New names can themselves change the plot area
    // and bring control back here, and the comparison ends that once the step has settled.
    if (ModeLabelStep(modes, area.width(), modeAxis_->labelsFont()) != modeStep_) NameModes(modes);
  });
}

// table_ is replaced before the controls are touched, because NameModes can set off the plot-area
// handler, which reads the number of modes from it.
void ParticipationWindow::Recompute() {
  const ModalModel model = MakeModalModel(data_, data_.storyCount);
  table_ = ComputeParticipation(model);

  const std::string sep = LocaleDecimalSeparator();
  const auto fixed = [&sep](double value, int decimals) {
    return QString::fromStdString(FormatFixed(value, decimals, sep));
  };
  std::vector<QStringList> rows;
  QList<qreal> shares;
  QList<QPointF> cumulative;
  for (const ModeParticipation& m : table_.modes) {
    rows.push_back({QString::number(m.mode), fixed(m.period, 4), fixed(m.frequency, 4), fixed(m.factor, 4),
                    fixed(m.effectiveMass, 3), fixed(100.0 * m.massRatio, 2), fixed(100.0 * m.cumulativeRatio, 2)});
    // Ratios are fractions and the chart shows percent: 0.823 becomes 82.3. A bar's position is
    // its index in the set, so the curve's x is the mode number less one to meet the middle of the
    // bar.
    shares << 100.0 * m.massRatio;
    cumulative << QPointF(m.mode - 1, 100.0 * m.cumulativeRatio);
  }
  grid_->SetRows(rows);
  // The row where the cumulative share first reaches 90 % stands out.
  if (table_.modesFor90Percent > 0) grid_->EmphasiseRow(table_.modesFor90Percent - 1);

  NameModes(static_cast<int>(table_.modes.size()));
  // append adds behind the values already there, so the old bars have to go first.
  shares_->remove(0, shares_->count());
  shares_->append(shares);
  cumulative_->replace(cumulative);
  // The line spans the same range as the mode axis, half a position beyond the outer bars: for 5
  // modes it runs from -0.5 to 4.5.
  const auto last = static_cast<double>(table_.modes.size()) - 1.0;
  line90_->replace(QList<QPointF>{{-0.5, 90.0}, {last + 0.5, 90.0}});

  // Kept apart from the model, which is gone after this call, so that a change of language or unit
  // can write the summary again.
  stories_ = model.stories;
  ShowSummary();
}

void ParticipationWindow::NameModes(int modes) {
  // categoriesLabels returns a list of its own, so removing names from the axis does not disturb
  // the loop.
  for (const QString& label : modeAxis_->categoriesLabels()) modeAxis_->remove(label);
  // Mode k's bar stands at k - 1.
  modeAxis_->setStartValue(-0.5);
  // At least one position is kept, so with no modes the axis runs from -0.5 to 0.5 instead of
  // having no length.
  modeAxis_->setRange(-0.5, std::max(modes, 1) - 0.5);
  modeStep_ = ModeLabelStep(modes, chartView_->chart()->plotArea().width(), modeAxis_->labelsFont());
  // Starts at the step itself, so the names are its multiples: 12 modes with step 5 get 5 at x = 4
  // and 10 at x = 9.
  for (int mode = modeStep_; mode <= modes; mode += modeStep_) modeAxis_->append(QString::number(mode), mode - 1);
}

void ParticipationWindow::ShowSummary() {
  if (table_.modes.empty()) {
    summary_->clear();
    return;
  }
  // A count of 0 means that the modes together stay below 90 %, the same test that decides whether
  // Recompute emphasises a row.
  const QString needed = table_.modesFor90Percent > 0
                             ? tr("前 %1 个振型的累计质量比达到 90 %。").arg(table_.modesFor90Percent)
                             : tr("全部振型的累计质量比未达到 90 %。");
  const QString total = QString::fromStdString(FormatFixed(table_.totalMass, 3, LocaleDecimalSeparator()));
  summary_->setText(tr("楼层 %1，总质量 Σm = %2 %3。").arg(stories_).arg(total, UnitText(MassUnit(Units().current()))) +
                    needed);
}

void ParticipationWindow::ClearResults() {
  // Emptied first, so that the plot-area handler sees no modes if NameModes sets it off. stories_
  // may keep its old value, since ShowSummary does not read it while there are no modes.
  table_ = {};
  grid_->SetRows({});
  NameModes(0);
  shares_->remove(0, shares_->count());
  cumulative_->clear();
  line90_->clear();
  summary_->clear();
}

}  // namespace kelvora

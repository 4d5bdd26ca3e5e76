#include "window/analyses/nonlinear_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "files/nonlinear_series_csv.h"
#include "platform/errors.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/units.h"
#include "window/parts/bounded_spin_box.h"
#include "window/parts/building_view.h"
#include "window/parts/chart_axes.h"
#include "window/parts/copyable_table.h"
#include "window/parts/damping_box.h"
#include "window/parts/drift_ratio.h"
#include "window/parts/message_line.h"
#include "window/parts/nonlinear_options_box.h"
#include "window/parts/playback.h"
#include "window/parts/playback_bar.h"
#include "window/parts/plot_export.h"
#include "window/parts/record_analysis.h"
#include "window/parts/record_loader.h"
#include "window/parts/record_option_boxes.h"
#include "window/parts/screen_fit.h"
#include "window/parts/time_plot.h"
#include "window/parts/worker_run.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

// The wait cursor while a handler works without a progress bar.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The energy plot's series, in the order of their colours and captions.
constexpr std::array<const char*, 4> kEnergySeries = {"input", "stored", "damping", "hysteretic"};
const std::array<QColor, 4> kEnergyColours = {QColor(0, 0, 0), QColor(0, 140, 0), QColor(0, 0, 200), QColor(200, 0, 0)};

QLineSeries* AddLine(QChart* chart, const char* name, const QPen& pen) {
  auto* series = new QLineSeries;
  series->setObjectName(QString::fromLatin1(name));
  series->setPen(pen);
  chart->addSeries(series);
  for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
  return series;
}

QScatterSeries* AddMarker(QChart* chart, const char* name, const QColor& colour, double size) {
  auto* series = new QScatterSeries;
  series->setObjectName(QString::fromLatin1(name));
  series->setColor(colour);
  series->setBorderColor(colour);
  series->setMarkerSize(size);
  chart->addSeries(series);
  for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
  return series;
}

// A chart with two value axes and no series yet.
QChartView* MakeXYChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChart(parent, name, tip);
  view->chart()->addAxis(MakePlotAxis(), Qt::AlignBottom);
  view->chart()->addAxis(MakePlotAxis(), Qt::AlignLeft);
  return view;
}

QXYSeries* Series(const QChartView* view, const char* name) {
  for (QAbstractSeries* series : view->chart()->series()) {
    if (series->objectName() == QLatin1String(name)) return static_cast<QXYSeries*>(series);
  }
  return nullptr;
}

// Both axes of an x-y plot fitted to `points` with a margin.
void FitAxes(const QChartView* view, const QList<QPointF>& points) {
  if (points.isEmpty()) return;
  double xLow = points.front().x(), xHigh = xLow, yLow = points.front().y(), yHigh = yLow;
  for (const QPointF& p : points) {
    xLow = std::min(xLow, p.x());
    xHigh = std::max(xHigh, p.x());
    yLow = std::min(yLow, p.y());
    yHigh = std::max(yHigh, p.y());
  }
  auto [x0, x1] = PaddedRange(xLow, xHigh);
  auto [y0, y1] = PaddedRange(yLow, yHigh);
  // A curve from the origin keeps the origin in the corner.
  if (xLow >= 0.0) x0 = 0.0;
  if (yLow >= 0.0) y0 = 0.0;
  SetNiceRange(AxisOf(view, Qt::Horizontal), x0, x1, 4);
  SetNiceRange(AxisOf(view, Qt::Vertical), y0, y1, 4);
}

QString TwoLines(const QString& caption, std::string_view unit) {
  return WithUnit(caption, unit).replace(QStringLiteral(" ("), QStringLiteral("<br>("));
}

// A drift profile; drift ratios (`ratios`) get the elastoplastic limit as a
// dashed line, inside the picture whatever the drifts. A story pulled back
// past zero shows on the left of the axis.
void ShowDriftProfile(QChartView* view, const std::vector<double>& drift, bool ratios) {
  double low = 0.0;
  double high = 0.0;
  for (double d : drift) {
    low = std::min(low, d);
    high = std::max(high, d);
  }
  ShowProfile(view, drift, low);
  QXYSeries* limit = Series(view, "limit");
  limit->clear();
  if (!ratios) return;
  SetNiceRangeToFit(AxisOf(view, Qt::Horizontal), low, std::max(kElastoplasticDriftLimit * 1.1, high),
                    view->chart()->plotArea().width(), 2);
  limit->replace(
      {QPointF(kElastoplasticDriftLimit, 0.0), QPointF(kElastoplasticDriftLimit, static_cast<double>(drift.size()))});
}

}  // namespace

// One run of the time history in the worker, on copies of what it needs.
struct NonlinearWindow::Job : AnalysisJob {
  ModalModel model;
  NonlinearBuilding building;
  std::shared_ptr<const GroundMotion> record;
  double scale = 1.0;
  NonlinearHistoryOptions options;
  std::unique_ptr<NonlinearRecorder> recorder;
  std::optional<NonlinearResult> result;

  void Compute() override {
    const std::shared_ptr<const GroundMotion> source = ScaledRecord(record, scale);
    total = source->steps();
    result = RunNonlinearHistory(model, building, *source, options, recorder.get(),
                                 [this](std::size_t stepsDone, std::size_t steps) { return Report(stepsDone, steps); });
  }
  bool produced() const override { return result.has_value(); }
};

NonlinearWindow::NonlinearWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs,
                                 bool stale, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(store),
      properties_(properties),
      dialogs_(dialogs),
      guard_([this](const std::string& text) { run_->ShowError(text); }),
      // The filter is translated when the dialog opens, as every file
      // dialog's.
      seriesDialog_{"SeriesDialog", "CSV 文件 (*.csv)", "csv", {}, {}} {
  setObjectName(QStringLiteral("NonlinearWindow"));
  BuildControls();
  run_->PauseOnHide(Player->playback());
  new PlotExport(this, dialogs_, guard_);
  ClearResults();
  ClearPushover();
  Retranslate();
  if (stale) StoryDataEdited();
  // The first thing to do is to load a record.
  Loader->button()->setFocus();
  FitWindowToScreen(this, QSize(1400, 940));
}

NonlinearWindow::~NonlinearWindow() = default;

bool NonlinearWindow::busy() const { return run_->busy(); }
const GroundMotion* NonlinearWindow::record() const { return Loader->record().get(); }
Playback* NonlinearWindow::playback() const { return Player->playback(); }

void NonlinearWindow::BuildControls() {
  RecordAnalysis::Hooks hooks;
  hooks.hasInput = [this] { return record() != nullptr; };
  hooks.noInput = [] { return tr("请先载入地震记录。"); };
  hooks.start = [this] { StartComputation(); };
  hooks.showsResults = [this] { return result_.has_value() || pushover_.has_value(); };
  hooks.optionsNotice = [] { return tr("参数或楼层属性已修改：此处结果仍按原参数。请按“计算”或“推覆”更新。"); };
  hooks.busyChanged = [this](bool busy) {
    ComputeButton->setEnabled(!busy);
    ShowSummary();
  };
  run_ = new RecordAnalysis(this, guard_, dialogs_, std::move(hooks));

  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  Tabs->addTab(BuildHistoryTab(), QString());
  Tabs->addTab(BuildPushoverTab(), QString());
  auto* page = new QVBoxLayout(this);
  page->addLayout(run_->statusRow());
  page->addWidget(Tabs, 1);

  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      Retranslate();
      if (result_ && series_) ShowResults();
      if (pushover_) ShowPushover();
    });
  });
}

QWidget* NonlinearWindow::BuildHistoryTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("HistoryTab"));
  auto* options = new QGroupBox(tab);
  options->setObjectName(QStringLiteral("OptionsBox"));
  OptionsBox = options;
  auto* lines = new QVBoxLayout(options);
  Loader = new RecordLoader(dialogs_, guard_, options);
  lines->addWidget(Loader);
  Options = new NonlinearOptionsBox(options);
  lines->addWidget(Options);
  Options->SetStories(data_.resultStories());
  ScaleBox = MakeScaleBox(options, "ScaleBox");
  ScaleCaption = new QLabel(options);
  ScaleCaption->setBuddy(ScaleBox);
  ScaleCaption->setToolTip(tr("Scale factor applied to the record's accelerations"));
  ScaleBox->setToolTip(ScaleCaption->toolTip());
  ComputeButton = new QPushButton(options);
  ComputeButton->setObjectName(QStringLiteral("ComputeButton"));
  ComputeButton->setToolTip(tr("Compute the nonlinear response of the last calculated building to the record"));
  Options->row(0)->addStretch(1);
  Options->row(0)->addWidget(ComputeButton);
  Options->row(1)->addWidget(ScaleCaption);
  Options->row(1)->addWidget(ScaleBox);
  Options->row(1)->addStretch(1);

  // The summary keeps its room while a run replaces it, so that the plots
  // under it stay where they are.
  SummaryLabel = new MessageLine(MessageLine::Kind::Plain, tab);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));

  auto* motion = new QGroupBox;
  motion->setObjectName(QStringLiteral("MotionBox"));
  MotionBox = motion;
  auto* motionLayout = new QVBoxLayout(motion);
  Building = new BuildingView(motion);
  Building->setObjectName(QStringLiteral("BuildingView"));
  Player = new PlaybackBar(guard_, motion);
  motionLayout->addWidget(Building, 1);
  motionLayout->addWidget(Player);

  auto* loop = new QGroupBox;
  loop->setObjectName(QStringLiteral("LoopBox"));
  LoopBox = loop;
  auto* loopLayout = new QVBoxLayout(loop);
  auto* storyRow = new QHBoxLayout;
  StoryCaption = new QLabel(loop);
  StoryBox = new QComboBox(loop);
  StoryBox->setObjectName(QStringLiteral("StoryBox"));
  StoryBox->setToolTip(tr("The story whose hysteresis loop is drawn"));
  StoryCaption->setBuddy(StoryBox);
  storyRow->addWidget(StoryCaption);
  storyRow->addWidget(StoryBox);
  storyRow->addStretch(1);
  HysteresisChart = MakeXYChart(loop, "HysteresisChart",
                                tr("The story's spring shear against its drift up to the "
                                   "instant shown"));
  AddLine(HysteresisChart->chart(), "loop", QPen(QColor(0, 0, 160), 1));
  AddMarker(HysteresisChart->chart(), "now", QColor(220, 0, 0), 8.0);
  // Small enough that the building, its play controls and the loop share
  // the height a scale factor of 2 leaves on a 1200-pixel screen.
  HysteresisChart->setMinimumSize(200, 170);
  loopLayout->addLayout(storyRow);
  loopLayout->addWidget(HysteresisChart, 1);

  auto* histories = new QGroupBox;
  histories->setObjectName(QStringLiteral("HistoryBox"));
  HistoryBox = histories;
  // The three time plots side by side, under the building and its loop.
  auto* historyLayout = new QHBoxLayout;
  RoofChart = MakeTimeChart(histories, "RoofChart", tr("Displacement of the roof relative to the ground"));
  ShearChart = MakeTimeChart(histories, "ShearChart", tr("Base shear: the spring shear of story 1"));
  EnergyChart = MakeXYChart(histories, "EnergyChart",
                            tr("Energy from rest: input; kinetic and recoverable strain; damping; hysteretic"));
  for (std::size_t i = 0; i < kEnergySeries.size(); ++i) {
    AddLine(EnergyChart->chart(), kEnergySeries[i], QPen(kEnergyColours[i], i == 0 ? 1.5 : 1.0));
  }
  AddLine(EnergyChart->chart(), "cursor", QPen(QColor(220, 0, 0), 1.5));
  // The energies' legend is a line of text over the plot that wraps: a
  // legend inside a plot this narrow would cut its names short.
  EnergyLegend = new QLabel(histories);
  EnergyLegend->setObjectName(QStringLiteral("EnergyLegend"));
  EnergyLegend->setWordWrap(true);
  for (QChartView* view : {RoofChart, ShearChart, EnergyChart}) {
    view->setMinimumSize(200, 150);
    if (view == EnergyChart) {
      auto* energy = new QVBoxLayout;
      energy->addWidget(EnergyLegend);
      energy->addWidget(view, 1);
      historyLayout->addLayout(energy, 1);
    } else {
      historyLayout->addWidget(view, 1);
    }
  }
  ExportButton = new QPushButton(histories);
  ExportButton->setObjectName(QStringLiteral("ExportButton"));
  ExportButton->setToolTip(
      tr("Write every sample of the time history as CSV: time, ground acceleration, floor displacements, base "
         "shear, each story's spring force, the four energies and each story's drift, the file of kelvora-batch "
         "--nonlinear --series"));
  histories->setLayout(historyLayout);
  LineUpTimeCharts({RoofChart, ShearChart, EnergyChart});

  auto* peaks = new QGroupBox;
  peaks->setObjectName(QStringLiteral("PeakBox"));
  PeakBox = peaks;
  auto* peakLayout = new QGridLayout(peaks);
  DriftProfile =
      MakeProfileChart(peaks, "DriftProfile", tr("Peak drift ratio per story, with the elastoplastic limit"));
  AddLine(DriftProfile->chart(), "limit", QPen(QColor(0, 0, 0), 1.2, Qt::DashLine));
  DriftProfile->setMinimumSize(170, 200);
  ResultTable = new CopyableTable(QStringList(7, QString()), peaks);
  ResultTable->setObjectName(QStringLiteral("ResultTable"));
  CopyButton = new QPushButton(peaks);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  CopyButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  peakLayout->addWidget(DriftProfile, 0, 0, 2, 1);
  peakLayout->addWidget(ResultTable, 0, 1);
  // The exports side by side under the table: the CSV of every sample, the
  // table's text.
  auto* exports = new QHBoxLayout;
  exports->addStretch(1);
  exports->addWidget(ExportButton);
  exports->addWidget(CopyButton);
  peakLayout->addLayout(exports, 1, 1);
  peakLayout->setColumnStretch(0, 1);
  peakLayout->setColumnStretch(1, 3);

  // The building with its play controls and the loop that grows while it
  // plays side by side, the time plots below them, then the peaks; the
  // options scroll with them, so that on a small screen (1024 × 768, or a
  // scale factor of 2) the building, its controls and the loop fit the
  // window together once the options are scrolled away.
  auto* plots = new QWidget;
  plots->setObjectName(QStringLiteral("PlotsPage"));
  auto* top = new QHBoxLayout;
  top->addWidget(motion, 1);
  top->addWidget(loop, 1);
  auto* plotLayout = new QVBoxLayout(plots);
  plotLayout->setContentsMargins(0, 0, 0, 0);
  plotLayout->addWidget(options);
  plotLayout->addWidget(SummaryLabel);
  plotLayout->addLayout(top, 3);
  plotLayout->addWidget(histories, 2);
  plotLayout->addWidget(peaks, 2);
  auto* scroll = new QScrollArea(tab);
  scroll->setObjectName(QStringLiteral("PlotsArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(plots);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(scroll, 1);

  // Along the rows: the first row of options ends with 计算, the second with
  // the scale.
  const std::vector<QWidget*> optionBoxes = Options->tabOrder();
  std::vector<QWidget*> order = Loader->tabOrder();
  order.insert(order.end(), optionBoxes.begin(), optionBoxes.begin() + NonlinearOptionsBox::kFirstRowBoxes);
  order.push_back(ComputeButton);
  order.insert(order.end(), optionBoxes.begin() + NonlinearOptionsBox::kFirstRowBoxes, optionBoxes.end());
  order.insert(order.end(), {ScaleBox, Player->playButton(), Player->speedBox(), Player->slider(), StoryBox,
                             ExportButton, ResultTable, CopyButton});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  connect(Loader->button(), &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  // A record of another window runs as one loaded; a change of its
  // processing is a change of an option.
  connect(Loader, &RecordLoader::recordChosen, this, [this] {
    run_->SetMessage({}, false);
    Tabs->setCurrentIndex(0);
    run_->Start();
  });
  connect(Loader, &RecordLoader::processingChanged, this, [this] { run_->OptionChanged(); });
  connect(ComputeButton, &QPushButton::clicked, this, [this] { ComputeButtonClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      QApplication::clipboard()->setText(TableText());
      run_->SetMessage([rows = ResultTable->rowCount()] { return tr("已复制 %1 层的结果到剪贴板。").arg(rows); },
                       false);
    });
  });
  const auto followRunOptions = [this] { Loader->SetRunOptions(ScaleBox->value(), Options->gravity()); };
  connect(Options, &NonlinearOptionsBox::changed, this, [this, followRunOptions] {
    followRunOptions();
    run_->OptionChanged();
  });
  connect(ScaleBox, &QDoubleSpinBox::valueChanged, this, [this, followRunOptions] {
    followRunOptions();
    run_->OptionChanged();
  });
  followRunOptions();
  connect(StoryBox, &QComboBox::currentIndexChanged, this, [this] {
    guard_.Run([this] {
      ShowHysteresisRange();
      ShowFrame(static_cast<int>(Player->playback()->frame()));
    });
  });
  connect(Player, &PlaybackBar::frameChanged, this, [this](int frame) { guard_.Run([&] { ShowFrame(frame); }); });
  return tab;
}

QWidget* NonlinearWindow::BuildPushoverTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("PushoverTab"));
  auto* options = new QGroupBox(tab);
  options->setObjectName(QStringLiteral("PushoverOptionsBox"));
  PushoverOptionsBox = options;
  auto* lines = new QVBoxLayout(options);
  auto* row = new QHBoxLayout;
  auto* secondRow = new QHBoxLayout;
  lines->addLayout(row);
  lines->addLayout(secondRow);
  const auto addOption = [&](const char* caption, QWidget* box, const QString& tip) {
    auto* label = new QLabel(options);
    pushoverCaptions_.emplace_back(label, caption);
    label->setBuddy(box);
    label->setToolTip(tip);
    box->setToolTip(tip);
    row->addWidget(label);
    row->addWidget(box);
  };
  PatternBox = new QComboBox(options);
  PatternBox->setObjectName(QStringLiteral("PatternBox"));
  PatternBox->addItems({QString(), QString(), QString()});
  PatternBox->setCurrentIndex(1);
  TargetKindBox = new QComboBox(options);
  TargetKindBox->setObjectName(QStringLiteral("TargetKindBox"));
  TargetKindBox->addItems({QString(), QString()});
  TargetBox = new BoundedDoubleSpinBox(options, "TargetBox", 4, 0.0001, 1e6);
  TargetBox->setValue(0.02);
  TargetBox->setSingleStep(0.005);
  StepsBox = new BoundedSpinBox(options, "StepsBox", 1, 10000);
  StepsBox->setValue(200);
  PushoverPDeltaBox = new QCheckBox(options);
  PushoverPDeltaBox->setObjectName(QStringLiteral("PushoverPDeltaBox"));
  PushoverPDeltaBox->setToolTip(tr("Gravity loads acting through the drifts; needs every story's height"));
  PushoverGravityBox = new GravitySpinBox(options, "PushoverGravityBox");
  PushoverButton = new QPushButton(options);
  PushoverButton->setObjectName(QStringLiteral("PushoverButton"));
  PushoverButton->setToolTip(tr("Push the last calculated building to the target"));
  addOption(QT_TR_NOOP("荷载模式"), PatternBox,
            tr("Lateral forces in proportion to the masses, to mass times elevation, or to mass times mode 1"));
  addOption(QT_TR_NOOP("目标"), TargetKindBox,
            tr("The roof drift ratio (roof displacement over the total height) or the roof displacement"));
  row->addWidget(TargetBox);
  addOption(QT_TR_NOOP("步数"), StepsBox, tr("Equal increments of the roof displacement"));
  row->addStretch(1);
  row->addWidget(PushoverButton);
  // The gravity loads' options on a line of their own.
  row = secondRow;
  row->addWidget(PushoverPDeltaBox);
  addOption(QT_TR_NOOP("g"), PushoverGravityBox, tr("g in the story data's units, for the gravity loads of P-Δ"));
  row->addStretch(1);

  PushoverSummary = new MessageLine(MessageLine::Kind::Plain, tab);
  PushoverSummary->setObjectName(QStringLiteral("PushoverSummary"));

  CapacityChart = MakeXYChart(tab, "CapacityChart", tr("Base shear against roof displacement"));
  AddLine(CapacityChart->chart(), "curve", QPen(QColor(0, 0, 160), 1.5));
  AddMarker(CapacityChart->chart(), "yield", QColor(255, 140, 0), 11.0);
  AddMarker(CapacityChart->chart(), "point", QColor(220, 0, 0), 8.0);
  CapacityChart->setMinimumSize(360, 260);
  PointSlider = new QSlider(Qt::Horizontal, tab);
  PointSlider->setObjectName(QStringLiteral("PointSlider"));
  PointSlider->setToolTip(tr("The point of the curve whose drifts are shown"));
  PointLabel = new QLabel(tab);
  PointLabel->setObjectName(QStringLiteral("PointLabel"));
  PushoverDriftProfile =
      MakeProfileChart(tab, "PushoverDriftProfile", tr("The stories' drifts at the chosen point of the curve"));
  AddLine(PushoverDriftProfile->chart(), "limit", QPen(QColor(0, 0, 0), 1.2, Qt::DashLine));
  PushoverDriftProfile->setMinimumSize(170, 260);
  CurveTable = new CopyableTable(QStringList(3, QString()), tab);
  CurveTable->setObjectName(QStringLiteral("CurveTable"));
  CurveTable->KeepColumnsWhole();
  PushoverCopyButton = new QPushButton(tab);
  PushoverCopyButton->setObjectName(QStringLiteral("PushoverCopyButton"));
  PushoverCopyButton->setToolTip(tr("Copy the capacity curve to the clipboard as tab-separated text"));

  auto* curve = new QVBoxLayout;
  curve->addWidget(CapacityChart, 1);
  curve->addWidget(PointSlider);
  curve->addWidget(PointLabel);
  auto* table = new QVBoxLayout;
  table->addWidget(CurveTable, 1);
  table->addWidget(PushoverCopyButton, 0, Qt::AlignRight);
  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("PushoverPage"));
  auto* resultLayout = new QVBoxLayout(results);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  resultLayout->addWidget(options);
  resultLayout->addWidget(PushoverSummary);
  auto* resultRow = new QHBoxLayout;
  resultRow->addLayout(curve, 3);
  resultRow->addWidget(PushoverDriftProfile, 1);
  resultRow->addLayout(table, 2);
  resultLayout->addLayout(resultRow, 1);
  // As the time history's: the options scroll with the curve.
  auto* scroll = new QScrollArea(tab);
  scroll->setObjectName(QStringLiteral("PushoverArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(results);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(scroll, 1);

  connect(PushoverButton, &QPushButton::clicked, this, [this] { PushoverButtonClick(); });
  connect(PointSlider, &QSlider::valueChanged, this,
          [this](int point) { guard_.Run([&] { ShowPushoverPoint(point); }); });
  connect(CurveTable, &QTableWidget::currentCellChanged, this, [this](int current) {
    if (current >= 0) PointSlider->setValue(current);
  });
  connect(PushoverCopyButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      QApplication::clipboard()->setText(PushoverText());
      run_->SetMessage([rows = CurveTable->rowCount()] { return tr("已复制能力曲线的 %1 个点到剪贴板。").arg(rows); },
                       false);
    });
  });
  for (QComboBox* box : {PatternBox, TargetKindBox}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { run_->OptionChanged(); });
  }
  connect(TargetKindBox, &QComboBox::currentIndexChanged, this, [this](int kind) {
    // A ratio of about 2 % and a displacement of about 2 % of the height.
    TargetBox->setValue(kind == 0 ? 0.02 : 0.2);
  });
  connect(TargetBox, &QDoubleSpinBox::valueChanged, this, [this] { run_->OptionChanged(); });
  connect(PushoverGravityBox, &QDoubleSpinBox::valueChanged, this, [this] { run_->OptionChanged(); });
  connect(StepsBox, &QSpinBox::valueChanged, this, [this] { run_->OptionChanged(); });
  connect(PushoverPDeltaBox, &QCheckBox::toggled, this, [this] { run_->OptionChanged(); });
  return tab;
}

void NonlinearWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void NonlinearWindow::Retranslate() {
  setWindowTitle(tr("弹塑性分析"));
  Tabs->setTabText(0, tr("时程"));
  Tabs->setTabText(1, tr("推覆"));
  run_->worker()->progressBar()->setToolTip(tr("Progress of the nonlinear time history"));
  OptionsBox->setTitle(tr("记录与参数"));
  ScaleCaption->setText(tr("比例"));
  ComputeButton->setText(tr("计算"));
  run_->Retranslate();

  const UnitSystem units = Units().current();
  const std::string_view length = LengthUnit(units);
  const std::string_view force = ForceUnit(units);
  MotionBox->setTitle(tr("运动（橙色：已屈服的楼层）"));
  LoopBox->setTitle(tr("滞回曲线"));
  StoryCaption->setText(tr("楼层"));
  NameChart(HysteresisChart, QString(), WithUnit(tr("层间位移"), length), WithUnit(tr("剪力"), force));
  HistoryBox->setTitle(tr("时程"));
  ExportButton->setText(tr("导出 CSV…"));
  NameChart(RoofChart, WithUnit(tr("顶层位移"), length), tr("t (s)"), WithUnit(tr("u"), length));
  NameChart(ShearChart, WithUnit(tr("基底剪力"), force), tr("t (s)"), WithUnit(tr("V"), force));
  const std::string energyUnit = std::string(force) + "·" + std::string(length);
  NameChart(EnergyChart, WithUnit(tr("能量"), units == UnitSystem::None ? std::string_view() : energyUnit), tr("t (s)"),
            tr("E"));
  const std::array<QString, 4> energies = {tr("输入"), tr("动能+弹性应变能"), tr("阻尼耗能"), tr("滞回耗能")};
  QStringList legend;
  for (std::size_t i = 0; i < kEnergySeries.size(); ++i) {
    Series(EnergyChart, kEnergySeries[i])->setName(energies[i]);
    legend << QStringLiteral("<span style=\"color:%1\">■</span>&nbsp;%2")
                  .arg(kEnergyColours[i].name(), energies[i].toHtmlEscaped());
  }
  EnergyLegend->setText(legend.join(QStringLiteral(" &nbsp; ")));
  PeakBox->setTitle(tr("各层结果"));
  const bool ratios = heights_.has_value() || !result_;
  NameChart(DriftProfile, ratios ? tr("峰值层间位移角") : TwoLines(tr("峰值层间位移"), length), QString(), tr("楼层"));
  const std::array<QString, 7> headings = {tr("楼层"),
                                           WithUnit(tr("峰值层间位移"), length),
                                           tr("层间位移角"),
                                           tr("延性系数"),
                                           WithUnit(tr("残余层间位移"), length),
                                           WithUnit(tr("峰值剪力"), force),
                                           WithUnit(tr("滞回耗能"), units == UnitSystem::None ? "" : energyUnit)};
  for (int c = 0; c < static_cast<int>(headings.size()); ++c) {
    ResultTable->horizontalHeaderItem(c)->setText(headings[static_cast<std::size_t>(c)]);
  }
  CopyButton->setText(tr("复制表格"));
  ShowSummary();

  PushoverOptionsBox->setTitle(tr("推覆参数"));
  for (const auto& [label, caption] : pushoverCaptions_) label->setText(tr(caption));
  PatternBox->setItemText(0, tr("均匀"));
  PatternBox->setItemText(1, tr("倒三角"));
  PatternBox->setItemText(2, tr("第一振型"));
  TargetKindBox->setItemText(0, tr("顶点位移角"));
  TargetKindBox->setItemText(1, WithUnit(tr("顶点位移"), length));
  PushoverPDeltaBox->setText(tr("P-Δ"));
  PushoverButton->setText(tr("推覆"));
  NameChart(CapacityChart, tr("能力曲线"), WithUnit(tr("顶点位移"), length), WithUnit(tr("基底剪力"), force));
  Series(CapacityChart, "curve")->setName(tr("能力曲线"));
  Series(CapacityChart, "yield")->setName(tr("首次屈服"));
  const std::array<QString, 3> curveHeadings = {tr("步"), WithUnit(tr("顶点位移"), length),
                                                WithUnit(tr("基底剪力"), force)};
  for (int c = 0; c < 3; ++c) {
    CurveTable->horizontalHeaderItem(c)->setText(curveHeadings[static_cast<std::size_t>(c)]);
  }
  PushoverCopyButton->setText(tr("复制曲线"));
  if (pushover_) {
    ShowPushover();
  } else {
    NameChart(PushoverDriftProfile, tr("层间位移角"), QString(), tr("楼层"));
  }
}

void NonlinearWindow::LoadButtonClick() {
  guard_.Run([this] {
    if (!Loader->Load()) return;
    run_->SetMessage({}, false);
    Tabs->setCurrentIndex(0);
    run_->Start();
  });
}

void NonlinearWindow::ComputeButtonClick() {
  guard_.Run([this] { run_->Start(); });
}

void NonlinearWindow::PushoverButtonClick() {
  guard_.Run([this] { ComputePushover(); });
}

void NonlinearWindow::ExportButtonClick() {
  guard_.Run([this] {
    if (!shownRun_) return;
    std::optional<std::string> path;
    {
      const auto modal = guard_.Modal();
      path = dialogs_.SaveFile(seriesDialog_);
    }
    if (!path) return;
    seriesDialog_.fileName = *path;
    const Job& run = *shownRun_;
    // The run is deterministic: run again, it gives the samples shown, each
    // written as it comes, in the time the run took.
    const WaitCursor wait;
    NonlinearSeriesCsv series(*path, Units().current());
    RunNonlinearHistory(run.model, run.building, *ScaledRecord(run.record, run.scale), run.options, &series);
    series.Finish();
    run_->SetMessage(
        [steps = result_->steps, name = QFileInfo(QString::fromStdString(*path)).fileName()] {
          return tr("已将 %1 个采样导出到“%2”。").arg(steps).arg(name);
        },
        false);
  });
}

void NonlinearWindow::CalculationCompleted() {
  run_->CalculationCompleted([this] { Options->SetStories(data_.resultStories()); },
                             [this] {
                               if (pushover_) ComputePushover();
                             });
}

void NonlinearWindow::StoryDataEdited() { run_->StoryDataEdited(); }

void NonlinearWindow::StoryPropertiesChanged() {
  // The yield shears and heights are the building's: what is shown was
  // computed with the properties as they were.
  guard_.Run([this] { run_->OptionChanged(); });
}

void NonlinearWindow::StartComputation() {
  // A refused processing leaves the results shown as they are.
  std::shared_ptr<const GroundMotion> source = Loader->Processed();
  ModalModel model = MakeModalModel(data_, data_.storyCount);
  Options->SetStories(model.stories);
  std::optional<QString> refusal = Options->RangeRefusal();
  if (!refusal) refusal = RangeRefusal({{ScaleBox, ScaleCaption->text()}});
  if (run_->Refuse(refusal)) return;
  NonlinearBuilding building =
      MakeNonlinearBuilding(model, properties_, Options->hysteresis(), Options->pDelta(), Options->gravity());
  ClearResults();
  auto job = std::make_shared<Job>();
  job->options = Options->Options(model);
  job->model = std::move(model);
  job->recorder = std::make_unique<NonlinearRecorder>(building, kMaxFrames);
  job->building = std::move(building);
  job->record = std::move(source);
  job->scale = ScaleBox->value();
  job->total = job->record->steps();
  run_->Launch(
      job, [steps = job->record->steps()] { return tr("正在计算 %1 步…").arg(steps); },
      [this](const std::shared_ptr<Job>& done) { ShowRun(done); });
}

void NonlinearWindow::ShowRun(const std::shared_ptr<Job>& job) {
  result_ = std::move(job->result);
  series_ = std::move(job->recorder);
  shownRun_ = job;
  heights_.reset();
  if (job->building.HasHeights()) heights_ = job->building.height;
  yieldingStories_ = static_cast<int>(std::count_if(job->building.springs.begin(), job->building.springs.end(),
                                                    [](const StorySpring& spring) { return spring.yields(); }));
  run_->MarkResultsCurrent();
  ShowResults();
  run_->SetMessage([steps = result_->steps] { return tr("完成：%1 步。").arg(steps); }, false);
}

void NonlinearWindow::ClearResults() {
  Player->Load(0, 1.0);
  result_.reset();
  series_.reset();
  shownRun_.reset();
  ExportButton->setEnabled(false);
  run_->MarkResultsCurrent();
  for (QChartView* view : {RoofChart, ShearChart, EnergyChart, HysteresisChart, DriftProfile}) ClearChart(view);
  ResultTable->SetRows({});
  Building->Clear();
  {
    const QSignalBlocker blocker(StoryBox);
    StoryBox->clear();
  }
  ShowSummary();
}

void NonlinearWindow::ShowSummary() {
  if (!result_) {
    // A run under way says so where its summary will be.
    SummaryLabel->SetMessage(run_->busy() ? tr("正在计算…") : QString());
    return;
  }
  const NonlinearResult& r = *result_;
  QString text;
  if (r.collapsed) {
    text = tr("倒塌：层间位移角超过限值，计算止于 t = %1 s。").arg(r.endTime, 0, 'f', 3);
  } else if (!r.converged) {
    text = tr("未收敛：计算止于 t = %1 s，结果截至该时刻。").arg(r.endTime, 0, 'f', 3);
  } else {
    text = tr("收敛：计算至 t = %1 s。").arg(r.endTime, 0, 'f', 3);
  }
  const int yielded = static_cast<int>(
      std::count_if(r.stories.begin(), r.stories.end(), [](const NonlinearStoryResult& s) { return s.yielded; }));
  text += QChar(' ') + tr("屈服楼层 %1 / %2；能量平衡误差 %3 %。")
                           .arg(yielded)
                           .arg(r.stories.size())
                           .arg(ShownNumber(r.energy.balanceError * 100.0, 2));
  if (yieldingStories_ == 0) text += QChar(' ') + tr("没有楼层给出屈服剪力（楼层属性）：结构保持弹性。");
  if (!heights_) text += QChar(' ') + tr("缺少层高：显示层间位移而非位移角，不作倒塌判断。");
  SummaryLabel->SetMessage(text);
}

void NonlinearWindow::ShowResults() {
  const NonlinearRecorder& series = *series_;
  const NonlinearResult& r = *result_;
  ExportButton->setEnabled(shownRun_ != nullptr);
  ShowSeries(RoofChart, series.time, series.roofDisplacement);
  ShowSeries(ShearChart, series.time, series.baseShear);
  const std::array<const std::vector<double>*, 4> energies = {&series.inputEnergy, &series.storedEnergy,
                                                              &series.dampingEnergy, &series.hystereticEnergy};
  double low = 0.0;
  double high = 0.0;
  for (std::size_t i = 0; i < energies.size(); ++i) {
    Series(EnergyChart, kEnergySeries[i])->replace(PlotPoints(series.time, *energies[i]));
    for (double e : *energies[i]) {
      low = std::min(low, e);
      high = std::max(high, e);
    }
  }
  Series(EnergyChart, "cursor")->clear();
  if (!series.time.empty()) {
    SetNiceRange(AxisOf(EnergyChart, Qt::Horizontal), series.time.front(),
                 series.time.size() > 1 ? series.time.back() : series.time.front() + 1.0, 8);
    const auto [y0, y1] = PaddedRange(low, high);
    SetNiceRange(AxisOf(EnergyChart, Qt::Vertical), y0, y1, 3);
  }

  std::vector<double> drift;
  std::vector<double> peakDrift, peakShear, energy;
  for (const NonlinearStoryResult& s : r.stories) {
    peakDrift.push_back(s.peakDrift);
    peakShear.push_back(s.peakShear);
    energy.push_back(s.hystereticEnergy);
  }
  // One count of decimals a column; the residual drifts share the peak
  // drifts', as the same quantity. Copied, every figure is whole.
  const int driftDecimals = ColumnDecimals(peakDrift);
  const int shearDecimals = ColumnDecimals(peakShear);
  const int energyDecimals = ColumnDecimals(energy);
  std::vector<QStringList> rows;
  std::vector<QStringList> copied;
  for (std::size_t i = 0; i < r.stories.size(); ++i) {
    const NonlinearStoryResult& s = r.stories[i];
    const double ratio = heights_ ? s.peakDrift / (*heights_)[i] : 0.0;
    drift.push_back(heights_ ? ratio : s.peakDrift);
    rows.push_back({QString::number(s.story), FixedNumber(s.peakDrift, driftDecimals),
                    heights_ ? DriftRatioText(ratio) : QStringLiteral("—"),
                    s.ductility ? FixedNumber(*s.ductility, 2) : QStringLiteral("—"),
                    FixedNumber(s.residualDrift, driftDecimals), FixedNumber(s.peakShear, shearDecimals),
                    FixedNumber(s.hystereticEnergy, energyDecimals)});
    copied.push_back({QString(), CopiedNumber(s.peakDrift), heights_ ? CopiedNumber(ratio) : QString(),
                      s.ductility ? CopiedNumber(*s.ductility) : QString(), CopiedNumber(s.residualDrift),
                      CopiedNumber(s.peakShear), CopiedNumber(s.hystereticEnergy)});
  }
  ResultTable->SetRows(rows, copied);
  for (std::size_t i = 0; i < r.stories.size(); ++i) {
    if (heights_ && drift[i] > kElastoplasticDriftLimit) ResultTable->MarkRow(static_cast<int>(i));
  }
  ShowDriftProfile(DriftProfile, drift, heights_.has_value());
  Retranslate();

  {
    const QSignalBlocker blocker(StoryBox);
    const int chosen = StoryBox->currentIndex();
    StoryBox->clear();
    for (std::size_t i = 0; i < r.stories.size(); ++i) StoryBox->addItem(QString::number(i + 1));
    // The first story that yields is the one worth seeing first.
    int first = 0;
    for (std::size_t i = 0; i < r.stories.size(); ++i) {
      if (r.stories[i].yielded) {
        first = static_cast<int>(i);
        break;
      }
    }
    StoryBox->setCurrentIndex(chosen >= 0 && chosen < StoryBox->count() ? chosen : first);
  }
  ShowHysteresisRange();

  double peak = 0.0;
  for (std::size_t f = 0; f < series.frameCount(); ++f) {
    for (double u : series.Displacements(f)) peak = std::max(peak, std::fabs(u));
  }
  Building->SetBuilding(series.stories, peak);
  Player->Load(series.frameCount(), static_cast<double>(series.frameStride) * series.dt);
}

void NonlinearWindow::ShowHysteresisRange() {
  if (!series_ || StoryBox->currentIndex() < 0) return;
  const auto story = static_cast<std::size_t>(StoryBox->currentIndex());
  QList<QPointF> all;
  for (std::size_t f = 0; f < series_->frameCount(); ++f) {
    all.append(QPointF(series_->Drifts(f)[story], series_->Shears(f)[story]));
  }
  // The axes hold the whole loop, so that it grows in a fixed frame.
  FitAxes(HysteresisChart, all);
}

void NonlinearWindow::ShowFrame(int frame) {
  if (!series_ || frame < 0 || static_cast<std::size_t>(frame) >= series_->frameCount()) return;
  const auto f = static_cast<std::size_t>(frame);
  const double time = series_->time[series_->FrameSample(f)];
  const std::vector<double> floors = series_->Displacements(f);
  Building->SetDisplacements(floors, time);
  std::vector<bool> yielded;
  for (int i = 0; i < series_->stories; ++i) yielded.push_back(series_->YieldedBy(i, f));
  Building->SetYielded(std::move(yielded));
  Player->ShowInstant(frame, time);
  for (QChartView* view : {RoofChart, ShearChart}) ShowCursor(view, time);
  const QValueAxis* y = AxisOf(EnergyChart, Qt::Vertical);
  Series(EnergyChart, "cursor")->replace({QPointF(time, y->min()), QPointF(time, y->max())});
  if (StoryBox->currentIndex() >= 0) {
    const auto story = static_cast<std::size_t>(StoryBox->currentIndex());
    QList<QPointF> loop;
    loop.reserve(static_cast<qsizetype>(f) + 1);
    for (std::size_t k = 0; k <= f; ++k) loop.append(QPointF(series_->Drifts(k)[story], series_->Shears(k)[story]));
    Series(HysteresisChart, "now")->replace({loop.back()});
    Series(HysteresisChart, "loop")->replace(loop);
  }
}

QString NonlinearWindow::TableText() const { return ResultTable->AllText().replace(QChar(0x2014), QString()); }

QString NonlinearWindow::PushoverText() const { return CurveTable->AllText(); }

void NonlinearWindow::ComputePushover() {
  const auto caption = [this](const QWidget* box) {
    for (const auto& [label, source] : pushoverCaptions_) {
      if (label->buddy() == box) return label->text();
    }
    return QString();
  };
  // A refused option leaves the curve shown as it is.
  if (run_->Refuse(RangeRefusal({{TargetBox, TargetKindBox->currentText()},
                                 {StepsBox, caption(StepsBox)},
                                 {PushoverGravityBox, caption(PushoverGravityBox)}}))) {
    return;
  }
  ClearPushover();
  const ModalModel model = MakeModalModel(data_, data_.storyCount);
  const NonlinearBuilding building = MakeNonlinearBuilding(model, properties_, Options->hysteresis(),
                                                           PushoverPDeltaBox->isChecked(), PushoverGravityBox->value());
  PushoverOptions options;
  constexpr std::array<LoadPattern, 3> kPatterns = {LoadPattern::Uniform, LoadPattern::Triangular, LoadPattern::Mode1};
  options.pattern = kPatterns.at(static_cast<std::size_t>(std::max(PatternBox->currentIndex(), 0)));
  if (TargetKindBox->currentIndex() == 0) {
    options.targetDrift = TargetBox->value();
  } else {
    options.target = TargetBox->value();
  }
  options.steps = StepsBox->value();
  pushover_ = RunPushover(model, building, options);
  pushoverHeights_.reset();
  if (building.HasHeights()) pushoverHeights_ = building.height;
  run_->MarkResultsCurrent();
  std::vector<double> roof, shear;
  for (const PushoverPoint& p : pushover_->points) {
    roof.push_back(p.roofDisplacement);
    shear.push_back(p.baseShear);
  }
  const int roofDecimals = ColumnDecimals(roof);
  const int shearDecimals = ColumnDecimals(shear);
  std::vector<QStringList> rows;
  std::vector<QStringList> copied;
  for (const PushoverPoint& p : pushover_->points) {
    rows.push_back({QString::number(p.step), FixedNumber(p.roofDisplacement, roofDecimals),
                    FixedNumber(p.baseShear, shearDecimals)});
    copied.push_back({QString(), CopiedNumber(p.roofDisplacement), CopiedNumber(p.baseShear)});
  }
  CurveTable->SetRows(rows, copied);
  {
    const QSignalBlocker blocker(PointSlider);
    PointSlider->setRange(0, static_cast<int>(pushover_->points.size()) - 1);
    PointSlider->setValue(PointSlider->maximum());
    PointSlider->setEnabled(true);
  }
  ShowPushover();
  run_->SetMessage([points = pushover_->points.size()] { return tr("推覆完成：%1 个点。").arg(points); }, false);
}

void NonlinearWindow::ClearPushover() {
  pushover_.reset();
  for (QChartView* view : {CapacityChart, PushoverDriftProfile}) ClearChart(view);
  CurveTable->SetRows({});
  {
    const QSignalBlocker blocker(PointSlider);
    PointSlider->setRange(0, 0);
    PointSlider->setEnabled(false);
  }
  PointLabel->clear();
  PushoverSummary->SetMessage(QString());
}

void NonlinearWindow::ShowPushover() {
  const PushoverResult& r = *pushover_;
  QList<QPointF> curve;
  for (const PushoverPoint& p : r.points) curve.append(QPointF(p.roofDisplacement, p.baseShear));
  Series(CapacityChart, "curve")->replace(curve);
  FitAxes(CapacityChart, curve);
  QXYSeries* yield = Series(CapacityChart, "yield");
  yield->clear();
  const UnitSystem units = Units().current();
  QString summary;
  if (r.firstYield) {
    yield->append(r.firstYield->roofDisplacement, r.firstYield->baseShear);
    summary = tr("首次屈服：第 %1 层，顶点位移 %2，基底剪力 %3。")
                  .arg(r.firstYield->story)
                  .arg(ShownQuantity(r.firstYield->roofDisplacement, LengthUnit(units)),
                       ShownQuantity(r.firstYield->baseShear, ForceUnit(units)));
  } else {
    summary = tr("没有楼层屈服。");
  }
  if (!r.complete) summary += QChar(' ') + tr("曲线未到达目标（位移控制无法跟随回跳）。");
  PushoverSummary->SetMessage(summary);
  NameChart(PushoverDriftProfile,
            pushoverHeights_ ? tr("层间位移角") : TwoLines(tr("层间位移"), LengthUnit(Units().current())), QString(),
            tr("楼层"));
  ShowPushoverPoint(PointSlider->value());
}

void NonlinearWindow::ShowPushoverPoint(int point) {
  if (!pushover_ || point < 0 || point >= static_cast<int>(pushover_->points.size())) return;
  const PushoverPoint& p = pushover_->points[static_cast<std::size_t>(point)];
  Series(CapacityChart, "point")->replace({QPointF(p.roofDisplacement, p.baseShear)});
  // The table follows the slider to the same point; its own choice set the
  // slider and needs no echo.
  if (CurveTable->currentRow() != point) {
    const QSignalBlocker blocker(CurveTable);
    CurveTable->setCurrentCell(point, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  if (QTableWidgetItem* item = CurveTable->item(point, 0)) CurveTable->scrollToItem(item);
  std::vector<double> drift = p.drift;
  if (pushoverHeights_) {
    for (std::size_t i = 0; i < drift.size(); ++i) drift[i] /= (*pushoverHeights_)[i];
  }
  ShowDriftProfile(PushoverDriftProfile, drift, pushoverHeights_.has_value());
  const UnitSystem units = Units().current();
  PointLabel->setText(
      tr("第 %1 步：顶点位移 %2，基底剪力 %3")
          .arg(p.step)
          .arg(ShownQuantity(p.roofDisplacement, LengthUnit(units)), ShownQuantity(p.baseShear, ForceUnit(units))));
}

}  // namespace kelvora

#include "window/analyses/history_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "platform/errors.h"
#include "response/modal_model.h"
#include "window/analyses/record_spectrum_page.h"
#include "window/parts/bounded_spin_box.h"
#include "window/parts/building_view.h"
#include "window/parts/chart_axes.h"
#include "window/parts/damping_box.h"
#include "window/parts/drift_ratio.h"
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

// The instants of the peaks: to the millisecond.
constexpr int kTimeDecimals = 3;

}  // namespace

// One run of the analysis in the worker. The window hands it copies of what
// it needs, so the main window may calculate again while it runs; the
// window reads the outcome only after the worker has finished.
struct HistoryWindow::Job : AnalysisJob {
  ModalModel model;
  std::shared_ptr<const GroundMotion> record;
  HistoryOptions options;
  double scale = 1.0;
  SeriesRecorder recorder{kMaxFrames};
  std::optional<HistoryResult> result;

  void Compute() override {
    const std::shared_ptr<const GroundMotion> source = ScaledRecord(record, scale);
    total = source->steps();
    result = RunTimeHistory(model, *source, options, &recorder,
                            [this](std::size_t stepsDone, std::size_t steps) { return Report(stepsDone, steps); });
  }
  bool produced() const override { return result.has_value(); }
};

HistoryWindow::HistoryWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(store),
      properties_(properties),
      dialogs_(dialogs),
      guard_([this](const std::string& text) { run_->ShowError(text); }) {
  setObjectName(QStringLiteral("HistoryWindow"));
  BuildControls();
  run_->PauseOnHide(Player->playback());
  new PlotExport(this, dialogs_, guard_);
  ClearResults();
  ShowModePeriods();
  Retranslate();
  if (stale) StoryDataEdited();
  FitWindowToScreen(this, QSize(1280, 900));
}

HistoryWindow::~HistoryWindow() = default;

bool HistoryWindow::busy() const { return run_->busy(); }

const GroundMotion* HistoryWindow::record() const { return Loader->record().get(); }

Playback* HistoryWindow::playback() const { return Player->playback(); }

void HistoryWindow::BuildControls() {
  auto* options = new QGroupBox(this);
  options->setObjectName(QStringLiteral("OptionsBox"));
  OptionsBox = options;
  // The record on a line of its own above the options, so that a long
  // record name never covers them.
  auto* optionLines = new QVBoxLayout(options);
  Loader = new RecordLoader(dialogs_, guard_, options);
  auto* optionRow = new QHBoxLayout;
  optionLines->addWidget(Loader);
  optionLines->addLayout(optionRow);

  auto addOption = [&](const char* caption, QWidget* box, const QString& tip) {
    auto* label = new QLabel(options);
    optionCaptions_.emplace_back(label, caption);
    label->setBuddy(box);
    label->setToolTip(tip);
    box->setToolTip(tip);
    optionRow->addWidget(label);
    optionRow->addWidget(box);
  };
  DampingBox = MakeBoundedDampingBox(options, "DampingBox");
  // 0 is 全部, every mode of the last Calculate.
  ModesBox = new BoundedSpinBox(options, "ModesBox", 0, std::max(data_.resultStories(), 1));
  ScaleBox = MakeScaleBox(options, "ScaleBox");
  GravityBox = new GravitySpinBox(options, "GravityBox");
  ComputeButton = new QPushButton(options);
  ComputeButton->setObjectName(QStringLiteral("ComputeButton"));
  ComputeButton->setToolTip(tr("Compute the response of the last calculated building to the record"));

  addOption(QT_TR_NOOP("阻尼比"), DampingBox, tr("Damping ratio of every mode"));
  addOption(QT_TR_NOOP("振型数"), ModesBox,
            tr("Number of modes superposed, the longest periods first (all by default)"));
  addOption(QT_TR_NOOP("比例"), ScaleBox, tr("Scale factor applied to the record's accelerations"));
  addOption(QT_TR_NOOP("g"), GravityBox,
            tr("The record's unit g in the story data's units: 9.80665 for masses in t and stiffnesses in kN/m "
               "(displacements in m, shears in kN)"));
  optionRow->addStretch(1);
  optionRow->addWidget(ComputeButton);

  RecordAnalysis::Hooks hooks;
  hooks.hasInput = [this] { return record() != nullptr; };
  hooks.noInput = [] { return tr("请先载入地震记录。"); };
  hooks.start = [this] { StartComputation(); };
  hooks.showsResults = [this] { return result_.has_value(); };
  hooks.optionsNotice = [] { return tr("参数已修改：此处结果仍按原参数。请按“计算”更新。"); };
  hooks.busyChanged = [this](bool busy) { ComputeButton->setEnabled(!busy); };
  // Nothing is shown that the options could contradict.
  hooks.unfinished = [this] { run_->MarkResultsCurrent(); };
  run_ = new RecordAnalysis(this, guard_, dialogs_, std::move(hooks));
  run_->worker()->progressBar()->setToolTip(tr("Progress of the time-history analysis"));

  auto* motion = new QGroupBox(this);
  motion->setObjectName(QStringLiteral("MotionBox"));
  MotionBox = motion;
  auto* motionLayout = new QGridLayout(motion);
  Building = new BuildingView(motion);
  Building->setObjectName(QStringLiteral("BuildingView"));
  Player = new PlaybackBar(guard_, motion);
  motionLayout->addWidget(Building, 0, 0);
  motionLayout->addWidget(Player, 1, 0);
  motionLayout->setRowStretch(0, 1);

  auto* histories = new QGroupBox(this);
  histories->setObjectName(QStringLiteral("HistoryBox"));
  HistoryBox = histories;
  auto* historyLayout = new QVBoxLayout(histories);
  GroundChart = MakeTimeChart(histories, "GroundChart", tr("Ground acceleration of the record, scaled, in g"));
  RoofChart = MakeTimeChart(histories, "RoofChart", tr("Displacement of the roof relative to the ground"));
  ShearChart = MakeTimeChart(histories, "ShearChart", tr("Base shear"));
  historyLayout->addWidget(GroundChart);
  historyLayout->addWidget(RoofChart);
  historyLayout->addWidget(ShearChart);
  for (QChartView* view : {GroundChart, RoofChart, ShearChart}) view->setMinimumSize(360, 150);
  LineUpTimeCharts({GroundChart, RoofChart, ShearChart});

  auto* envelopes = new QGroupBox(this);
  envelopes->setObjectName(QStringLiteral("PeakBox"));
  PeakBox = envelopes;
  auto* envelopeLayout = new QGridLayout(envelopes);
  DisplacementProfile =
      MakeProfileChart(envelopes, "DisplacementProfile", tr("Peak absolute floor displacement per story"));
  DriftProfile = MakeProfileChart(envelopes, "DriftProfile", tr("Peak inter-story drift per story"));
  ShearProfile = MakeProfileChart(envelopes, "ShearProfile", tr("Peak story shear per story"));
  int column = 0;
  for (QChartView* view : {DisplacementProfile, DriftProfile, ShearProfile}) {
    view->setMinimumSize(110, 170);
    envelopeLayout->addWidget(view, 0, column++, 2, 1);
  }
  PeakTable = new QTableWidget(0, 7, envelopes);
  PeakTable->setObjectName(QStringLiteral("PeakTable"));
  // The headings' captions are given by Retranslate.
  const std::array<QString, 7> tips = {
      tr("Story, 1 = lowest"),      tr("Peak absolute floor displacement"), tr("Time of the peak displacement"),
      tr("Peak inter-story drift"), tr("Time of the peak drift"),           tr("Peak story shear"),
      tr("Time of the peak shear"),
  };
  for (int c = 0; c < static_cast<int>(tips.size()); ++c) {
    auto* item = new QTableWidgetItem;
    item->setToolTip(tips[static_cast<std::size_t>(c)]);
    PeakTable->setHorizontalHeaderItem(c, item);
  }
  PeakTable->verticalHeader()->hide();
  PeakTable->verticalHeader()->setDefaultSectionSize(20);
  PeakTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PeakTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  PeakTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PeakTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CopyButton = new QPushButton(envelopes);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  CopyButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  envelopeLayout->addWidget(PeakTable, 0, 3);
  envelopeLayout->addWidget(CopyButton, 1, 3, Qt::AlignRight);
  for (int c = 0; c < 3; ++c) envelopeLayout->setColumnStretch(c, 1);

  // The plots fill the window; on a screen too small for their least
  // usable sizes they scroll under the options, which stay in reach.
  auto* plots = new QWidget;
  plots->setObjectName(QStringLiteral("PlotsPage"));
  auto* top = new QHBoxLayout;
  top->addWidget(motion, 1);
  top->addWidget(histories, 4);
  auto* plotLayout = new QVBoxLayout(plots);
  plotLayout->setContentsMargins(0, 0, 0, 0);
  plotLayout->addLayout(top, 5);
  plotLayout->addWidget(envelopes, 3);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("PlotsArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(plots);
  // The record's spectrum on a page of its own beside the time plots: both
  // want the window's full width.
  SpectrumPage = new RecordSpectrumPage(dialogs_, guard_, this);
  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("ResultTabs"));
  Tabs->addTab(scroll, QString());
  Tabs->addTab(SpectrumPage, QString());
  auto* page = new QVBoxLayout(this);
  page->addWidget(options);
  page->addLayout(run_->statusRow());
  page->addWidget(Tabs, 1);

  std::vector<QWidget*> order = Loader->tabOrder();
  order.insert(order.end(), {DampingBox, ModesBox, ScaleBox, GravityBox, ComputeButton, run_->worker()->cancelButton(),
                             Player->playButton(), Player->speedBox(), Player->slider(), PeakTable, CopyButton});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connect(Loader->button(), &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  // A record of another window, or the processing changed, as a new record
  // loaded or an option changed.
  connect(Loader, &RecordLoader::recordChosen, this, [this] {
    run_->SetMessage({}, false);
    ShowRecordSpectrum();
    run_->Start();
  });
  connect(Loader, &RecordLoader::processingChanged, this, [this] {
    run_->OptionChanged();
    ShowRecordSpectrum();
  });
  connect(ComputeButton, &QPushButton::clicked, this, [this] { ComputeButtonClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { CopyButtonClick(); });
  for (QDoubleSpinBox* box : {DampingBox, ScaleBox, GravityBox}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
      run_->OptionChanged();
      guard_.Run([this] { ShowRecordSpectrum(); });
    });
  }
  connect(ModesBox, &QSpinBox::valueChanged, this, [this] { run_->OptionChanged(); });
  Loader->SetRunOptions(ScaleBox->value(), GravityBox->value());
  connect(&Units(), &UnitSetting::changed, this, [this] { guard_.Run([this] { Retranslate(); }); });
  connect(Player, &PlaybackBar::frameChanged, this, [this](int frame) { guard_.Run([&] { ShowFrame(frame); }); });
}

void HistoryWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void HistoryWindow::Retranslate() {
  setWindowTitle(tr("时程分析"));
  OptionsBox->setTitle(tr("记录与参数"));
  for (const auto& [label, caption] : optionCaptions_) label->setText(tr(caption));
  ModesBox->SetSpecialText(tr("全部"));
  ComputeButton->setText(tr("计算"));
  run_->Retranslate();

  MotionBox->setTitle(tr("运动"));
  HistoryBox->setTitle(tr("时程"));
  const UnitSystem units = Units().current();
  const std::string_view length = LengthUnit(units);
  const std::string_view force = ForceUnit(units);
  NameChart(GroundChart, WithUnit(tr("地面加速度"), "g"), tr("t (s)"), tr("a (g)"));
  NameChart(RoofChart, WithUnit(tr("顶层位移"), length), tr("t (s)"), WithUnit(tr("u"), length));
  NameChart(ShearChart, WithUnit(tr("基底剪力"), force), tr("t (s)"), WithUnit(tr("V"), force));

  PeakBox->setTitle(tr("各层峰值"));
  // The narrow profiles put the unit on a line of its own under the
  // quantity, as the table's headings do, so that a small window never cuts
  // their titles short (the chart's title is HTML).
  const auto twoLines = [](const QString& caption, std::string_view unit) {
    return WithUnit(caption, unit).replace(QStringLiteral(" ("), QStringLiteral("<br>("));
  };
  NameChart(DisplacementProfile, twoLines(tr("位移"), length), QString(), tr("楼层"));
  NameChart(ShearProfile, twoLines(tr("层剪力"), force), QString(), tr("楼层"));
  const std::array<QString, 7> headings = {
      tr("楼层"),     WithUnit(tr("峰值位移"), length),  tr("时刻 (s)"), WithUnit(tr("峰值层间位移"), length),
      tr("时刻 (s)"), WithUnit(tr("峰值层剪力"), force), tr("时刻 (s)")};
  for (int c = 0; c < static_cast<int>(headings.size()); ++c) {
    // The unit on a line of its own keeps the number columns narrow.
    QString heading = headings[static_cast<std::size_t>(c)];
    const qsizetype unit = heading.lastIndexOf(QStringLiteral(" ("));
    if (unit > 0) heading[unit] = QChar('\n');
    PeakTable->horizontalHeaderItem(c)->setText(heading);
  }
  NameDrifts();
  CopyButton->setText(tr("复制表格"));
  Tabs->setTabText(0, tr("时程"));
  Tabs->setTabText(1, tr("记录反应谱"));
  Tabs->setTabToolTip(1, tr("The record's response spectrum over a design spectrum"));
  SpectrumPage->Retranslate();
}

void HistoryWindow::LoadButtonClick() {
  guard_.Run([this] {
    if (!Loader->Load()) return;
    run_->SetMessage({}, false);
    ShowRecordSpectrum();
    run_->Start();
  });
}

void HistoryWindow::ComputeButtonClick() {
  guard_.Run([this] { run_->Start(); });
}

void HistoryWindow::CopyButtonClick() {
  guard_.Run([this] {
    QApplication::clipboard()->setText(TableText());
    run_->SetMessage([stories = PeakTable->rowCount()] { return tr("已复制 %1 层的峰值到剪贴板。").arg(stories); },
                     false);
  });
}

QString HistoryWindow::TableText() const {
  QString text;
  for (int c = 0; c < PeakTable->columnCount(); ++c) {
    if (c > 0) text += QChar('\t');
    text += PeakTable->horizontalHeaderItem(c)->text().replace(QChar('\n'), QChar(' '));
  }
  text += QChar('\n');
  for (int r = 0; r < PeakTable->rowCount(); ++r) {
    for (int c = 0; c < PeakTable->columnCount(); ++c) {
      if (c > 0) text += QChar('\t');
      text += CopiedCellText(PeakTable->item(r, c));
    }
    text += QChar('\n');
  }
  return text;
}

void HistoryWindow::CalculationCompleted() {
  run_->CalculationCompleted(
      [this] {
        ModesBox->SetAllowedRange(0, std::max(data_.resultStories(), 1));
        ShowModePeriods();
      },
      {}, [this] { ClearResults(); });
}

void HistoryWindow::StoryPropertiesChanged() {
  guard_.Run([this] {
    // Stale results stay as they are, where the user left them: the
    // properties follow a new story count at once, and the next Calculate
    // shows them.
    if (run_->tableEdited()) return;
    if (result_ && series_) ShowResults();
  });
}

void HistoryWindow::NameDrifts() {
  if (heights_) {
    NameChart(DriftProfile, tr("层间位移角"), QString(), tr("楼层"));
    PeakTable->horizontalHeaderItem(3)->setText(tr("峰值层间\n位移角"));
    PeakTable->horizontalHeaderItem(3)->setToolTip(tr("Peak inter-story drift over the story height, as 1/x"));
  } else {
    const QString caption = WithUnit(tr("层间位移"), LengthUnit(Units().current()));
    NameChart(DriftProfile, QString(caption).replace(QStringLiteral(" ("), QStringLiteral("<br>(")), QString(),
              tr("楼层"));
    QString heading = WithUnit(tr("峰值层间位移"), LengthUnit(Units().current()));
    const qsizetype unit = heading.lastIndexOf(QStringLiteral(" ("));
    if (unit > 0) heading[unit] = QChar('\n');
    PeakTable->horizontalHeaderItem(3)->setText(heading);
    PeakTable->horizontalHeaderItem(3)->setToolTip(tr("Peak inter-story drift"));
  }
  FitTableWidth();
}

void HistoryWindow::ShowRecordSpectrum() {
  Loader->SetRunOptions(ScaleBox->value(), GravityBox->value());
  SpectrumPage->SetRecord(Loader->processed(), ScaleBox->value(), DampingRatio(DampingBox), GravityBox->value(),
                          Loader->processingFailure());
}

void HistoryWindow::ShowModePeriods() {
  std::vector<double> periods;
  // Without results of a Calculate the page marks no periods.
  if (data_.resultStories() > 0) {
    try {
      periods = MakeModalModel(data_, data_.storyCount).period;
    } catch (const Error&) {
      periods.clear();
    }
  }
  SpectrumPage->SetModePeriods(std::move(periods));
}

void HistoryWindow::StoryDataEdited() { run_->StoryDataEdited(); }

void HistoryWindow::StartComputation() {
  // A refused processing leaves the results shown as they are.
  std::shared_ptr<const GroundMotion> source = Loader->Processed();
  ModalModel model = MakeModalModel(data_, data_.storyCount);
  // More modes than the building has stay as given, to be refused.
  ModesBox->SetAllowedRange(0, model.stories);
  const auto caption = [this](const QWidget* box) {
    for (const auto& [label, text] : optionCaptions_) {
      if (label->buddy() == box) return label->text();
    }
    return QString();
  };
  if (run_->Refuse(RangeRefusal({{DampingBox, caption(DampingBox)},
                                 {ModesBox, caption(ModesBox)},
                                 {ScaleBox, caption(ScaleBox)},
                                 {GravityBox, caption(GravityBox)}}))) {
    return;
  }
  ClearResults();
  auto job = std::make_shared<Job>();
  job->model = std::move(model);
  job->record = std::move(source);
  job->options.damping = DampingRatio(DampingBox);
  job->options.modes = ModesBox->value();
  job->options.gravity = GravityBox->value();
  job->scale = ScaleBox->value();
  job->total = job->record->steps();
  run_->Launch(
      job, [steps = job->record->steps()] { return tr("正在计算 %1 步…").arg(steps); },
      [this](const std::shared_ptr<Job>& done) { ShowRun(*done); });
}

void HistoryWindow::ShowRun(Job& job) {
  result_ = std::move(job.result);
  series_ = std::make_unique<SeriesRecorder>(std::move(job.recorder));
  ShowResults();
  run_->SetMessage(
      [steps = result_->steps, modes = result_->modes, damping = result_->damping] {
        return tr("完成：%1 步，%2 个振型，阻尼比 %3。").arg(steps).arg(modes).arg(DampingPercentText(damping));
      },
      false);
}

void HistoryWindow::ClearResults() {
  Player->Load(0, 1.0);
  result_.reset();
  series_.reset();
  run_->MarkResultsCurrent();
  for (QChartView* view : {GroundChart, RoofChart, ShearChart, DisplacementProfile, DriftProfile, ShearProfile}) {
    ClearChart(view);
  }
  PeakTable->setRowCount(0);
  FitTableWidth();
  Building->Clear();
}

void HistoryWindow::ShowResults() {
  const SeriesRecorder& series = *series_;
  ShowSeries(GroundChart, series.time, series.groundAcceleration);
  ShowSeries(RoofChart, series.time, series.roofDisplacement);
  ShowSeries(ShearChart, series.time, series.baseShear);

  const std::vector<StoryPeaks>& stories = result_->stories;
  std::vector<double> displacement;
  std::vector<double> drift;
  std::vector<double> shear;
  // The peak drift ratio is the peak drift over the height: the height is
  // constant in time.
  heights_ = KnownHeights(properties_, static_cast<int>(stories.size()));
  NameDrifts();
  PeakTable->setRowCount(static_cast<int>(stories.size()));
  std::vector<double> drifts;
  for (std::size_t i = 0; i < stories.size(); ++i) {
    const StoryPeaks& s = stories[i];
    displacement.push_back(s.displacement);
    drift.push_back(heights_ ? s.drift / (*heights_)[i] : s.drift);
    drifts.push_back(s.drift);
    shear.push_back(s.shear);
  }
  // One count of decimals a column, every digit when copied.
  const int displacementDecimals = ColumnDecimals(displacement);
  const int driftDecimals = ColumnDecimals(drifts);
  const int shearDecimals = ColumnDecimals(shear);
  for (std::size_t i = 0; i < stories.size(); ++i) {
    const StoryPeaks& s = stories[i];
    const std::array<std::pair<QString, QString>, 7> cells = {{
        {QString::number(s.story), QString()},
        {FixedNumber(s.displacement, displacementDecimals), CopiedNumber(s.displacement)},
        {FixedNumber(s.displacementTime, kTimeDecimals), CopiedNumber(s.displacementTime)},
        {heights_ ? DriftRatioText(drift[i]) : FixedNumber(s.drift, driftDecimals), CopiedNumber(drift[i])},
        {FixedNumber(s.driftTime, kTimeDecimals), CopiedNumber(s.driftTime)},
        {FixedNumber(s.shear, shearDecimals), CopiedNumber(s.shear)},
        {FixedNumber(s.shearTime, kTimeDecimals), CopiedNumber(s.shearTime)},
    }};
    for (std::size_t c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c].first);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (!cells[c].second.isNull()) item->setData(kCopiedTextRole, cells[c].second);
      PeakTable->setItem(static_cast<int>(i), static_cast<int>(c), item);
    }
  }
  FitTableWidth();
  ShowProfile(DisplacementProfile, displacement);
  ShowProfile(DriftProfile, drift);
  ShowProfile(ShearProfile, shear);

  const double peak = displacement.empty() ? 0.0 : *std::max_element(displacement.begin(), displacement.end());
  Building->SetBuilding(series.stories, peak);
  const std::size_t frames = series.frameCount();
  Player->Load(frames, static_cast<double>(series.frameStride) * series.dt);
}

void HistoryWindow::FitTableWidth() {
  // The table is as wide as its columns; the profiles take the rest.
  PeakTable->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
  PeakTable->setFixedWidth(PeakTable->horizontalHeader()->length() +
                           PeakTable->verticalScrollBar()->sizeHint().width() + 2 * PeakTable->frameWidth());
}

void HistoryWindow::ShowFrame(int frame) {
  if (!series_ || frame < 0 || static_cast<std::size_t>(frame) >= series_->frameCount()) return;
  const auto f = static_cast<std::size_t>(frame);
  const double time = series_->time[f * series_->frameStride];
  Building->SetDisplacements(series_->Frame(f), time);
  Player->ShowInstant(frame, time);
  for (QChartView* view : {GroundChart, RoofChart, ShearChart}) ShowCursor(view, time);
}

}  // namespace kelvora

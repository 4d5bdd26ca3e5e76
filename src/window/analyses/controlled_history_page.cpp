#include "window/analyses/controlled_history_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "files/csv_file.h"
#include "response/modal_model.h"
#include "response/nonlinear/devices.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/nonlinear/story_spring.h"
#include "response/units.h"
#include "window/analyses/devices_page.h"
#include "window/analyses/isolation_comparison.h"
#include "window/parts/bounded_spin_box.h"
#include "window/parts/building_view.h"
#include "window/parts/chart_axes.h"
#include "window/parts/copyable_table.h"
#include "window/parts/device_recorder.h"
#include "window/parts/drift_ratio.h"
#include "window/parts/growing_loop.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window/parts/motion_box.h"
#include "window/parts/nonlinear_charts.h"
#include "window/parts/nonlinear_options_box.h"
#include "window/parts/playback.h"
#include "window/parts/playback_bar.h"
#include "window/parts/record_analysis.h"
#include "window/parts/record_loader.h"
#include "window/parts/run_options_box.h"
#include "window/parts/screen_fit.h"
#include "window/parts/time_plot.h"
#include "window/parts/xy_chart.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

using nonlinear_charts::FitAxes;
using nonlinear_charts::TwoLines;

namespace {

constexpr int kStoryColumns = 5;
constexpr int kDeviceColumns = 5;

// The energy plot's bands, bottom up, in the order of their colours and
// captions.
constexpr std::array<const char*, 3> kEnergyBands = {"damping", "hysteretic", "devices"};
const std::array<QColor, 3> kEnergyColours = {QColor(90, 130, 220), QColor(220, 90, 70), QColor(60, 170, 90)};
// The building without devices, drawn against the controlled one.
const QColor kBareColour(120, 120, 120);
const QColor kControlledColour(0, 0, 170);

QString ColourSwatch(const QColor& colour, const QString& text) {
  return QStringLiteral("<span style=\"color:%1\">■</span>&nbsp;%2").arg(colour.name(), text.toHtmlEscaped());
}

}  // namespace

// Both runs in the worker, on copies of what they need: the building
// without devices first, then with them.
struct ControlledHistoryPage::Job : AnalysisJob {
  ModalModel model;
  NonlinearBuilding controlledBuilding;
  NonlinearBuilding bareBuilding;
  std::shared_ptr<const GroundMotion> record;
  double scale = 1.0;
  NonlinearHistoryOptions options;
  ReportSettings report;  // the report's settings of the runs, the record aside
  std::unique_ptr<DeviceRecorder> recorder;
  std::unique_ptr<NonlinearRecorder> bareRecorder;
  std::optional<NonlinearResult> controlled;
  std::optional<NonlinearResult> bare;
  // With story 1 declared an isolation layer, run after the other two. A run
  // the isolation refuses leaves its reason and the other two results.
  std::optional<IsolationRun> isolation;

  void Compute() override {
    const std::shared_ptr<const GroundMotion> source = ScaledRecord(record, scale);
    const std::size_t steps = source->steps();
    const std::size_t runs = isolation ? 3 : 2;
    total = runs * steps;
    bare = RunNonlinearHistory(model, bareBuilding, *source, options, bareRecorder.get(),
                               [&](std::size_t reached, std::size_t) { return Report(reached, runs * steps); });
    if (!bare) return;
    controlled =
        RunNonlinearHistory(model, controlledBuilding, *source, options, recorder.get(),
                            [&](std::size_t reached, std::size_t) { return Report(steps + reached, runs * steps); });
    if (!controlled || !isolation) return;
    const bool finished = isolation->Run(*source, options, [&](std::size_t reached, std::size_t all) {
      return Report(2 * steps + (all > 0 ? reached * steps / all : 0), runs * steps);
    });
    if (!finished) controlled.reset();
  }
  bool produced() const override { return bare.has_value() && controlled.has_value(); }
};

ControlledHistoryPage::ControlledHistoryPage(const ModalData& store, const StoryProperties& properties,
                                             Dialogs& dialogs, HandlerGuard& guard, RecordAnalysis& run,
                                             const DevicesPage& devices, std::function<bool()> isolationLayer)
    : data_(store),
      properties_(properties),
      dialogs_(dialogs),
      guard_(guard),
      run_(run),
      devices_(devices),
      isolationLayer_(std::move(isolationLayer)) {
  setObjectName(QStringLiteral("HistoryTab"));
  BuildControls();
  ClearResults();
  Retranslate();
}

ControlledHistoryPage::~ControlledHistoryPage() = default;

const GroundMotion* ControlledHistoryPage::record() const { return Loader->record().get(); }
Playback* ControlledHistoryPage::playback() const { return Motion->player()->playback(); }
void ControlledHistoryPage::FocusRecord() { Loader->button()->setFocus(); }

void ControlledHistoryPage::ShowBusy(bool busy) {
  ComputeButton->setEnabled(!busy);
  ShowSummary();
}

QString ControlledHistoryPage::StoryTableText() const {
  return StoryTable->AllText().replace(QChar(0x2014), QString());
}
QString ControlledHistoryPage::DeviceTableText() const {
  return DeviceTable->AllText().replace(QChar(0x2014), QString());
}

void ControlledHistoryPage::BuildControls() {
  OptionsBox = new RunOptionsBox(run_, guard_, this);
  Loader = OptionsBox->AddLoader(dialogs_, [this] { return Options->gravity(); });
  Options = new NonlinearOptionsBox(OptionsBox);
  OptionsBox->lines()->addWidget(Options);
  Options->SetStories(data_.resultStories());
  ComputeButton = OptionsBox->AddComputeButton(
      Options->row(0), tr("Compute the building with its devices and without them under the record"));
  ScaleBox = OptionsBox->AddScale(Options->row(1));
  Options->row(1)->addStretch(1);

  SummaryLabel = new MessageLine(MessageLine::Kind::Plain, this);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));

  Motion = new MotionBox(guard_, nullptr);

  Loop = new GrowingLoop(guard_, "DeviceBox", "LoopChart", tr("The damper whose force–drift loop is drawn"),
                         tr("The damper's story force against the story drift up to the instant shown"),
                         QColor(0, 120, 60));

  CompareBox = new QGroupBox;
  CompareBox->setObjectName(QStringLiteral("CompareBox"));
  auto* compareLayout = new QGridLayout(CompareBox);
  CompareLegend = new QLabel(CompareBox);
  CompareLegend->setObjectName(QStringLiteral("CompareLegend"));
  CompareLegend->setWordWrap(true);
  DriftProfile =
      MakeProfileChart(CompareBox, "DriftProfile", tr("Peak drift (ratio) per story, with and without the devices"));
  ShearProfile = MakeProfileChart(CompareBox, "ShearProfile", tr("Peak story shear, with and without the devices"));
  RoofChart = MakeTimeChart(CompareBox, "RoofChart",
                            tr("Roof displacement relative to the ground, with and without the devices"));
  for (QChartView* view : {DriftProfile, ShearProfile, RoofChart}) {
    AddLine(view, "bare", QPen(kBareColour, 1.2, Qt::DashLine));
    if (auto* own = NamedSeries(view, view == RoofChart ? "data" : "profile"))
      own->setPen(QPen(kControlledColour, 1.5));
  }
  DriftProfile->setMinimumSize(150, 200);
  ShearProfile->setMinimumSize(150, 200);
  RoofChart->setMinimumSize(260, 200);
  compareLayout->addWidget(CompareLegend, 0, 0, 1, 3);
  compareLayout->addWidget(DriftProfile, 1, 0);
  compareLayout->addWidget(ShearProfile, 1, 1);
  compareLayout->addWidget(RoofChart, 1, 2);
  compareLayout->setColumnStretch(0, 1);
  compareLayout->setColumnStretch(1, 1);
  compareLayout->setColumnStretch(2, 2);

  EnergyBox = new QGroupBox;
  EnergyBox->setObjectName(QStringLiteral("EnergyBox"));
  auto* energyLayout = new QVBoxLayout(EnergyBox);
  EnergyLegend = new QLabel(EnergyBox);
  EnergyLegend->setObjectName(QStringLiteral("EnergyLegend"));
  EnergyLegend->setWordWrap(true);
  EnergyChart =
      MakeXYPlot(EnergyBox, "EnergyChart",
                 tr("Energy dissipated from rest, stacked: inherent damping, hysteresis of the stories, devices"));
  QLineSeries* below = nullptr;
  for (std::size_t i = 0; i < kEnergyBands.size(); ++i) {
    auto* upper = new QLineSeries(EnergyChart->chart());
    auto* band = new QAreaSeries(upper, below);
    band->setObjectName(QString::fromLatin1(kEnergyBands[i]));
    band->setColor(kEnergyColours[i]);
    band->setBorderColor(kEnergyColours[i].darker(130));
    AddSeries(EnergyChart, band);
    below = upper;
  }
  AddLine(EnergyChart, "cursor", QPen(QColor(220, 0, 0), 1.5));
  EnergyChart->setMinimumSize(260, 170);
  energyLayout->addWidget(EnergyLegend);
  energyLayout->addWidget(EnergyChart, 1);

  TablesBox = new QGroupBox;
  TablesBox->setObjectName(QStringLiteral("TablesBox"));
  auto* tablesLayout = new QGridLayout(TablesBox);
  StoryTable = new CopyableTable(QStringList(kStoryColumns, QString()), TablesBox);
  StoryTable->setObjectName(QStringLiteral("StoryTable"));
  DeviceTable = new CopyableTable(QStringList(kDeviceColumns, QString()), TablesBox);
  DeviceTable->setObjectName(QStringLiteral("DeviceResultTable"));
  CopyStoriesButton = new QPushButton(TablesBox);
  CopyStoriesButton->setObjectName(QStringLiteral("CopyStoriesButton"));
  CopyDevicesButton = new QPushButton(TablesBox);
  CopyDevicesButton->setObjectName(QStringLiteral("CopyDeviceResultsButton"));
  StoryTable->setMinimumHeight(150);
  DeviceTable->setMinimumHeight(120);
  Isolation = new IsolationComparisonBox(guard_, TablesBox);
  // One above the other, each as wide as the page: side by side their
  // headings would not fit a 1024-pixel screen.
  tablesLayout->addWidget(StoryTable, 0, 0);
  tablesLayout->addWidget(CopyStoriesButton, 1, 0, Qt::AlignRight);
  tablesLayout->addWidget(DeviceTable, 2, 0);
  tablesLayout->addWidget(CopyDevicesButton, 3, 0, Qt::AlignRight);
  tablesLayout->addWidget(Isolation, 4, 0);

  // The building and the loop side by side, the comparison under them, then
  // the energies and the tables; the options scroll with them, as in the
  // nonlinear window, so that a small screen shows the building with its
  // loop once the options are scrolled away.
  auto* plots = new QWidget;
  plots->setObjectName(QStringLiteral("PlotsPage"));
  auto* top = new QHBoxLayout;
  top->addWidget(Motion, 1);
  top->addWidget(Loop, 1);
  auto* plotLayout = new QVBoxLayout(plots);
  plotLayout->setContentsMargins(0, 0, 0, 0);
  plotLayout->addWidget(OptionsBox);
  plotLayout->addWidget(SummaryLabel);
  plotLayout->addLayout(top, 3);
  plotLayout->addWidget(CompareBox, 3);
  plotLayout->addWidget(EnergyBox, 2);
  plotLayout->addWidget(TablesBox, 2);
  auto* scroll = ScrollingArea(this, QStringLiteral("PlotsArea"), plots);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll, 1);

  std::vector<QWidget*> order = Loader->tabOrder();
  std::ranges::copy(Options->tabOrder(ComputeButton), std::back_inserter(order));
  order.push_back(ScaleBox);
  std::ranges::copy(Motion->player()->tabOrder(), std::back_inserter(order));
  order.insert(order.end(), {Loop->chooser(), StoryTable, DeviceTable, CopyStoriesButton, CopyDevicesButton});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connect(OptionsBox, &RunOptionsBox::recordChosen, this, &ControlledHistoryPage::recordChosen);
  connect(Options, &NonlinearOptionsBox::changed, OptionsBox, &RunOptionsBox::OptionChanged);
  OptionsBox->FollowRunOptions();
  connect(CopyStoriesButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(StoryTableText(),
                [rows = StoryTable->rowCount()] { return tr("已复制 %1 层的结果到剪贴板。").arg(rows); });
    });
  });
  connect(CopyDevicesButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(DeviceTableText(),
                [rows = DeviceTable->rowCount()] { return tr("已复制 %n 个阻尼器的结果到剪贴板。", nullptr, rows); });
    });
  });
  connect(Motion->player(), &PlaybackBar::frameChanged, this,
          [this](int frame) { guard_.Run([&] { ShowFrame(frame); }); });
  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      Retranslate();
      if (controlled_ && series_) ShowResults();
    });
  });
}

void ControlledHistoryPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void ControlledHistoryPage::Retranslate() {
  OptionsBox->setTitle(tr("记录与参数"));
  const UnitSystem units = Units().current();
  const std::string_view length = LengthUnit(units);
  const std::string_view force = ForceUnit(units);
  Motion->setTitle(tr("运动（有控结构）"));
  Loop->setTitle(tr("阻尼器滞回曲线"));
  Loop->caption()->setText(tr("阻尼器"));
  NameChart(Loop->chart(), QString(), WithUnit(tr("层间位移"), length), WithUnit(tr("阻尼力"), force));
  CompareBox->setTitle(tr("有控与无控"));
  CompareLegend->setText(ColourSwatch(kControlledColour, tr("有控（含装置）")) + QStringLiteral(" &nbsp; ") +
                         ColourSwatch(kBareColour, tr("无控（无装置）")));
  const bool ratios = heights_.has_value() || !controlled_;
  NameChart(DriftProfile, ratios ? tr("峰值层间位移角") : TwoLines(tr("峰值层间位移"), length), QString(), tr("楼层"));
  NameChart(ShearProfile, TwoLines(tr("峰值层剪力"), force), QString(), tr("楼层"));
  NameChart(RoofChart, WithUnit(tr("顶层位移"), length), tr("t (s)"), WithUnit(tr("u"), length));
  EnergyBox->setTitle(tr("耗能分配"));
  const std::string energyUnit = std::string(force) + "·" + std::string(length);
  NameChart(EnergyChart, QString(), tr("t (s)"),
            WithUnit(tr("E"), units == UnitSystem::None ? std::string_view() : energyUnit));
  const std::array<QString, 3> bands = {tr("固有阻尼"), tr("楼层滞回"), tr("装置")};
  QStringList legend;
  for (std::size_t i = 0; i < kEnergyBands.size(); ++i) {
    NamedSeries<QAreaSeries>(EnergyChart, kEnergyBands[i])->setName(bands[i]);
    legend << ColourSwatch(kEnergyColours[i], bands[i]);
  }
  EnergyLegend->setText(legend.join(QStringLiteral(" &nbsp; ")));
  TablesBox->setTitle(tr("各层与装置"));
  const QString drift = ratios ? tr("层间位移角") : WithUnit(tr("层间位移"), length);
  const std::array<QString, kStoryColumns> storyHeadings = {
      tr("楼层"), tr("无控") + QChar(' ') + drift, tr("有控") + QChar(' ') + drift, WithUnit(tr("无控 剪力"), force),
      WithUnit(tr("有控 剪力"), force)};
  for (int c = 0; c < kStoryColumns; ++c) {
    StoryTable->horizontalHeaderItem(c)->setText(storyHeadings[static_cast<std::size_t>(c)]);
  }
  const std::array<QString, kDeviceColumns> deviceHeadings = {
      tr("楼层"), tr("类型"), WithUnit(tr("峰值力"), force), WithUnit(tr("峰值速度"), std::string(length) + "/s"),
      WithUnit(tr("耗能"), units == UnitSystem::None ? std::string_view() : energyUnit)};
  for (int c = 0; c < kDeviceColumns; ++c) {
    DeviceTable->horizontalHeaderItem(c)->setText(deviceHeadings[static_cast<std::size_t>(c)]);
  }
  CopyStoriesButton->setText(tr("复制各层表格"));
  CopyDevicesButton->setText(tr("复制装置表格"));
  CopyStoriesButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  CopyDevicesButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  if (series_) {
    QComboBox* devices = Loop->chooser();
    const QSignalBlocker blocker(devices);
    for (int d = 0; d < devices->count(); ++d) {
      const DeviceRecorder::Damper& damper = series_->dampers[static_cast<std::size_t>(d)];
      devices->setItemText(
          d, tr("%1 层 %2").arg(damper.story + 1).arg(damper.kind == DeviceKind::Viscous ? tr("黏滞") : tr("屈服型")));
    }
  }
  ShowSummary();
}

void ControlledHistoryPage::StartComputation() {
  std::shared_ptr<const GroundMotion> source = Loader->Processed();
  ModalModel model = MakeModalModel(data_, data_.storyCount);
  Options->SetStories(model.stories);
  if (run_.Refuse(OptionsBox->RangeRefusal())) return;
  if (run_.Refuse(devices_.TmdRefusal())) return;
  properties_.CheckGiven();
  NonlinearBuilding controlled =
      MakeNonlinearBuilding(model, properties_, Options->hysteresis(), Options->pDelta(), Options->gravity());
  controlled.SetTmd(devices_.Tmd(model));
  NonlinearBuilding bare = MakeNonlinearBuilding(model, properties_.WithoutDampers(), Options->hysteresis(),
                                                 Options->pDelta(), Options->gravity());
  ClearResults();
  auto job = std::make_shared<Job>();
  job->options = Options->Options(model);
  job->model = std::move(model);
  job->recorder = std::make_unique<DeviceRecorder>(controlled, kMaxFrames);
  job->bareRecorder = std::make_unique<NonlinearRecorder>(bare, kMaxFrames);
  // Story 1 is an isolation layer only when the user says so (GB 50011
  // 12.2); a yield shear alone makes it yield.
  if (isolationLayer_()) {
    job->isolation.emplace();
    job->isolation->building = MakeIsolatedBuilding(job->model, properties_, Options->gravity());
  }
  job->controlledBuilding = std::move(controlled);
  job->bareBuilding = std::move(bare);
  job->record = std::move(source);
  job->scale = ScaleBox->value();
  job->report.options = HistoryReportOptions(job->options, Options->hysteresis(), Options->pDelta());
  if (const std::optional<TunedMassDamper>& tmd = job->controlledBuilding.devices.tmd) {
    job->report.options.insert(job->report.options.end(), {"--tmd", "mass=" + FullPrecision(tmd->mass) +
                                                                        ",stiffness=" + FullPrecision(tmd->stiffness) +
                                                                        ",damping=" + FullPrecision(tmd->damping)});
  }
  job->report.options.push_back("--uncontrolled");
  job->report.recordName = Loader->recordName().toStdString();
  if (job->report.recordName.empty()) job->report.recordName = "record.txt";
  job->total = 2 * job->record->steps();
  run_.Launch(
      job,
      [steps = job->record->steps()] {
        return tr("正在计算有控与无控结构，各 %n 步…", nullptr, static_cast<int>(steps));
      },
      [this](const std::shared_ptr<Job>& done) { ShowRuns(done); });
}

void ControlledHistoryPage::ShowRuns(const std::shared_ptr<Job>& job) {
  controlled_ = std::move(job->controlled);
  uncontrolled_ = std::move(job->bare);
  series_ = std::move(job->recorder);
  bareSeries_ = std::move(job->bareRecorder);
  heights_.reset();
  if (job->controlledBuilding.HasHeights()) heights_ = job->controlledBuilding.height;
  hasTmd_ = job->controlledBuilding.devices.tmd.has_value();
  shownSettings_ = std::move(job->report);
  shownSettings_->record = ScaledRecord(job->record, job->scale);
  run_.MarkResultsCurrent();
  Isolation->Show(job->isolation);
  ShowResults();
  run_.SetMessage(
      [steps = controlled_->steps] { return tr("完成：有控与无控各 %n 步。", nullptr, static_cast<int>(steps)); },
      false);
}

void ControlledHistoryPage::ClearResults() {
  Motion->Clear();
  controlled_.reset();
  uncontrolled_.reset();
  shownSettings_.reset();
  series_.reset();
  bareSeries_.reset();
  hasTmd_ = false;
  Isolation->Clear();
  run_.MarkResultsCurrent();
  for (QChartView* view : {DriftProfile, ShearProfile, RoofChart}) ClearChart(view);
  Loop->Clear();
  for (const char* band : kEnergyBands) NamedSeries<QAreaSeries>(EnergyChart, band)->upperSeries()->clear();
  NamedSeries(EnergyChart, "cursor")->clear();
  StoryTable->SetRows({});
  DeviceTable->SetRows({});
  ShowSummary();
}

void ControlledHistoryPage::ShowSummary() {
  if (!controlled_ || !uncontrolled_) {
    SummaryLabel->SetMessage(run_.busy() ? tr("正在计算…") : QString());
    return;
  }
  const NonlinearResult& c = *controlled_;
  const NonlinearResult& b = *uncontrolled_;
  const auto peakDrift = [this](const NonlinearResult& r) {
    double peak = 0.0;
    for (std::size_t i = 0; i < r.stories.size(); ++i) {
      peak = std::max(peak, heights_ ? r.stories[i].peakDrift / (*heights_)[i] : r.stories[i].peakDrift);
    }
    return peak;
  };
  const double bare = peakDrift(b);
  const double own = peakDrift(c);
  const auto change = [](double without, double with) {
    return ShownNumber(without > 0.0 ? 100.0 * (with - without) / without : 0.0, 3);
  };
  // The base shear is story 1's spring and the devices across story 1
  // together; the spring alone would read as a cut the dampers take over.
  QString text =
      tr("最大%1：无控 %2，有控 %3（%4 %）；总基底剪力（第 1 层弹簧与装置）：无控 %5，有控 %6（%7 %），"
         "其中第 1 层弹簧：无控 %8，有控 %9。")
          .arg(heights_ ? tr("层间位移角") : tr("层间位移"), heights_ ? DriftRatioText(bare) : ShownNumber(bare),
               heights_ ? DriftRatioText(own) : ShownNumber(own), change(bare, own), ShownNumber(b.peakTotalBaseShear),
               ShownNumber(c.peakTotalBaseShear), change(b.peakTotalBaseShear, c.peakTotalBaseShear),
               ShownNumber(b.peakBaseShear), ShownNumber(c.peakBaseShear));
  const double dissipated = c.energy.damping + c.energy.hysteretic + c.energy.devices;
  if (dissipated > 0.0) {
    text += QChar(' ') + tr("装置耗能占 %1 %。").arg(ShownNumber(100.0 * c.energy.devices / dissipated, 3));
  }
  if (c.collapsed || b.collapsed) text += QChar(' ') + tr("有结构倒塌：结果截至倒塌时刻。");
  if (c.devices.empty() && !hasTmd_) text += QChar(' ') + tr("结构没有装置：两者相同。");
  SummaryLabel->SetMessage(text);
}

void ControlledHistoryPage::ShowResults() {
  const DeviceRecorder& series = *series_;
  const NonlinearRecorder& bareSeries = *bareSeries_;
  const NonlinearResult& c = *controlled_;
  const NonlinearResult& b = *uncontrolled_;

  // The roof of both, on one pair of axes.
  ShowSeries(RoofChart, series.time, series.roofDisplacement);
  NamedSeries(RoofChart, "bare")->replace(PlotPoints(bareSeries.time, bareSeries.roofDisplacement));
  {
    double low = 0.0;
    double high = 0.0;
    for (const std::vector<double>* u : {&series.roofDisplacement, &bareSeries.roofDisplacement}) {
      for (double v : *u) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    const auto [y0, y1] = PaddedRange(low, high);
    SetNiceRange(AxisOf(RoofChart, Qt::Vertical), y0, y1, 4);
  }

  // The profiles of both, on the axes that hold the larger.
  std::vector<double> drift, bareDrift, shear, bareShear;
  for (std::size_t i = 0; i < c.stories.size(); ++i) {
    const double h = heights_ ? (*heights_)[i] : 1.0;
    drift.push_back(c.stories[i].peakDrift / h);
    bareDrift.push_back(b.stories[i].peakDrift / h);
    shear.push_back(c.stories[i].peakShear);
    bareShear.push_back(b.stories[i].peakShear);
  }
  const auto overlay = [](QChartView* view, const std::vector<double>& own, const std::vector<double>& other) {
    std::vector<double> larger(own.size());
    for (std::size_t i = 0; i < own.size(); ++i) larger[i] = std::max(own[i], other[i]);
    ShowProfile(view, larger);
    QList<QPointF> ownPoints, otherPoints;
    for (std::size_t i = 0; i < own.size(); ++i) {
      ownPoints.append(QPointF(own[i], static_cast<double>(i + 1)));
      otherPoints.append(QPointF(other[i], static_cast<double>(i + 1)));
    }
    NamedSeries(view, "profile")->replace(ownPoints);
    NamedSeries(view, "bare")->replace(otherPoints);
  };
  overlay(DriftProfile, drift, bareDrift);
  overlay(ShearProfile, shear, bareShear);

  // The energies dissipated, stacked.
  std::vector<double> level(series.time.size(), 0.0);
  const std::array<const std::vector<double>*, 3> parts = {&series.dampingEnergy, &series.hystereticEnergy,
                                                           &series.devicesEnergy};
  double high = 0.0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    for (std::size_t s = 0; s < level.size() && s < parts[k]->size(); ++s) level[s] += (*parts[k])[s];
    NamedSeries<QAreaSeries>(EnergyChart, kEnergyBands[k])->upperSeries()->replace(PlotPoints(series.time, level));
  }
  for (double e : level) high = std::max(high, e);
  NamedSeries(EnergyChart, "cursor")->clear();
  if (!series.time.empty()) {
    SetNiceRange(AxisOf(EnergyChart, Qt::Horizontal), series.time.front(),
                 series.time.size() > 1 ? series.time.back() : series.time.front() + 1.0, 8);
    SetNiceRange(AxisOf(EnergyChart, Qt::Vertical), 0.0, high > 0.0 ? high * 1.05 : 1.0, 4);
  }

  // The tables: one count of decimals a column, every digit copied.
  const int driftDecimals = ColumnDecimals(bareDrift);
  const int shearDecimals = ColumnDecimals(bareShear);
  std::vector<QStringList> rows, copied;
  for (std::size_t i = 0; i < c.stories.size(); ++i) {
    const auto driftText = [&](double v) { return heights_ ? DriftRatioText(v) : FixedNumber(v, driftDecimals); };
    rows.push_back({QString::number(i + 1), driftText(bareDrift[i]), driftText(drift[i]),
                    FixedNumber(bareShear[i], shearDecimals), FixedNumber(shear[i], shearDecimals)});
    copied.push_back({QString(), CopiedNumber(bareDrift[i]), CopiedNumber(drift[i]), CopiedNumber(bareShear[i]),
                      CopiedNumber(shear[i])});
  }
  StoryTable->SetRows(rows, copied);
  rows.clear();
  copied.clear();
  std::vector<double> forces, velocities, energies;
  for (const NonlinearDeviceResult& d : c.devices) {
    forces.push_back(d.peakForce);
    velocities.push_back(d.peakVelocity.value_or(0.0));
    energies.push_back(d.energy);
  }
  const int forceDecimals = ColumnDecimals(forces);
  const int velocityDecimals = ColumnDecimals(velocities);
  const int energyDecimals = ColumnDecimals(energies);
  for (const NonlinearDeviceResult& d : c.devices) {
    rows.push_back({QString::number(d.story), d.kind == DeviceKind::Viscous ? tr("黏滞") : tr("屈服型"),
                    FixedNumber(d.peakForce, forceDecimals),
                    d.peakVelocity ? FixedNumber(*d.peakVelocity, velocityDecimals) : QStringLiteral("—"),
                    FixedNumber(d.energy, energyDecimals)});
    copied.push_back({QString(), QString(), CopiedNumber(d.peakForce),
                      d.peakVelocity ? CopiedNumber(*d.peakVelocity) : QString(""), CopiedNumber(d.energy)});
  }
  if (c.tmd) {
    rows.push_back({tr("屋顶"), tr("TMD"), FixedNumber(c.tmd->peakForce, forceDecimals), QStringLiteral("—"),
                    FixedNumber(c.tmd->energy, energyDecimals)});
    copied.push_back({QString(), QString(), CopiedNumber(c.tmd->peakForce), QString(""), CopiedNumber(c.tmd->energy)});
  }
  DeviceTable->SetRows(rows, copied);

  // The items' texts are the language's (Retranslate).
  Loop->SetSource(QStringList(static_cast<qsizetype>(series.dampers.size()), QString()), 0, series.frameCount(),
                  [this](std::size_t f, std::size_t d) {
                    const auto story = static_cast<std::size_t>(series_->dampers[d].story);
                    return QPointF(series_->Drifts(f)[story], series_->Force(f, d));
                  });
  Retranslate();

  double peak = 0.0;
  for (std::size_t f = 0; f < series.frameCount(); ++f) {
    for (double u : series.Displacements(f)) peak = std::max(peak, std::fabs(u));
  }
  Motion->Show(series.stories, peak, series.frameCount(), static_cast<double>(series.frameStride) * series.dt);
}

void ControlledHistoryPage::ShowFrame(int frame) {
  if (!series_ || frame < 0 || static_cast<std::size_t>(frame) >= series_->frameCount()) return;
  const auto f = static_cast<std::size_t>(frame);
  const double time = series_->time[series_->FrameSample(f)];
  Motion->ShowFrame(frame, series_->Displacements(f), time);
  ShowCursor(RoofChart, time);
  const QValueAxis* y = AxisOf(EnergyChart, Qt::Vertical);
  NamedSeries(EnergyChart, "cursor")->replace({QPointF(time, y->min()), QPointF(time, y->max())});
  Loop->ShowFrame(f);
}

}  // namespace kelvora

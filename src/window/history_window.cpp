#include "window/history_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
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
#include "window/building_view.h"
#include "window/chart_axes.h"
#include "window/damping_box.h"
#include "window/drift_ratio.h"
#include "window/engine_messages.h"
#include "window/message_line.h"
#include "window/playback.h"
#include "window/screen_fit.h"
#include "window/unit_setting.h"

namespace kelvora {

namespace {

constexpr std::array<double, 5> kSpeeds = {0.25, 0.5, 1.0, 2.0, 4.0};
constexpr int kRealTimeSpeed = 2;  // index of 1× in kSpeeds
constexpr int kProgressSteps = 1000;

// The points a plot draws for a series over time: every sample of a series up
// to kMaxPlotPoints long; of a longer one, the lowest and highest sample of
// each of kMaxPlotPoints / 2 buckets in their order, so every peak stays.
QList<QPointF> PlotPoints(const std::vector<double>& time, const std::vector<double>& value) {
  QList<QPointF> points;
  const std::size_t n = std::min(time.size(), value.size());
  if (n <= HistoryWindow::kMaxPlotPoints) {
    points.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) points.append(QPointF(time[i], value[i]));
    return points;
  }
  const std::size_t buckets = HistoryWindow::kMaxPlotPoints / 2;
  const std::size_t size = (n + buckets - 1) / buckets;
  points.reserve(static_cast<qsizetype>(HistoryWindow::kMaxPlotPoints));
  for (std::size_t begin = 0; begin < n; begin += size) {
    const std::size_t end = std::min(begin + size, n);
    const auto [low, high] = std::minmax_element(value.begin() + static_cast<std::ptrdiff_t>(begin),
                                                 value.begin() + static_cast<std::ptrdiff_t>(end));
    auto first = static_cast<std::size_t>(low - value.begin());
    auto second = static_cast<std::size_t>(high - value.begin());
    if (first > second) std::swap(first, second);
    points.append(QPointF(time[first], value[first]));
    if (second != first) points.append(QPointF(time[second], value[second]));
  }
  return points;
}

// A range that shows [low, high] with a margin, never empty.
std::pair<double, double> Padded(double low, double high) {
  if (!(high > low)) {
    const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
    return {low - half, high + half};
  }
  const double pad = 0.05 * (high - low);
  return {low - pad, high + pad};
}

QValueAxis* Axis() {
  auto* axis = new QValueAxis;
  QFont font = axis->labelsFont();
  font.setPointSizeF(7.5);
  axis->setLabelsFont(font);
  axis->setTitleFont(font);
  axis->setLabelFormat(QStringLiteral("%.3g"));
  return axis;
}

// The charts' title and axis titles are given by the window's Retranslate
// (NameChart).
QChartView* MakeChart(QWidget* parent, const char* name, const QString& tip) {
  auto* chart = new QChart;
  QFont font = chart->titleFont();
  font.setPointSizeF(8.5);
  font.setBold(true);
  chart->setTitleFont(font);
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  auto* view = new QChartView(chart, parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setRenderHint(QPainter::Antialiasing);
  view->setToolTip(tip);
  return view;
}

// A plot over time: the series "data" and the cursor "cursor", a vertical line
// at the instant the building shows.
QChartView* MakeTimeChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChart(parent, name, tip);
  QChart* chart = view->chart();
  auto* data = new QLineSeries;
  data->setObjectName(QStringLiteral("data"));
  data->setPen(QPen(QColor(0, 0, 160), 1));
  auto* cursor = new QLineSeries;
  cursor->setObjectName(QStringLiteral("cursor"));
  cursor->setPen(QPen(QColor(220, 0, 0), 1.5));
  chart->addSeries(data);
  chart->addSeries(cursor);
  QValueAxis* x = Axis();
  QValueAxis* y = Axis();
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QLineSeries* series : {data, cursor}) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  return view;
}

// A profile over the height: the series "profile", value across, story up.
QChartView* MakeProfileChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChart(parent, name, tip);
  QChart* chart = view->chart();
  auto* profile = new QLineSeries;
  profile->setObjectName(QStringLiteral("profile"));
  profile->setPen(QPen(QColor(200, 0, 0), 1.5));
  profile->setPointsVisible(true);
  chart->addSeries(profile);
  QValueAxis* x = Axis();
  QValueAxis* y = Axis();
  SetStoryAxis(y, 0);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  profile->attachAxis(x);
  profile->attachAxis(y);
  return view;
}

QLineSeries* NamedSeries(const QChartView* view, const QString& name) {
  for (QAbstractSeries* series : view->chart()->series()) {
    if (series->objectName() == name) return static_cast<QLineSeries*>(series);
  }
  return nullptr;
}

QValueAxis* AxisOf(const QChartView* view, Qt::Orientation orientation) {
  const QList<QAbstractAxis*> axes = view->chart()->axes(orientation);
  return axes.isEmpty() ? nullptr : static_cast<QValueAxis*>(axes.front());
}

void NameChart(const QChartView* view, const QString& title, const QString& across, const QString& up) {
  view->chart()->setTitle(title);
  AxisOf(view, Qt::Horizontal)->setTitleText(across);
  AxisOf(view, Qt::Vertical)->setTitleText(up);
}

// A message line for a refusal of the engine or of the system, in the
// language of the moment.
std::function<QString()> Refusal(const std::string& text) {
  return [text] { return TranslateEngineMessage(text); };
}

void ShowSeries(QChartView* view, const std::vector<double>& time, const std::vector<double>& value) {
  NamedSeries(view, QStringLiteral("data"))->replace(PlotPoints(time, value));
  NamedSeries(view, QStringLiteral("cursor"))->clear();
  if (time.empty()) return;
  const auto [tLow, tHigh] =
      time.size() > 1 ? std::pair(time.front(), time.back()) : Padded(time.front(), time.front());
  SetNiceRange(AxisOf(view, Qt::Horizontal), tLow, tHigh, 8);
  const auto [low, high] = std::minmax_element(value.begin(), value.end());
  const auto [yLow, yHigh] = Padded(*low, *high);
  // Three or four round ticks: a low plot elides the labels of more.
  SetNiceRange(AxisOf(view, Qt::Vertical), yLow, yHigh, 3);
}

void ShowCursor(QChartView* view, double time) {
  const QValueAxis* y = AxisOf(view, Qt::Vertical);
  NamedSeries(view, QStringLiteral("cursor"))->replace({QPointF(time, y->min()), QPointF(time, y->max())});
}

void ShowProfile(QChartView* view, const std::vector<double>& value) {
  QList<QPointF> points;
  double high = 0.0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    points.append(QPointF(value[i], static_cast<double>(i + 1)));
    high = std::max(high, value[i]);
  }
  NamedSeries(view, QStringLiteral("profile"))->replace(points);
  // Two intervals at most, fewer where their labels would not fit the narrow
  // profile whole.
  SetNiceRangeToFit(AxisOf(view, Qt::Horizontal), 0.0, high > 0.0 ? high : 1.0, view->chart()->plotArea().width(), 2);
  SetStoryAxis(AxisOf(view, Qt::Vertical), static_cast<int>(value.size()));
}

// A widget that comes and goes without moving its neighbours.
void KeepRoomWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

QString Number(double value) { return QString::number(value, 'g', 6); }
QString Time(double value) { return QString::number(value, 'f', 3); }

QString FormatName(RecordFormat format) {
  switch (format) {
    case RecordFormat::Peer:
      return HistoryWindow::tr("PEER");
    case RecordFormat::OneColumn:
      return HistoryWindow::tr("单列");
    case RecordFormat::TwoColumns:
      return HistoryWindow::tr("双列");
  }
  return {};
}

}  // namespace

// One run of the analysis in the worker. The window hands it copies of what
// it needs, so the main window may calculate again while it runs; the
// window reads the outcome only after the worker has finished.
struct HistoryWindow::Job {
  ModalModel model;
  std::shared_ptr<const GroundMotion> record;
  HistoryOptions options;
  double scale = 1.0;
  SeriesRecorder recorder{kMaxFrames};
  std::optional<HistoryResult> result;
  std::string error;
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::atomic<bool> cancel{false};

  void Run() {
    try {
      const GroundMotion* source = record.get();
      GroundMotion scaled;
      if (scale != 1.0) {
        scaled = *record;
        for (double& a : scaled.acceleration) a *= scale;
        source = &scaled;
      }
      total = source->steps();
      result = RunTimeHistory(model, *source, options, &recorder, [this](std::size_t stepsDone, std::size_t steps) {
        done = stepsDone;
        total = steps;
        return !cancel.load();
      });
    } catch (const Error& failure) {
      error = failure.message();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
  }
};

HistoryWindow::HistoryWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(store),
      properties_(properties),
      dialogs_(dialogs),
      guard_([this](const std::string& text) { ShowError(text); }),
      // The filter is translated when the dialog opens, as every file
      // dialog's.
      recordDialog_{"RecordDialog", "地震记录 (*.AT2 *.at2 *.txt *.dat *.csv *.acc);;所有文件 (*)", "", {}},
      progressTimer_(new QTimer(this)),
      playback_(new Playback(this)) {
  setObjectName(QStringLiteral("HistoryWindow"));
  BuildControls();
  progressTimer_->setInterval(50);
  connect(progressTimer_, &QTimer::timeout, this, [this] { PollProgress(); });
  ClearResults();
  FollowUnits();
  if (stale) StoryDataEdited();
  FitWindowToScreen(this, QSize(1280, 900));
}

HistoryWindow::~HistoryWindow() {
  if (thread_ != nullptr) {
    disconnect(thread_, nullptr, this, nullptr);
    job_->cancel = true;
    thread_->wait();
    delete thread_;
  }
}

void HistoryWindow::BuildControls() {
  auto* options = new QGroupBox(this);
  options->setObjectName(QStringLiteral("OptionsBox"));
  OptionsBox = options;
  // The record on a line of its own above the options, so that a long
  // record name never covers them.
  auto* optionLines = new QVBoxLayout(options);
  auto* recordRow = new QHBoxLayout;
  auto* optionRow = new QHBoxLayout;
  optionLines->addLayout(recordRow);
  optionLines->addLayout(optionRow);
  LoadButton = new QPushButton(options);
  LoadButton->setObjectName(QStringLiteral("LoadButton"));
  LoadButton->setToolTip(tr("Load a ground-motion record: PEER .AT2, one column, or two columns (time, acceleration)"));
  RecordLabel = new QLabel(options);
  RecordLabel->setObjectName(QStringLiteral("RecordLabel"));
  // Cut at the window's edge rather than widening the window.
  RecordLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  RecordLabel->setTextFormat(Qt::PlainText);

  auto addOption = [&](const char* caption, QWidget* box, const QString& tip) {
    auto* label = new QLabel(options);
    optionCaptions_.emplace_back(label, caption);
    label->setBuddy(box);
    label->setToolTip(tip);
    box->setToolTip(tip);
    optionRow->addWidget(label);
    optionRow->addWidget(box);
  };
  DampingBox = MakeDampingBox(options, "DampingBox");
  ModesBox = new QSpinBox(options);
  ModesBox->setObjectName(QStringLiteral("ModesBox"));
  ModesBox->setRange(0, std::max(data_.resultStories(), 1));
  ModesBox->setValue(0);
  ScaleBox = new QDoubleSpinBox(options);
  ScaleBox->setObjectName(QStringLiteral("ScaleBox"));
  ScaleBox->setRange(-1000.0, 1000.0);
  ScaleBox->setDecimals(3);
  ScaleBox->setSingleStep(0.1);
  ScaleBox->setValue(1.0);
  GravityBox = new QDoubleSpinBox(options);
  GravityBox->setObjectName(QStringLiteral("GravityBox"));
  GravityBox->setRange(0.001, 100000.0);
  GravityBox->setDecimals(5);
  GravityBox->setValue(9.80665);
  ComputeButton = new QPushButton(options);
  ComputeButton->setObjectName(QStringLiteral("ComputeButton"));
  ComputeButton->setToolTip(tr("Compute the response of the last calculated building to the record"));

  recordRow->addWidget(LoadButton);
  recordRow->addWidget(RecordLabel, 1);
  addOption(QT_TR_NOOP("阻尼比"), DampingBox, tr("Damping ratio of every mode"));
  addOption(QT_TR_NOOP("振型数"), ModesBox,
            tr("Number of modes superposed, the longest periods first (all by default)"));
  addOption(QT_TR_NOOP("比例"), ScaleBox, tr("Scale factor applied to the record's accelerations"));
  addOption(QT_TR_NOOP("g"), GravityBox,
            tr("The record's unit g in the story data's units: 9.80665 for masses in t and stiffnesses in kN/m "
               "(displacements in m, shears in kN)"));
  optionRow->addStretch(1);
  optionRow->addWidget(ComputeButton);

  // The banner and the message lines keep their room, shown or blank, so
  // that nothing below them moves when a message comes or goes.
  StaleBanner = new MessageLine(MessageLine::Kind::Notice, this);
  StaleBanner->setObjectName(QStringLiteral("StaleBanner"));
  MessageLabel = new MessageLine(MessageLine::Kind::Failure, this);
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setTextFormat(Qt::PlainText);
  StatusLabel->setWordWrap(true);
  StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* messages = new QWidget(this);
  messageStack_ = new QStackedLayout(messages);
  messageStack_->addWidget(StatusLabel);
  messageStack_->addWidget(MessageLabel);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, kProgressSteps);
  ProgressBar->setToolTip(tr("Progress of the time-history analysis"));
  CancelButton = new QPushButton(this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setToolTip(tr("Stop the analysis; nothing of it is kept"));
  KeepRoomWhenHidden(ProgressBar);
  KeepRoomWhenHidden(CancelButton);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(messages, 1);
  statusRow->addWidget(StaleBanner, 1);
  statusRow->addWidget(ProgressBar);
  statusRow->addWidget(CancelButton);

  auto* motion = new QGroupBox(this);
  motion->setObjectName(QStringLiteral("MotionBox"));
  MotionBox = motion;
  auto* motionLayout = new QGridLayout(motion);
  Building = new BuildingView(motion);
  Building->setObjectName(QStringLiteral("BuildingView"));
  PlayButton = new QPushButton(motion);
  PlayButton->setObjectName(QStringLiteral("PlayButton"));
  PlayButton->setToolTip(tr("Play or pause the building's motion"));
  SpeedBox = new QComboBox(motion);
  SpeedBox->setObjectName(QStringLiteral("SpeedBox"));
  for (double speed : kSpeeds) SpeedBox->addItem(tr("%1×").arg(speed));
  SpeedBox->setCurrentIndex(kRealTimeSpeed);
  SpeedBox->setToolTip(tr("Playing speed: record seconds per second"));
  TimeSlider = new QSlider(Qt::Horizontal, motion);
  TimeSlider->setObjectName(QStringLiteral("TimeSlider"));
  TimeSlider->setToolTip(tr("The instant shown"));
  TimeLabel = new QLabel(motion);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  TimeLabel->setMinimumWidth(90);
  motionLayout->addWidget(Building, 0, 0, 1, 3);
  motionLayout->addWidget(PlayButton, 1, 0);
  motionLayout->addWidget(SpeedBox, 1, 1);
  motionLayout->addWidget(TimeLabel, 1, 2);
  motionLayout->addWidget(TimeSlider, 2, 0, 1, 3);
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
  for (QChartView* view : {GroundChart, RoofChart, ShearChart}) {
    view->setMinimumSize(360, 150);
    // The alignment's offsets shrink the chart's own background: the view
    // paints the whole of it white instead.
    view->chart()->setBackgroundVisible(false);
    view->setBackgroundBrush(Qt::white);
    // Queued: the offsets are set after the layout that moved the area.
    connect(
        view->chart(), &QChart::plotAreaChanged, this, [this] { AlignTimeCharts(); }, Qt::QueuedConnection);
  }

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
  auto* page = new QVBoxLayout(this);
  page->addWidget(options);
  page->addLayout(statusRow);
  page->addWidget(scroll, 1);

  for (QChartView* view : {GroundChart, RoofChart, ShearChart, DisplacementProfile, DriftProfile, ShearProfile}) {
    view->setFocusPolicy(Qt::NoFocus);
  }
  QWidget* order[] = {LoadButton,   DampingBox, ModesBox, ScaleBox,   GravityBox, ComputeButton,
                      CancelButton, PlayButton, SpeedBox, TimeSlider, PeakTable,  CopyButton};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  connect(ComputeButton, &QPushButton::clicked, this, [this] { ComputeButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { CopyButtonClick(); });
  for (QDoubleSpinBox* box : {DampingBox, ScaleBox, GravityBox}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { OptionChanged(); });
  }
  connect(ModesBox, &QSpinBox::valueChanged, this, [this] { OptionChanged(); });
  connect(GravityBox, &QDoubleSpinBox::valueChanged, this, [this](double g) {
    if (GravityBox->isEnabled()) userGravity_ = g;
  });
  connect(&Units(), &UnitSetting::changed, this, [this] { guard_.Run([this] { FollowUnits(); }); });
  connect(PlayButton, &QPushButton::clicked, this, [this] { guard_.Run([this] { playback_->Toggle(); }); });
  connect(SpeedBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    guard_.Run([&] {
      if (index >= 0 && index < static_cast<int>(kSpeeds.size())) {
        playback_->SetSpeed(kSpeeds[static_cast<std::size_t>(index)]);
      }
    });
  });
  connect(TimeSlider, &QSlider::valueChanged, this,
          [this](int value) { guard_.Run([&] { playback_->Seek(static_cast<std::size_t>(std::max(value, 0))); }); });
  connect(playback_, &Playback::frameChanged, this, [this](int frame) { guard_.Run([&] { ShowFrame(frame); }); });
  connect(playback_, &Playback::playingChanged, this, [this] { NamePlayButton(); });
}

void HistoryWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void HistoryWindow::Retranslate() {
  setWindowTitle(tr("时程分析"));
  OptionsBox->setTitle(tr("记录与参数"));
  LoadButton->setText(tr("载入记录…"));
  UpdateRecordLabel();
  for (const auto& [label, caption] : optionCaptions_) label->setText(tr(caption));
  ModesBox->setSpecialValueText(tr("全部"));
  ComputeButton->setText(tr("计算"));
  UpdateStaleBanner();
  CancelButton->setText(tr("取消"));
  ShowMessage();

  MotionBox->setTitle(tr("运动"));
  NamePlayButton();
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
}

void HistoryWindow::FollowUnits() {
  const std::optional<double> standard = StandardGravity(Units().current());
  // Disabled first, so that the standard value is not taken for the user's.
  GravityBox->setEnabled(!standard);
  GravityBox->setValue(standard.value_or(userGravity_));
  Retranslate();
}

void HistoryWindow::NamePlayButton() { PlayButton->setText(playback_->playing() ? tr("暂停") : tr("播放")); }

void HistoryWindow::ShowError(const std::string& text) {
  SetMessage(Refusal(text), true);
  const auto modal = guard_.Modal();
  dialogs_.Error(TranslateEngineMessage(text).toStdString());
}

void HistoryWindow::SetMessage(std::function<QString()> text, bool failure) {
  message_ = std::move(text);
  failure_ = failure;
  ShowMessage();
}

void HistoryWindow::ShowMessage() {
  const QString text = message_ ? message_() : QString();
  MessageLabel->SetMessage(failure_ ? text : QString());
  StatusLabel->setText(failure_ ? QString() : text);
  messageStack_->setCurrentWidget(failure_ ? static_cast<QWidget*>(MessageLabel) : StatusLabel);
}

void HistoryWindow::UpdateRecordLabel() {
  if (!record_) {
    RecordLabel->setText(tr("未载入记录"));
    RecordLabel->setToolTip(tr("No record loaded"));
    return;
  }
  RecordLabel->setText(tr("%1 · %2 · %3 点 · dt = %4 s · %5 s")
                           .arg(recordName_, FormatName(recordFormat_))
                           .arg(record_->steps())
                           .arg(record_->dt, 0, 'g', 6)
                           .arg(record_->duration(), 0, 'g', 6));
  RecordLabel->setToolTip(QString::fromStdString(record_->title));
}

void HistoryWindow::LoadButtonClick() {
  guard_.Run([this] {
    std::optional<std::string> path;
    {
      const auto modal = guard_.Modal();
      path = dialogs_.OpenFile(recordDialog_);
    }
    if (!path) return;
    recordDialog_.fileName = *path;
    const std::string content = ReadWholeFile(*path);
    const QString name = QFileInfo(QString::fromStdString(*path)).fileName();
    RecordOptions options;
    options.format = DetectRecordFormat(name.toStdString(), content);
    // An empty file is refused by the reader; there is no format to ask.
    const bool blank = content.find_first_not_of(" \t\r\n\v\f\xEF\xBB\xBF") == std::string::npos;
    if (!options.format && !blank) {
      std::optional<int> chosen;
      {
        const auto modal = guard_.Modal();
        chosen = dialogs_.AskChoice(tr("记录格式").toStdString(),
                                    tr("无法从“%1”判断记录格式，请选择：").arg(name).toStdString(),
                                    {tr("PEER (.AT2)").toStdString(), tr("单列：每行一个加速度").toStdString(),
                                     tr("双列：时间与加速度").toStdString()});
      }
      if (!chosen) return;
      constexpr std::array<RecordFormat, 3> kFormats = {RecordFormat::Peer, RecordFormat::OneColumn,
                                                        RecordFormat::TwoColumns};
      options.format = kFormats.at(static_cast<std::size_t>(*chosen));
    }
    if (options.format == RecordFormat::OneColumn) {
      std::optional<double> dt;
      {
        const auto modal = guard_.Modal();
        dt = dialogs_.AskNumber(
            tr("时间步长").toStdString(),
            tr("“%1”每行一个加速度，文件中没有时间步长。\n时间步长 dt (s)：").arg(name).toStdString(), lastTimeStep_,
            1e-6, 100.0, 6);
      }
      if (!dt) return;
      options.dt = *dt;
    }
    auto record = std::make_shared<const GroundMotion>(ParseRecord(content, name.toStdString(), options));
    // Only a record read whole replaces the one loaded.
    if (options.format == RecordFormat::OneColumn) lastTimeStep_ = options.dt;
    record_ = std::move(record);
    recordName_ = name;
    recordFormat_ = options.format.value_or(RecordFormat::Peer);
    UpdateRecordLabel();
    SetMessage({}, false);
    StartComputation();
  });
}

void HistoryWindow::ComputeButtonClick() {
  guard_.Run([this] { StartComputation(); });
}

void HistoryWindow::CancelButtonClick() {
  guard_.Run([this] {
    if (!job_) return;
    restartPending_ = false;
    job_->cancel = true;
    SetMessage([] { return tr("正在取消…"); }, false);
  });
}

void HistoryWindow::CopyButtonClick() {
  guard_.Run([this] {
    QApplication::clipboard()->setText(TableText());
    SetMessage([stories = PeakTable->rowCount()] { return tr("已复制 %1 层的峰值到剪贴板。").arg(stories); }, false);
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
      text += PeakTable->item(r, c)->text();
    }
    text += QChar('\n');
  }
  return text;
}

void HistoryWindow::CalculationCompleted() {
  guard_.Run([this] {
    tableEdited_ = false;
    UpdateStaleBanner();
    ModesBox->setMaximum(std::max(data_.resultStories(), 1));
    if (!record_) return;
    // The main window's command has completed; a failure here belongs to
    // this window and is shown in it, not in a box over the main window.
    try {
      StartComputation();
    } catch (const Error& failure) {
      ClearResults();
      SetMessage(Refusal(ErrorBoxText(failure.message())), true);
    }
  });
}

void HistoryWindow::StoryPropertiesChanged() {
  guard_.Run([this] {
    // Stale results stay as they are, where the user left them: the
    // properties follow a new story count at once, and the next Calculate
    // shows them.
    if (tableEdited_) return;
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

void HistoryWindow::StoryDataEdited() {
  tableEdited_ = true;
  UpdateStaleBanner();
}

void HistoryWindow::OptionChanged() {
  if (!result_ && !job_) return;
  optionsChanged_ = true;
  UpdateStaleBanner();
}

void HistoryWindow::UpdateStaleBanner() {
  QStringList parts;
  if (tableEdited_) parts << tr("楼层表已在上次计算后修改：此处结果仍按上次计算的结构。请重新计算以更新。");
  if (optionsChanged_) parts << tr("参数已修改：此处结果仍按原参数。请按“计算”更新。");
  StaleBanner->SetMessage(parts.join(QChar(' ')));
}

void HistoryWindow::hideEvent(QHideEvent* event) {
  playback_->Pause();
  QWidget::hideEvent(event);
}

void HistoryWindow::closeEvent(QCloseEvent* event) {
  if (job_) {
    restartPending_ = false;
    job_->cancel = true;
  }
  QWidget::closeEvent(event);
}

void HistoryWindow::StartComputation() {
  if (!record_) {
    SetMessage([] { return tr("请先载入地震记录。"); }, false);
    return;
  }
  if (job_) {
    // The running analysis describes what is no longer asked for: stop it and
    // start again when it has stopped.
    job_->cancel = true;
    restartPending_ = true;
    return;
  }
  ModalModel model = MakeModalModel(data_, data_.storyCount);
  {
    // A smaller maximum that clamps the value is no change of the user's.
    const QSignalBlocker blocker(ModesBox);
    ModesBox->setMaximum(model.stories);
  }
  ClearResults();
  auto job = std::make_shared<Job>();
  job->model = std::move(model);
  job->record = record_;
  job->options.damping = DampingRatio(DampingBox);
  job->options.modes = ModesBox->value();
  job->options.gravity = GravityBox->value();
  job->scale = ScaleBox->value();
  job->total = record_->steps();
  job_ = job;
  thread_ = QThread::create([job] { job->Run(); });
  connect(thread_, &QThread::finished, this, [this] { guard_.Run([this] { ComputationFinished(); }); });
  ProgressBar->setValue(0);
  ProgressBar->show();
  CancelButton->show();
  ComputeButton->setEnabled(false);
  SetMessage([steps = record_->steps()] { return tr("正在计算 %1 步…").arg(steps); }, false);
  progressTimer_->start();
  thread_->start();
}

void HistoryWindow::PollProgress() {
  if (!job_) return;
  const std::size_t total = job_->total;
  const std::size_t done = job_->done;
  if (total > 0) ProgressBar->setValue(static_cast<int>(std::min(done, total) * kProgressSteps / total));
}

void HistoryWindow::ComputationFinished() {
  thread_->wait();
  thread_->deleteLater();
  thread_ = nullptr;
  const std::shared_ptr<Job> job = std::move(job_);
  progressTimer_->stop();
  ProgressBar->hide();
  CancelButton->hide();
  ComputeButton->setEnabled(true);
  if (restartPending_) {
    restartPending_ = false;
    try {
      StartComputation();
    } catch (const Error& failure) {
      SetMessage(Refusal(ErrorBoxText(failure.message())), true);
    }
    return;
  }
  if (!job->result) {
    // Nothing is shown that the options could contradict.
    optionsChanged_ = false;
    UpdateStaleBanner();
  }
  if (!job->error.empty()) {
    SetMessage(Refusal(ErrorBoxText(job->error)), true);
    return;
  }
  if (!job->result) {
    SetMessage([] { return tr("计算已取消，未保留任何结果。"); }, false);
    return;
  }
  result_ = std::move(job->result);
  series_ = std::make_unique<SeriesRecorder>(std::move(job->recorder));
  ShowResults();
  SetMessage(
      [steps = result_->steps, modes = result_->modes, damping = result_->damping] {
        return tr("完成：%1 步，%2 个振型，阻尼比 %3。").arg(steps).arg(modes).arg(DampingPercentText(damping));
      },
      false);
}

void HistoryWindow::ClearResults() {
  playback_->Load(0, 1.0);
  result_.reset();
  series_.reset();
  optionsChanged_ = false;
  UpdateStaleBanner();
  for (QChartView* view : {GroundChart, RoofChart, ShearChart}) {
    NamedSeries(view, QStringLiteral("data"))->clear();
    NamedSeries(view, QStringLiteral("cursor"))->clear();
  }
  for (QChartView* view : {DisplacementProfile, DriftProfile, ShearProfile}) {
    NamedSeries(view, QStringLiteral("profile"))->clear();
  }
  PeakTable->setRowCount(0);
  FitTableWidth();
  Building->Clear();
  TimeSlider->setRange(0, 0);
  TimeSlider->setEnabled(false);
  PlayButton->setEnabled(false);
  TimeLabel->clear();
  ProgressBar->hide();
  CancelButton->hide();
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
  for (std::size_t i = 0; i < stories.size(); ++i) {
    const StoryPeaks& s = stories[i];
    const double driftShown = heights_ ? s.drift / (*heights_)[i] : s.drift;
    displacement.push_back(s.displacement);
    drift.push_back(driftShown);
    shear.push_back(s.shear);
    const std::array<QString, 7> cells = {
        QString::number(s.story), Number(s.displacement),
        Time(s.displacementTime), heights_ ? DriftRatioText(driftShown) : Number(s.drift),
        Time(s.driftTime),        Number(s.shear),
        Time(s.shearTime)};
    for (std::size_t c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
  TimeSlider->setRange(0, static_cast<int>(frames > 0 ? frames - 1 : 0));
  TimeSlider->setEnabled(frames > 1);
  // A page of the slider is a twentieth of the record.
  TimeSlider->setPageStep(static_cast<int>(std::max<std::size_t>(frames / 20, 1)));
  PlayButton->setEnabled(frames > 1);
  playback_->Load(frames, static_cast<double>(series.frameStride) * series.dt);
}

void HistoryWindow::FitTableWidth() {
  // The table is as wide as its columns; the profiles take the rest.
  PeakTable->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
  PeakTable->setFixedWidth(PeakTable->horizontalHeader()->length() +
                           PeakTable->verticalScrollBar()->sizeHint().width() + 2 * PeakTable->frameWidth());
}

void HistoryWindow::AlignTimeCharts() {
  // The offsets go to the layouts' contents margins, which take fractions of
  // a pixel as the label widths do; the charts' own margins stay as made.
  const std::array<QChartView*, 3> views = {GroundChart, RoofChart, ShearChart};
  std::array<double, 3> lefts{};
  std::array<double, 3> rights{};
  double left = 0.0;
  double right = 0.0;
  for (std::size_t i = 0; i < views.size(); ++i) {
    QGraphicsLayout* layout = views[i]->chart()->layout();
    // The area of the offsets last set, not of a layout still pending.
    layout->activate();
    const QRectF area = views[i]->chart()->plotArea();
    qreal offsetLeft = 0.0;
    qreal offsetRight = 0.0;
    layout->getContentsMargins(&offsetLeft, nullptr, &offsetRight, nullptr);
    // Each chart's plot-area edges as its labels alone would put them.
    lefts[i] = area.left() - offsetLeft;
    rights[i] = views[i]->chart()->size().width() - area.right() - offsetRight;
    left = std::max(left, lefts[i]);
    right = std::max(right, rights[i]);
  }
  for (std::size_t i = 0; i < views.size(); ++i) {
    QGraphicsLayout* layout = views[i]->chart()->layout();
    qreal top = 0.0;
    qreal bottom = 0.0;
    qreal oldLeft = 0.0;
    qreal oldRight = 0.0;
    layout->getContentsMargins(&oldLeft, &top, &oldRight, &bottom);
    const double newLeft = left - lefts[i];
    const double newRight = right - rights[i];
    if (newLeft != oldLeft || newRight != oldRight) layout->setContentsMargins(newLeft, top, newRight, bottom);
  }
}

void HistoryWindow::ShowFrame(int frame) {
  if (!series_ || frame < 0 || static_cast<std::size_t>(frame) >= series_->frameCount()) return;
  const auto f = static_cast<std::size_t>(frame);
  const double time = series_->time[f * series_->frameStride];
  Building->SetDisplacements(series_->Frame(f), time);
  {
    const QSignalBlocker blocker(TimeSlider);
    TimeSlider->setValue(frame);
  }
  for (QChartView* view : {GroundChart, RoofChart, ShearChart}) ShowCursor(view, time);
  TimeLabel->setText(tr("t = %1 s").arg(time, 0, 'f', 3));
}

}  // namespace kelvora

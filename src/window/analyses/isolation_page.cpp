#include "window/analyses/isolation_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "response/ida.h"
#include "response/modal_model.h"
#include "response/spectrum.h"
#include "response/units.h"
#include "window/parts/chart_axes.h"
#include "window/parts/copyable_table.h"
#include "window/parts/damping_box.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window/parts/nonlinear_options_box.h"
#include "window/parts/record_analysis.h"
#include "window/parts/record_suite_box.h"
#include "window/parts/run_options_box.h"
#include "window/parts/screen_fit.h"
#include "window/parts/time_plot.h"
#include "window/parts/xy_chart.h"
#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

constexpr int kRecordColumns = 4;
constexpr int kStoryColumns = 2;
// The intensities of table 5.1.4-1, whose frequent α_max the reduction takes.
constexpr std::array<const char*, 6> kIntensities = {"6", "7", "7.5", "8", "8.5", "9"};
const QColor kCombinedColour(0, 0, 170);

// α_max of the frequent earthquake at `intensity`, as the spectrum of that
// intensity gives it (table 5.1.4-1).
double FrequentAlphaMax(const char* intensity) {
  return ParseSpectrum(std::string("gb50011:intensity=") + intensity + ",site=II,group=1").alphaMax;
}

// Removes the profile's lines of single records.
void RemoveRecordLines(const QChartView* view) {
  for (QAbstractSeries* series : view->chart()->series()) {
    if (series->objectName().startsWith(QStringLiteral("record"))) {
      view->chart()->removeSeries(series);
      delete series;
    }
  }
}

}  // namespace

// Every record of the suite through both buildings, in order, on copies.
struct IsolationPage::Job : AnalysisJob {
  IsolatedBuilding building;
  std::vector<IdaRecord> records;
  NonlinearHistoryOptions options;
  std::vector<IsolationResult> results;
  bool complete = false;

  void Compute() override {
    std::size_t steps = 0;
    for (const IdaRecord& r : records) steps += r.motion.steps();
    total = steps;
    std::size_t before = 0;
    for (const IdaRecord& r : records) {
      const std::size_t own = r.motion.steps();
      std::optional<IsolationResult> result =
          RunIsolation(building, r.motion, options, [&](std::size_t reached, std::size_t all) {
            return Report(before + (all > 0 ? reached * own / all : 0), steps);
          });
      if (!result) return;
      results.push_back(std::move(*result));
      before += own;
    }
    complete = true;
  }
  bool produced() const override { return complete; }
};

IsolationPage::IsolationPage(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs,
                             HandlerGuard& guard, RecordAnalysis& run)
    : data_(store), properties_(properties), guard_(guard), run_(run) {
  setObjectName(QStringLiteral("IsolationTab"));
  Suite = new RecordSuiteBox(store, dialogs, guard, run, false);
  BuildControls();
  // Dampers in the isolation layer lower ψ by 0.05 (12.2.5): checked when
  // the story properties give story 1 one, the user's choice from then on.
  LayerDampersBox->setChecked(
      !properties_.viscousCoefficient.empty() &&
      (properties_.viscousCoefficient[0].has_value() || properties_.damperStiffness[0].has_value()));
  ClearResults();
  Retranslate();
}

IsolationPage::~IsolationPage() = default;

void IsolationPage::BuildControls() {
  OptionsBox = new RunOptionsBox(run_, guard_, this);
  OptionsBox->setObjectName(QStringLiteral("IsolationOptionsBox"));
  Options = new NonlinearOptionsBox(OptionsBox);
  OptionsBox->lines()->addWidget(Options);
  Options->SetStories(data_.resultStories());
  // The isolation's own options on a line of their own under the nonlinear
  // ones, 计算 at its end: beside them they would not fit a 1024-pixel
  // screen in English.
  auto* isolationRow = new QHBoxLayout;
  OptionsBox->lines()->addLayout(isolationRow);
  LayerBox = new QCheckBox(OptionsBox);
  LayerBox->setObjectName(QStringLiteral("IsolationLayerBox"));
  LayerBox->setChecked(properties_.isolationLayer);
  propertyLayer_ = properties_.isolationLayer;
  BearingBox = new QComboBox(OptionsBox);
  BearingBox->setObjectName(QStringLiteral("BearingBox"));
  BearingBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  BearingBox->addItem(QString());
  BearingBox->addItem(QString());
  LayerDampersBox = new QCheckBox(OptionsBox);
  LayerDampersBox->setObjectName(QStringLiteral("LayerDampersBox"));
  IntensityBox = new QComboBox(OptionsBox);
  IntensityBox->setObjectName(QStringLiteral("IntensityBox"));
  IntensityBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (const char* intensity : kIntensities) IntensityBox->addItem(QString::fromLatin1(intensity));
  IntensityBox->setCurrentIndex(3);
  isolationRow->addWidget(LayerBox);
  OptionsBox->AddOption(isolationRow, BearingBox, tr("The bearings' class of shear property deviation (12.2.5)"),
                        [] { return tr("支座"); });
  isolationRow->addWidget(LayerDampersBox);
  OptionsBox->AddOption(isolationRow, IntensityBox, tr("The intensity whose frequent α_max the reduction takes"),
                        [] { return tr("设防烈度"); });
  ComputeButton = OptionsBox->AddComputeButton(
      isolationRow, tr("Run every record of the suite through the isolated building and its fixed superstructure"),
      [this] { Compute(); });
  ComputeButton->setObjectName(QStringLiteral("IsolationComputeButton"));
  Options->row(0)->addStretch(1);
  Options->row(1)->addStretch(1);

  SummaryLabel = new MessageLine(MessageLine::Kind::Plain, this, 3);
  SummaryLabel->setObjectName(QStringLiteral("IsolationSummaryLabel"));

  ResultsBox = new QGroupBox;
  ResultsBox->setObjectName(QStringLiteral("IsolationResultsBox"));
  auto* results = new QGridLayout(ResultsBox);
  RatioProfile = MakeProfileChart(ResultsBox, "RatioProfile",
                                  tr("Ratio of the isolated to the fixed story shear per story: each record, and "
                                     "their combination"));
  NamedSeries(RatioProfile, "profile")->setPen(QPen(kCombinedColour, 2.0));
  RatioProfile->setMinimumSize(220, 240);
  RecordTable = new CopyableTable(QStringList(kRecordColumns, QString()), ResultsBox);
  RecordTable->setObjectName(QStringLiteral("IsolationRecordTable"));
  StoryTable = new CopyableTable(QStringList(kStoryColumns, QString()), ResultsBox);
  StoryTable->setObjectName(QStringLiteral("IsolationStoryTable"));
  CopyRecordsButton = new QPushButton(ResultsBox);
  CopyRecordsButton->setObjectName(QStringLiteral("CopyIsolationRecordsButton"));
  CopyStoriesButton = new QPushButton(ResultsBox);
  CopyStoriesButton->setObjectName(QStringLiteral("CopyIsolationStoriesButton"));
  // The profile beside the two tables, one above the other and each with
  // its columns whole: side by side the three would not fit a 1024-pixel
  // screen.
  results->addWidget(RatioProfile, 0, 0, 4, 1);
  results->addWidget(RecordTable, 0, 1);
  results->addWidget(CopyRecordsButton, 1, 1, Qt::AlignRight);
  results->addWidget(StoryTable, 2, 1);
  results->addWidget(CopyStoriesButton, 3, 1, Qt::AlignRight);
  results->setColumnStretch(0, 1);
  results->setColumnStretch(1, 2);
  results->setRowStretch(0, 1);
  results->setRowStretch(2, 2);
  RecordTable->KeepColumnsWhole();
  StoryTable->KeepColumnsWhole();
  RecordTable->setMinimumHeight(100);
  StoryTable->setMinimumHeight(150);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("IsolationContent"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Suite, 2);
  layout->addWidget(OptionsBox);
  layout->addWidget(SummaryLabel);
  layout->addWidget(ResultsBox, 3);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(ScrollingArea(this, QStringLiteral("IsolationArea"), content), 1);

  std::vector<QWidget*> order = Suite->tabOrder();
  for (QWidget* w : Options->tabOrder(nullptr)) {
    if (w != nullptr) order.push_back(w);
  }
  order.insert(order.end(), {LayerBox, BearingBox, LayerDampersBox, IntensityBox, ComputeButton, RecordTable,
                             CopyRecordsButton, StoryTable, CopyStoriesButton});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connect(Options, &NonlinearOptionsBox::changed, OptionsBox, &RunOptionsBox::OptionChanged);
  // ψ and α_max do not change the runs: the summary follows them at once.
  for (QComboBox* box : {BearingBox, IntensityBox}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { guard_.Run([this] { ShowSummary(); }); });
  }
  connect(LayerDampersBox, &QCheckBox::toggled, this, [this] { guard_.Run([this] { ShowSummary(); }); });
  // The declaration changes what the 时程对比 page runs as well.
  connect(LayerBox, &QCheckBox::toggled, OptionsBox, &RunOptionsBox::OptionChanged);
  connect(CopyRecordsButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(RecordTableText(),
                [rows = RecordTable->rowCount()] { return tr("已复制 %n 条记录的结果到剪贴板。", nullptr, rows); });
    });
  });
  connect(CopyStoriesButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      run_.Copy(StoryTableText(),
                [rows = StoryTable->rowCount()] { return tr("已复制 %1 层的结果到剪贴板。").arg(rows); });
    });
  });
  connect(&Units(), &UnitSetting::changed, this, [this] {
    guard_.Run([this] {
      Retranslate();
      if (shown_) ShowResults();
    });
  });
}

QString IsolationPage::RecordTableText() const { return RecordTable->AllText(); }
QString IsolationPage::StoryTableText() const { return StoryTable->AllText(); }

void IsolationPage::ShowBusy(bool busy) { ComputeButton->setEnabled(!busy); }

bool IsolationPage::layerDeclared() const { return LayerBox->isChecked(); }

void IsolationPage::FollowProperties() {
  // The box takes the story property when it changes; between changes it is
  // the user's.
  if (properties_.isolationLayer == propertyLayer_) return;
  propertyLayer_ = properties_.isolationLayer;
  LayerBox->setChecked(propertyLayer_);
}

void IsolationPage::Compute() {
  if (!LayerBox->isChecked()) {
    run_.SetMessage([] { return tr("未声明隔震层：请在楼层属性中第 1 层的“隔震层”填 1，或勾选“第 1 层为隔震层”。"); },
                    true);
    return;
  }
  if (Suite->suite().empty()) {
    run_.SetMessage([] { return tr("请先在套件中添加地震记录。"); }, true);
    return;
  }
  run_.Run([this] { StartComputation(); });
}

void IsolationPage::StartComputation() {
  const ModalModel model = MakeModalModel(data_, data_.storyCount);
  Options->SetStories(model.stories);
  if (run_.Refuse(OptionsBox->RangeRefusal())) return;
  properties_.CheckGiven();
  auto job = std::make_shared<Job>();
  job->building = MakeIsolatedBuilding(model, properties_, Options->gravity());
  job->options = Options->Options(model);
  // Each building takes its own default damping modes: the superstructure
  // has a story less.
  job->options.dampingModes = {0, 0};
  job->records = Suite->ProcessedSuite();
  run_.Launch(
      job,
      [count = job->records.size()] {
        return tr("正在计算 %n 条记录的隔震与非隔震结构…", nullptr, static_cast<int>(count));
      },
      [this](const std::shared_ptr<Job>& done) {
        Shown shown;
        for (const IdaRecord& r : done->records) shown.names.push_back(r.name);
        shown.results = std::move(done->results);
        shown.suite = CombineBeta(shown.results);
        shown_ = std::move(shown);
        run_.MarkResultsCurrent();
        ShowResults();
        run_.SetMessage(
            [count = shown_->results.size()] { return tr("完成：%n 条记录。", nullptr, static_cast<int>(count)); },
            false);
      });
}

void IsolationPage::ClearResults() {
  shown_.reset();
  ClearChart(RatioProfile);
  RemoveRecordLines(RatioProfile);
  RecordTable->SetRows({});
  StoryTable->SetRows({});
  SummaryLabel->SetMessage(QString());
}

void IsolationPage::ShowResults() {
  const Shown& s = *shown_;
  std::vector<QStringList> rows, copied;
  std::vector<double> displacements;
  for (const IsolationResult& r : s.results) displacements.push_back(r.isolatorDisplacement);
  const int displacementDecimals = ColumnDecimals(displacements);
  for (std::size_t i = 0; i < s.results.size(); ++i) {
    const IsolationResult& r = s.results[i];
    rows.push_back({QString::fromStdString(s.names[i]), FixedNumber(r.beta, 3),
                    FixedNumber(r.isolatorDisplacement, displacementDecimals), DampingPercentText(r.isolatorDamping)});
    copied.push_back(
        {QString(), CopiedNumber(r.beta), CopiedNumber(r.isolatorDisplacement), CopiedNumber(r.isolatorDamping)});
  }
  RecordTable->SetRows(rows, copied);
  rows.clear();
  copied.clear();
  const std::vector<IsolationStory>& stories = s.results.front().stories;
  for (std::size_t i = 0; i < s.suite.ratio.size(); ++i) {
    rows.push_back({QString::number(stories[i].story), FixedNumber(s.suite.ratio[i], 3)});
    copied.push_back({QString(), CopiedNumber(s.suite.ratio[i])});
  }
  StoryTable->SetRows(rows, copied);
  for (std::size_t i = 0; i < s.suite.ratio.size(); ++i) {
    if (s.suite.ratio[i] == s.suite.beta) StoryTable->EmphasiseRow(static_cast<int>(i));
  }

  // The profile over the building's stories 2..n: the combined ratio bold,
  // each record's thin, on axes that hold them all.
  RemoveRecordLines(RatioProfile);
  std::vector<double> largest(s.suite.ratio);
  for (const IsolationResult& r : s.results) {
    for (std::size_t i = 0; i < r.stories.size() && i < largest.size(); ++i) {
      largest[i] = std::max(largest[i], r.stories[i].ratio);
    }
  }
  const auto points = [&stories](const std::vector<double>& ratio) {
    QList<QPointF> list;
    for (std::size_t i = 0; i < ratio.size(); ++i) list.append(QPointF(ratio[i], stories[i].story));
    return list;
  };
  ShowProfile(RatioProfile, largest);
  // The story axis runs over the whole building, story 1 the isolators'.
  SetStoryAxis(AxisOf(RatioProfile, Qt::Vertical), static_cast<int>(stories.size()) + 1);
  NamedSeries(RatioProfile, "profile")->replace(points(s.suite.ratio));
  for (std::size_t k = 0; k < s.results.size(); ++k) {
    std::vector<double> ratio;
    for (const IsolationStory& story : s.results[k].stories) ratio.push_back(story.ratio);
    AddLine(RatioProfile, QStringLiteral("record%1").arg(k + 1), QPen(QColor(150, 150, 150), 1.0), false)
        ->replace(points(ratio));
  }
  ShowSummary();
}

void IsolationPage::ShowSummary() {
  if (!shown_) {
    SummaryLabel->SetMessage(QString());
    return;
  }
  const SuiteBeta& suite = shown_->suite;
  const double psi = AdjustmentCoefficient(BearingBox->currentIndex() == 1 ? BearingClass::SA : BearingClass::General,
                                           LayerDampersBox->isChecked());
  const char* intensity = kIntensities[static_cast<std::size_t>(std::max(0, IntensityBox->currentIndex()))];
  const double alphaMax = FrequentAlphaMax(intensity);
  const double reduced = ReducedAlphaMax(suite.beta, alphaMax, psi);
  QString text =
      tr("套件 β = %1（%n 条记录，各层剪力比取%3，5.1.2）；ψ = %4；%5 度多遇 α_max = %6，α_max1 = β·α_max/ψ = %7。",
         nullptr, static_cast<int>(shown_->results.size()))
          .arg(ShownNumber(suite.beta, 3))
          .arg(suite.rule == BetaRule::Mean ? tr("平均值") : tr("最大值"))
          .arg(ShownNumber(psi, 3), QString::fromLatin1(intensity), ShownNumber(alphaMax, 3), ShownNumber(reduced, 3));
  if (reduced < ReducedAlphaMaxFloor()) {
    text += QChar(' ') + tr("低于 12.2.5 第 3 款的下限 %1。").arg(ShownNumber(ReducedAlphaMaxFloor(), 3));
  }
  double degree = 0.0;  // the table's texts have a full stop, whatever the locale
  std::from_chars(intensity, intensity + std::strlen(intensity), degree);
  if (const std::optional<bool> vertical = VerticalActionRequired(degree, suite.beta); vertical && *vertical) {
    text += QChar(' ') + tr("上部结构应计入竖向地震作用（12.2.5 第 4 款）。");
  }
  SummaryLabel->SetMessage(text);
}

void IsolationPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void IsolationPage::Retranslate() {
  const UnitSystem units = Units().current();
  OptionsBox->setTitle(tr("隔震分析参数"));
  LayerBox->setText(tr("第 1 层为隔震层"));
  LayerBox->setToolTip(
      tr("Story 1 is the isolation layer, its spring the isolators: as the story properties' "
         "isolation layer says, or chosen here"));
  BearingBox->setItemText(0, tr("一般橡胶支座"));
  BearingBox->setItemText(1, tr("S-A 类支座"));
  LayerDampersBox->setText(tr("隔震层设阻尼器"));
  LayerDampersBox->setToolTip(tr("Dampers in the isolation layer lower ψ by 0.05 (12.2.5)"));
  ResultsBox->setTitle(tr("水平向减震系数"));
  NameChart(RatioProfile, tr("隔震/非隔震 剪力比"), QString(), tr("楼层"));
  const std::array<QString, kRecordColumns> recordHeadings = {
      tr("记录"), tr("β"), WithUnit(tr("隔震层位移 D"), LengthUnit(units)), tr("等效阻尼比")};
  for (int c = 0; c < kRecordColumns; ++c) {
    RecordTable->horizontalHeaderItem(c)->setText(recordHeadings[static_cast<std::size_t>(c)]);
  }
  const std::array<QString, kStoryColumns> storyHeadings = {tr("楼层"), tr("剪力比（组合）")};
  for (int c = 0; c < kStoryColumns; ++c) {
    StoryTable->horizontalHeaderItem(c)->setText(storyHeadings[static_cast<std::size_t>(c)]);
  }
  CopyRecordsButton->setText(tr("复制记录表格"));
  CopyStoriesButton->setText(tr("复制各层表格"));
  for (QPushButton* b : {CopyRecordsButton, CopyStoriesButton}) {
    b->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  }
  ShowSummary();
}

}  // namespace kelvora

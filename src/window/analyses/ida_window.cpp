#include "window/analyses/ida_window.h"

#include <QApplication>
#include <QClipboard>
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
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

#include "files/file_io.h"
#include "files/ida_csv.h"
#include "platform/errors.h"
#include "response/modal_model.h"
#include "response/nonlinear/nonlinear_building.h"
#include "response/record_spectrum.h"
#include "response/record_suite.h"
#include "window/parts/bounded_spin_box.h"
#include "window/parts/chart_axes.h"
#include "window/parts/copyable_table.h"
#include "window/parts/message_line.h"
#include "window/parts/nonlinear_options_box.h"
#include "window/parts/plot_export.h"
#include "window/parts/record_analysis.h"
#include "window/parts/record_loader.h"
#include "window/parts/record_processing_box.h"
#include "window/parts/record_store.h"
#include "window/parts/screen_fit.h"
#include "window/parts/time_plot.h"
#include "window/parts/worker_run.h"
#include "window/text/engine_messages.h"
#include "window/text/shown_number.h"

namespace kelvora {

namespace {

// The damping of the intensity measure, fixed by its definition.
constexpr double kImDamping = 0.05;

// The questions AskForRecord asks for one file the user has already chosen
// among several: its file dialog answers with that file, everything after it
// goes to the window's own dialogs.
class ChosenFileDialogs : public Dialogs {
 public:
  ChosenFileDialogs(Dialogs& dialogs, std::string path) : dialogs_(dialogs), path_(std::move(path)) {}

  void Message(const std::string& text) override { dialogs_.Message(text); }
  void Error(const std::string& text) override { dialogs_.Error(text); }
  std::optional<std::string> OpenFile(const FileDialogSettings& dialog) override {
    (void)dialog;
    return path_;
  }
  std::vector<std::string> OpenFiles(const FileDialogSettings& dialog) override { return dialogs_.OpenFiles(dialog); }
  std::optional<std::string> SaveFile(const FileDialogSettings& dialog) override { return dialogs_.SaveFile(dialog); }
  std::optional<double> AskNumber(const std::string& caption, const std::string& prompt, double value, double minimum,
                                  double maximum, int decimals) override {
    return dialogs_.AskNumber(caption, prompt, value, minimum, maximum, decimals);
  }
  std::optional<int> AskChoice(const std::string& caption, const std::string& prompt,
                               const std::vector<std::string>& items) override {
    return dialogs_.AskChoice(caption, prompt, items);
  }
  SaveChoice AskSaveChanges(const std::string& text) override { return dialogs_.AskSaveChanges(text); }
  PropertiesChoice AskDropProperties(const std::string& text, const std::string& buildingFileButton,
                                     const std::string& storyDataButton) override {
    return dialogs_.AskDropProperties(text, buildingFileButton, storyDataButton);
  }

 private:
  Dialogs& dialogs_;
  std::string path_;
};

QChartView* MakeXYChart(QWidget* parent, const char* name, const QString& tip) {
  QChartView* view = MakeChart(parent, name, tip);
  view->chart()->addAxis(MakePlotAxis(), Qt::AlignBottom);
  view->chart()->addAxis(MakePlotAxis(), Qt::AlignLeft);
  return view;
}

QLineSeries* AddLine(QChartView* view, const QString& name, const QPen& pen, bool inLegend) {
  auto* series = new QLineSeries;
  series->setObjectName(name);
  series->setPen(pen);
  view->chart()->addSeries(series);
  for (QAbstractAxis* axis : view->chart()->axes()) series->attachAxis(axis);
  view->chart()->legend()->markers(series).front()->setVisible(inLegend);
  return series;
}

void RemoveSeries(QChartView* view) {
  for (QAbstractSeries* series : view->chart()->series()) {
    view->chart()->removeSeries(series);
    delete series;
  }
}

// The standard normal distribution function.
double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// The fractiles' captions and pens, in the order of IdaFractiles' members.
constexpr std::array<const char*, 3> kFractiles = {"p16", "p50", "p84"};

}  // namespace

// One IDA in the worker, on copies of what it needs.
struct IdaWindow::Job : AnalysisJob {
  ModalModel model;
  NonlinearBuilding building;
  NonlinearHistoryOptions options;
  std::vector<IdaRecord> records;
  std::vector<double> levels;
  int jobs = 1;
  std::optional<std::vector<IdaRecordResult>> results;

  void Compute() override {
    results = RunIda(model, building, options, records, levels, jobs, {},
                     [this](std::size_t runs, std::size_t runsAtMost) { return Report(runs, runsAtMost); });
  }
  bool produced() const override { return results.has_value(); }
};

IdaWindow::IdaWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(store),
      properties_(properties),
      dialogs_(dialogs),
      guard_([this](const std::string& text) { run_->ShowError(text); }),
      // The filters are translated when the dialog opens, as every file
      // dialog's.
      recordDialog_{"RecordDialog", "地震记录 (*.AT2 *.at2 *.txt *.dat *.csv *.acc);;所有文件 (*)", "", {}},
      suiteDialog_{"SuiteDialog", "记录套件 (*.suite);;所有文件 (*)", "", {}},
      csvDialog_{"CsvDialog", "CSV 文件 (*.csv)", "csv", {}, {}} {
  setObjectName(QStringLiteral("IdaWindow"));
  BuildControls();
  new PlotExport(this, dialogs_, guard_);
  ClearResults();
  Retranslate();
  if (stale) StoryDataEdited();
  AddButton->setFocus();
  FitWindowToScreen(this, QSize(1300, 900));
}

IdaWindow::~IdaWindow() = default;

bool IdaWindow::busy() const { return run_->busy(); }

void IdaWindow::BuildControls() {
  RecordAnalysis::Hooks hooks;
  hooks.hasInput = [this] { return !suite_.empty(); };
  hooks.noInput = [] { return tr("请先添加记录或打开套件。"); };
  hooks.start = [this] { StartComputation(); };
  hooks.showsResults = [this] { return shown_.has_value(); };
  hooks.optionsNotice = [] { return tr("套件、参数或楼层属性已修改：此处结果仍按原输入。请按“计算”更新。"); };
  hooks.busyChanged = [this](bool busy) { ComputeButton->setEnabled(!busy); };
  // The results shown stay while a run goes, and after one that left none.
  hooks.unfinished = [this] {
    if (shown_) run_->KeepPreviousResults();
  };
  run_ = new RecordAnalysis(this, guard_, dialogs_, std::move(hooks));

  OptionsBox = new QGroupBox(this);
  OptionsBox->setObjectName(QStringLiteral("OptionsBox"));
  auto* optionsLayout = new QVBoxLayout(OptionsBox);
  Options = new NonlinearOptionsBox(OptionsBox);
  Options->SetStories(data_.resultStories());
  optionsLayout->addWidget(Options);
  ComputeButton = new QPushButton(OptionsBox);
  ComputeButton->setObjectName(QStringLiteral("ComputeButton"));
  ComputeButton->setToolTip(tr("Run every record of the suite at every level on the last calculated building"));
  Options->row(0)->addStretch(1);
  Options->row(0)->addWidget(ComputeButton);
  Options->row(1)->addStretch(1);

  SuiteBox = new QGroupBox;
  SuiteBox->setObjectName(QStringLiteral("SuiteBox"));
  auto* suiteLayout = new QVBoxLayout(SuiteBox);
  auto* buttons = new QHBoxLayout;
  AddButton = new QPushButton(SuiteBox);
  AddButton->setObjectName(QStringLiteral("AddButton"));
  AddButton->setToolTip(tr("Add a ground-motion record to the suite"));
  RemoveButton = new QPushButton(SuiteBox);
  RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
  RemoveButton->setToolTip(tr("Remove the selected records from the suite"));
  OpenSuiteButton = new QPushButton(SuiteBox);
  OpenSuiteButton->setObjectName(QStringLiteral("OpenSuiteButton"));
  OpenSuiteButton->setToolTip(tr("Replace the suite by the records a suite file lists"));
  RecentButton = new RecentRecordButton(SuiteBox, "RecentRecordButton");
  buttons->addWidget(AddButton);
  buttons->addWidget(RecentButton);
  buttons->addWidget(RemoveButton);
  buttons->addWidget(OpenSuiteButton);
  buttons->addStretch(1);
  SuiteTable = new QTableWidget(0, kSuiteColumns, SuiteBox);
  SuiteTable->setObjectName(QStringLiteral("SuiteTable"));
  SuiteTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the levels rather than walking its cells.
  SuiteTable->setTabKeyNavigation(false);
  SuiteTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  SuiteTable->verticalHeader()->setVisible(false);
  SuiteTable->horizontalHeader()->setStretchLastSection(true);
  SuiteTable->setMinimumSize(320, 140);
  auto* levels = new QHBoxLayout;
  LevelsCaption = new QLabel(SuiteBox);
  FromCaption = new QLabel(SuiteBox);
  StepCaption = new QLabel(SuiteBox);
  ToCaption = new QLabel(SuiteBox);
  const auto makeLevel = [&](const char* name, double value, QLabel* caption) {
    auto* box = new BoundedDoubleSpinBox(SuiteBox, name, 3, 0.001, 100.0);
    box->setSingleStep(0.05);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" g"));
    caption->setBuddy(box);
    levels->addWidget(caption);
    levels->addWidget(box);
    return box;
  };
  levels->addWidget(LevelsCaption);
  FromBox = makeLevel("FromBox", 0.1, FromCaption);
  StepBox = makeLevel("StepBox", 0.1, StepCaption);
  ToBox = makeLevel("ToBox", 1.5, ToCaption);
  levels->addStretch(1);
  // The processing acts on every record of the suite, as the batch tool's
  // options do.
  Processing = new RecordProcessingBox(SuiteBox);
  suiteLayout->addLayout(buttons);
  suiteLayout->addWidget(Processing);
  suiteLayout->addWidget(SuiteTable, 1);
  suiteLayout->addLayout(levels);

  ResultBox = new QGroupBox;
  ResultBox->setObjectName(QStringLiteral("ResultBox"));
  auto* resultLayout = new QVBoxLayout(ResultBox);
  ResultTable = new CopyableTable(QStringList(3, QString()), ResultBox);
  ResultTable->setObjectName(QStringLiteral("ResultTable"));
  ResultTable->setMinimumHeight(120);
  CopyButton = new QPushButton(ResultBox);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  CopyButton->setToolTip(tr("Copy the table to the clipboard as tab-separated text"));
  ExportButton = new QPushButton(ResultBox);
  ExportButton->setObjectName(QStringLiteral("ExportButton"));
  ExportButton->setToolTip(
      tr("Write every record's points and the fractiles at each level as CSV, the file of "
         "kelvora-batch --ida --csv"));
  auto* resultButtons = new QHBoxLayout;
  resultButtons->addStretch(1);
  resultButtons->addWidget(ExportButton);
  resultButtons->addWidget(CopyButton);
  resultLayout->addWidget(ResultTable, 1);
  resultLayout->addLayout(resultButtons);

  // The summary keeps its room, and the results theirs, while a run goes:
  // the plots under it never move.
  SummaryLabel = new MessageLine(MessageLine::Kind::Plain);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
  IdaChart = MakeXYChart(nullptr, "IdaChart",
                         tr("Each record's largest peak drift ratio at each level (thin), and the 16, 50 and 84 % "
                            "fractiles over the suite (bold)"));
  FragilityChart = MakeXYChart(nullptr, "FragilityChart",
                               tr("The share of the records collapsed at or below each level (steps) and the "
                                  "lognormal fitted to the collapse levels"));
  for (QChartView* view : {IdaChart, FragilityChart}) {
    view->setMinimumSize(280, 240);
    view->chart()->legend()->setVisible(true);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
  }

  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("BodyPage"));
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(SuiteBox, 0, 0);
  grid->addWidget(ResultBox, 1, 0);
  auto* plots = new QVBoxLayout;
  plots->addWidget(SummaryLabel);
  plots->addWidget(IdaChart, 1);
  plots->addWidget(FragilityChart, 1);
  grid->addLayout(plots, 0, 1, 2, 1);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 3);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("BodyArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);

  auto* page = new QVBoxLayout(this);
  page->addLayout(run_->statusRow());
  page->addWidget(OptionsBox);
  page->addWidget(scroll, 1);

  std::vector<QWidget*> order = {AddButton, RecentButton, RemoveButton, OpenSuiteButton};
  const std::vector<QWidget*> processingBoxes = Processing->tabOrder();
  order.insert(order.end(), processingBoxes.begin(), processingBoxes.end());
  order.insert(order.end(), {SuiteTable, FromBox, StepBox, ToBox});
  const std::vector<QWidget*> optionBoxes = Options->tabOrder();
  order.insert(order.end(), optionBoxes.begin(), optionBoxes.begin() + NonlinearOptionsBox::kFirstRowBoxes);
  order.push_back(ComputeButton);
  order.insert(order.end(), optionBoxes.begin() + NonlinearOptionsBox::kFirstRowBoxes, optionBoxes.end());
  order.push_back(ResultTable);
  order.push_back(ExportButton);
  order.push_back(CopyButton);
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(RecentButton, &RecentRecordButton::chosen, this,
          [this](const LoadedRecord& loaded) { guard_.Run([this, &loaded] { AddToSuite(loaded); }); });
  connect(Processing, &RecordProcessingBox::changed, this, [this] {
    guard_.Run([this] {
      UpdateSuite();
      run_->OptionChanged();
    });
  });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  connect(OpenSuiteButton, &QPushButton::clicked, this, [this] { OpenSuiteButtonClick(); });
  connect(ComputeButton, &QPushButton::clicked, this, [this] { ComputeButtonClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] {
    guard_.Run([this] {
      QApplication::clipboard()->setText(TableText());
      run_->SetMessage([rows = ResultTable->rowCount()] { return tr("已复制 %1 条记录的结果到剪贴板。").arg(rows); },
                       false);
    });
  });
  connect(Options, &NonlinearOptionsBox::changed, this, [this] { guard_.Run([this] { run_->OptionChanged(); }); });
  for (BoundedDoubleSpinBox* box : {FromBox, StepBox, ToBox}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { guard_.Run([this] { run_->OptionChanged(); }); });
  }
}

void IdaWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void IdaWindow::Retranslate() {
  setWindowTitle(tr("增量动力分析"));
  run_->worker()->progressBar()->setToolTip(tr("Runs done of all records at all levels"));
  OptionsBox->setTitle(tr("弹塑性参数"));
  ComputeButton->setText(tr("计算"));
  SuiteBox->setTitle(tr("记录套件"));
  AddButton->setText(tr("添加…"));
  RemoveButton->setText(tr("移除"));
  OpenSuiteButton->setText(tr("打开套件…"));
  SuiteTable->setHorizontalHeaderLabels({tr("记录"), tr("比例"), tr("步数 × dt"), tr("S_pa(T1) (g)")});
  SuiteTable->horizontalHeaderItem(1)->setToolTip(tr("The record's scale factor, as its suite line gives it (scale=)"));
  LevelsCaption->setText(tr("强度 S_pa(T1)："));
  FromCaption->setText(tr("从"));
  StepCaption->setText(tr("步长"));
  ToCaption->setText(tr("到"));
  ResultBox->setTitle(tr("各记录结果"));
  const std::array<QString, 3> headings = {tr("记录"), tr("S_pa(T1) (g)"), tr("倒塌强度 (g)")};
  for (int c = 0; c < 3; ++c) ResultTable->horizontalHeaderItem(c)->setText(headings[static_cast<std::size_t>(c)]);
  CopyButton->setText(tr("复制表格"));
  ExportButton->setText(tr("导出 CSV…"));
  if (shown_) {
    // "Not collapsed" is a word of the language shown. A column shows its
    // figures to one count of decimals and copies them whole.
    std::vector<double> collapses;
    for (const IdaRecordResult& result : shown_->results) {
      if (result.collapseIm) collapses.push_back(*result.collapseIm);
    }
    const int saDecimals = ColumnDecimals(shown_->saT1);
    const int collapseDecimals = ColumnDecimals(collapses);
    std::vector<QStringList> rows;
    std::vector<QStringList> copied;
    for (std::size_t r = 0; r < shown_->results.size(); ++r) {
      const std::optional<double>& collapse = shown_->results[r].collapseIm;
      rows.push_back({QString::fromStdString(shown_->names[r]), FixedNumber(shown_->saT1[r], saDecimals),
                      collapse ? FixedNumber(*collapse, collapseDecimals) : tr("未倒塌")});
      copied.push_back({QString(), CopiedNumber(shown_->saT1[r]), collapse ? CopiedNumber(*collapse) : QString()});
    }
    ResultTable->SetRows(rows, copied);
  }
  NameChart(IdaChart, tr("IDA 曲线"), tr("最大层间位移角"), tr("S_pa(T1) (g)"));
  NameChart(FragilityChart, tr("倒塌易损性"), tr("S_pa(T1) (g)"), tr("倒塌概率"));
  if (QLineSeries* series = NamedSeries(FragilityChart, QStringLiteral("empirical"))) series->setName(tr("记录"));
  if (QLineSeries* series = NamedSeries(FragilityChart, QStringLiteral("fitted"))) series->setName(tr("对数正态拟合"));
  const std::array<QString, 3> fractiles = {tr("16 %"), tr("50 %"), tr("84 %")};
  for (std::size_t i = 0; i < kFractiles.size(); ++i) {
    if (QLineSeries* series = NamedSeries(IdaChart, QString::fromLatin1(kFractiles[i]))) series->setName(fractiles[i]);
  }
  UpdateSuite();
  run_->Retranslate();
  ShowSummary();
}

std::optional<double> IdaWindow::Period() const {
  if (data_.resultStories() <= 0) return std::nullopt;
  try {
    return MakeModalModel(data_, data_.storyCount).period.front();
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::vector<IdaRecord> IdaWindow::ProcessedSuite() const {
  std::vector<IdaRecord> records = suite_;
  const RecordProcessing processing = Processing->processing();
  if (processing.any()) {
    for (IdaRecord& record : records) record.motion = ProcessRecord(record.motion, processing);
  }
  return records;
}

void IdaWindow::UpdateSuite() {
  const std::optional<double> period = Period();
  const RecordProcessing processing = Processing->processing();
  // A processing the record refuses leaves it without an intensity: the run
  // names the refusal.
  std::vector<bool> refused(suite_.size(), false);
  std::vector<double> saT1;
  for (std::size_t i = 0; i < suite_.size(); ++i) {
    IdaRecord& record = suite_[i];
    record.saT1 = 0.0;
    if (!period) continue;
    try {
      record.saT1 = PseudoSpectralAcceleration(
          processing.any() ? ProcessRecord(record.motion, processing) : record.motion, *period, kImDamping);
      saT1.push_back(record.saT1);
    } catch (const Error&) {
      refused[i] = true;
    }
  }
  const int saDecimals = ColumnDecimals(saT1);
  SuiteTable->setRowCount(static_cast<int>(suite_.size()));
  for (std::size_t i = 0; i < suite_.size(); ++i) {
    const IdaRecord& record = suite_[i];
    const std::array<QString, kSuiteColumns> cells = {
        QString::fromStdString(record.name),
        // The factor as the suite line wrote it: every digit it gave.
        CopiedNumber(suiteScales_[i]),
        // The step as the record gives it.
        tr("%1 × %2 s").arg(record.motion.steps()).arg(CopiedNumber(record.motion.dt)),
        period && !refused[i] ? FixedNumber(record.saT1, saDecimals) : tr("—"),
    };
    for (int c = 0; c < kSuiteColumns; ++c) {
      SuiteTable->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[static_cast<std::size_t>(c)]));
    }
    SuiteTable->item(static_cast<int>(i), 0)->setToolTip(QString::fromStdString(record.motion.title));
  }
  SuiteTable->resizeColumnsToContents();
  SuiteBox->setToolTip(period ? tr("T1 = %1 s").arg(ShownNumber(*period))
                              : tr("Calculate the building first: T1 is needed"));
}

void IdaWindow::AddButtonClick() {
  guard_.Run([this] {
    std::vector<std::string> paths;
    {
      const auto modal = guard_.Modal();
      paths = dialogs_.OpenFiles(recordDialog_);
    }
    if (paths.empty()) return;
    std::size_t added = 0;
    const auto list = [&] {
      if (added == 0) return;
      UpdateSuite();
      run_->OptionChanged();
    };
    // Each file with the questions of 载入记录…; one whose question is
    // cancelled is left out.
    for (const std::string& path : paths) {
      ChosenFileDialogs chosen(dialogs_, path);
      std::optional<LoadedRecord> loaded;
      try {
        loaded = AskForRecord(chosen, guard_, recordDialog_, lastTimeStep_);
      } catch (const Error& failure) {
        // The records read before a refused one stay listed; the refusal
        // names the file, one of several chosen.
        list();
        const std::function<QString()> refusal = [name = QFileInfo(QString::fromStdString(path)).fileName(),
                                                  text = ErrorBoxText(failure.message())] {
          return tr("“%1”：%2").arg(name, TranslateEngineMessage(text));
        };
        run_->SetMessage(refusal, true);
        const auto modal = guard_.Modal();
        dialogs_.Error(refusal().toStdString());
        return;
      }
      if (!loaded) continue;
      IdaRecord record;
      record.name = loaded->name.toStdString();
      record.motion = *loaded->record;
      suite_.push_back(std::move(record));
      suiteScales_.push_back(1.0);
      ++added;
    }
    list();
    run_->SetMessage(added > 1 ? std::function<QString()>([added] { return tr("已添加 %1 条记录。").arg(added); })
                               : std::function<QString()>(),
                     false);
  });
}

void IdaWindow::AddToSuite(const LoadedRecord& loaded) {
  IdaRecord record;
  record.name = loaded.name.toStdString();
  record.motion = *loaded.record;
  suite_.push_back(std::move(record));
  suiteScales_.push_back(1.0);
  UpdateSuite();
  run_->OptionChanged();
  run_->SetMessage({}, false);
}

void IdaWindow::RemoveButtonClick() {
  guard_.Run([this] {
    std::vector<int> rows;
    for (const QModelIndex& index : SuiteTable->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty() && SuiteTable->currentRow() >= 0) rows.push_back(SuiteTable->currentRow());
    std::sort(rows.rbegin(), rows.rend());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
      if (row < static_cast<int>(suite_.size())) {
        suite_.erase(suite_.begin() + row);
        suiteScales_.erase(suiteScales_.begin() + row);
      }
    }
    UpdateSuite();
    if (!rows.empty()) run_->OptionChanged();
  });
}

void IdaWindow::OpenSuiteButtonClick() {
  guard_.Run([this] {
    std::optional<std::string> path;
    {
      const auto modal = guard_.Modal();
      path = dialogs_.OpenFile(suiteDialog_);
    }
    if (!path) return;
    suiteDialog_.fileName = *path;
    // Only a suite read whole replaces the records listed.
    std::vector<IdaRecord> records;
    std::vector<double> scales;
    for (const SuiteEntry& entry : ReadSuiteFile(*path)) {
      IdaRecord record;
      record.name = entry.path;
      record.motion = LoadSuiteRecord(entry);
      records.push_back(std::move(record));
      scales.push_back(entry.options.scale);
    }
    suite_ = std::move(records);
    suiteScales_ = std::move(scales);
    UpdateSuite();
    run_->SetMessage(
        [count = suite_.size(), name = QFileInfo(QString::fromStdString(*path)).fileName()] {
          return tr("已从“%1”读入 %2 条记录。").arg(name).arg(count);
        },
        false);
    run_->OptionChanged();
  });
}

void IdaWindow::ExportButtonClick() {
  guard_.Run([this] {
    if (!shown_) return;
    std::optional<std::string> path;
    {
      const auto modal = guard_.Modal();
      path = dialogs_.SaveFile(csvDialog_);
    }
    if (!path) return;
    csvDialog_.fileName = *path;
    IdaReport report;
    report.period = shown_->period;
    report.levels = shown_->levels;
    for (std::size_t r = 0; r < shown_->results.size(); ++r) {
      report.records.push_back({shown_->names[r], shown_->saT1[r], shown_->results[r]});
    }
    WriteWholeFile(*path, IdaCsv(report));
    run_->SetMessage(
        [records = report.records.size(), name = QFileInfo(QString::fromStdString(*path)).fileName()] {
          return tr("已将 %1 条记录的结果导出到“%2”。").arg(records).arg(name);
        },
        false);
  });
}

void IdaWindow::ComputeButtonClick() {
  guard_.Run([this] { run_->Start(); });
}

void IdaWindow::CalculationCompleted() {
  run_->CalculationCompleted([this] {
    Options->SetStories(data_.resultStories());
    UpdateSuite();
  });
}

void IdaWindow::StoryDataEdited() { run_->StoryDataEdited(); }

void IdaWindow::StoryPropertiesChanged() {
  guard_.Run([this] { run_->OptionChanged(); });
}

void IdaWindow::StartComputation() {
  ModalModel model = MakeModalModel(data_, data_.storyCount);
  Options->SetStories(model.stories);
  std::optional<QString> refusal = Options->RangeRefusal();
  if (!refusal) {
    refusal = RangeRefusal({{FromBox, tr("起始强度")}, {StepBox, tr("强度步长")}, {ToBox, tr("最高强度")}});
  }
  if (run_->Refuse(refusal)) return;
  NonlinearBuilding building =
      MakeNonlinearBuilding(model, properties_, Options->hysteresis(), Options->pDelta(), Options->gravity());
  if (!building.HasHeights()) {
    run_->SetMessage([] { return tr("增量动力分析以层间位移角为需求，需要各层层高：请在楼层属性中填写层高。"); }, true);
    return;
  }
  UpdateSuite();
  std::vector<IdaRecord> records = ProcessedSuite();
  auto job = std::make_shared<Job>();
  job->options = Options->Options(model);
  // The boxes show their values to their decimals; so are the levels.
  job->levels =
      ImLevels(FromBox->value(), StepBox->value(), ToBox->value(), std::max(FromBox->decimals(), StepBox->decimals()));
  job->model = std::move(model);
  job->building = std::move(building);
  job->records = std::move(records);
  job->jobs = std::max(1, QThread::idealThreadCount());
  job->total = job->records.size() * job->levels.size();
  // The results shown stay until the new ones replace them.
  run_->Launch(
      job, [runs = job->total.load()] { return tr("正在计算，至多 %1 次时程…").arg(runs); },
      [this](const std::shared_ptr<Job>& done) { ShowRun(*done); });
}

void IdaWindow::ShowRun(Job& job) {
  Shown shown;
  shown.period = job.model.period.front();
  for (const IdaRecord& record : job.records) {
    shown.names.push_back(record.name);
    shown.saT1.push_back(record.saT1);
  }
  shown.levels = job.levels;
  shown.results = std::move(*job.results);
  shown.fractiles = DemandFractiles(shown.levels, shown.results);
  shown.fragility = CollapseFragility(shown.levels, shown.results);
  shown_ = std::move(shown);
  run_->MarkResultsCurrent();
  ShowResults();
  std::size_t runs = 0;
  for (const IdaRecordResult& result : shown_->results) runs += result.runs;
  run_->SetMessage([runs] { return tr("完成：%1 次时程。").arg(runs); }, false);
}

void IdaWindow::ClearResults() {
  shown_.reset();
  ExportButton->setEnabled(false);
  run_->MarkResultsCurrent();
  RemoveSeries(IdaChart);
  RemoveSeries(FragilityChart);
  ResultTable->SetRows({});
  SummaryLabel->SetMessage(QString());
}

void IdaWindow::ShowResults() {
  RemoveSeries(IdaChart);
  RemoveSeries(FragilityChart);
  ExportButton->setEnabled(true);
  const Shown& s = *shown_;
  const double top = s.levels.back();

  // The IDA curves: each record up to its last level standing, then flat at
  // its collapse level out to the plot's edge.
  double xHigh = 0.0;
  for (const IdaRecordResult& result : s.results) {
    for (const IdaPoint& point : result.points) {
      if (!point.collapsed) xHigh = std::max(xHigh, point.maxDriftRatio);
    }
  }
  const double edge = std::max(xHigh * 1.15, 1e-6);
  for (std::size_t r = 0; r < s.results.size(); ++r) {
    QLineSeries* line =
        AddLine(IdaChart, QStringLiteral("record %1").arg(r + 1), QPen(QColor(120, 120, 160), 0.8), false);
    QList<QPointF> points = {QPointF(0.0, 0.0)};
    for (const IdaPoint& point : s.results[r].points) {
      if (point.collapsed) {
        points.append(QPointF(edge, point.im));
        break;
      }
      points.append(QPointF(point.maxDriftRatio, point.im));
    }
    line->replace(points);
  }
  const std::array<QColor, 3> colours = {QColor(0, 110, 0), QColor(200, 0, 0), QColor(0, 0, 200)};
  for (std::size_t f = 0; f < kFractiles.size(); ++f) {
    QLineSeries* line = AddLine(IdaChart, QString::fromLatin1(kFractiles[f]), QPen(colours[f], 2.5), true);
    QList<QPointF> points = {QPointF(0.0, 0.0)};
    for (const IdaFractiles& level : s.fractiles) {
      const double demand = f == 0 ? level.p16 : (f == 1 ? level.p50 : level.p84);
      if (!std::isfinite(demand)) {
        points.append(QPointF(edge, level.im));
        break;
      }
      points.append(QPointF(demand, level.im));
    }
    line->replace(points);
  }
  SetNiceRange(AxisOf(IdaChart, Qt::Horizontal), 0.0, edge, 5);
  SetNiceRange(AxisOf(IdaChart, Qt::Vertical), 0.0, top, 5);

  // The fragility: the share of the suite collapsed at or below each level,
  // and the fitted lognormal.
  std::vector<double> collapses;
  for (const IdaRecordResult& result : s.results) {
    if (result.collapseIm) collapses.push_back(*result.collapseIm);
  }
  std::sort(collapses.begin(), collapses.end());
  const double n = static_cast<double>(s.results.size());
  const double xEdge = top * 1.2;
  if (!collapses.empty()) {
    QLineSeries* steps = AddLine(FragilityChart, QStringLiteral("empirical"), QPen(QColor(0, 0, 0), 1.5), true);
    QList<QPointF> points = {QPointF(0.0, 0.0)};
    for (std::size_t k = 0; k < collapses.size(); ++k) {
      points.append(QPointF(collapses[k], static_cast<double>(k) / n));
      points.append(QPointF(collapses[k], static_cast<double>(k + 1) / n));
    }
    points.append(QPointF(xEdge, static_cast<double>(collapses.size()) / n));
    steps->replace(points);
  }
  if (s.fragility) {
    QLineSeries* fitted = AddLine(FragilityChart, QStringLiteral("fitted"), QPen(QColor(200, 0, 0), 2.0), true);
    QList<QPointF> points;
    constexpr int kPoints = 200;
    for (int i = 0; i <= kPoints; ++i) {
      const double im = xEdge * i / kPoints;
      double p = 0.0;
      if (im > 0.0) {
        p = s.fragility->beta > 0.0 ? NormalCdf(std::log(im / s.fragility->median) / s.fragility->beta)
                                    : (im >= s.fragility->median ? 1.0 : 0.0);
      }
      points.append(QPointF(im, p));
    }
    fitted->replace(points);
  }
  SetNiceRange(AxisOf(FragilityChart, Qt::Horizontal), 0.0, xEdge, 5);
  SetNiceRange(AxisOf(FragilityChart, Qt::Vertical), 0.0, 1.0, 5);

  // The table and the texts of the plots in the current language.
  Retranslate();
}

void IdaWindow::ShowSummary() {
  if (!shown_) {
    SummaryLabel->SetMessage(QString());
    return;
  }
  const Shown& s = *shown_;
  const auto collapsed = std::count_if(s.results.begin(), s.results.end(),
                                       [](const IdaRecordResult& result) { return result.collapseIm.has_value(); });
  QString text = tr("T1 = %1 s · 倒塌 %2 / %3 条记录").arg(ShownNumber(s.period)).arg(collapsed).arg(s.results.size());
  if (s.fragility) {
    text += tr(" · 倒塌强度中位值 %1 g · 离散度 β = %2")
                .arg(ShownNumber(s.fragility->median), ShownNumber(s.fragility->beta, 3));
  } else {
    text += tr(" · 无记录倒塌，无法拟合易损性曲线");
  }
  SummaryLabel->SetMessage(text);
}

QString IdaWindow::TableText() const { return ResultTable->AllText(); }

}  // namespace kelvora

#include "window/main/report_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <sstream>

#include "batch/batch.h"
#include "batch/calc_report.h"
#include "files/building_file.h"
#include "platform/errors.h"
#include "platform/locale_info.h"
#include "platform/memory_files.h"
#include "response/ground_motion.h"
#include "window/analyses/design_check_window.h"
#include "window/analyses/nonlinear_window.h"
#include "window/analyses/spectrum_window.h"
#include "window/main/Unit1.h"
#include "window/text/captions.h"
#include "window/text/language.h"

namespace kelvora {

std::vector<std::string> ReportArguments(const ReportChoice& choice, const std::string& out,
                                         const std::string& building) {
  std::vector<std::string> args = {"--report", out, "--language", choice.english ? "en" : "zh"};
  if (!choice.title.empty()) args.insert(args.end(), {"--title", choice.title});
  if (!choice.heights.empty()) args.insert(args.end(), {"--heights", choice.heights});
  if (choice.spectrum) {
    args.insert(args.end(), {"--spectrum", choice.spectrumText});
    args.insert(args.end(), choice.spectrumOptions.begin(), choice.spectrumOptions.end());
    if (choice.checks) {
      args.push_back("--checks");
      args.insert(args.end(), choice.checkOptions.begin(), choice.checkOptions.end());
    }
  }
  if (choice.nonlinear && choice.record) {
    args.insert(args.end(), {"--record", choice.recordName});
    args.insert(args.end(), choice.nonlinearOptions.begin(), choice.nonlinearOptions.end());
  }
  if (choice.pushover) {
    // The hysteresis is the time history's and the pushover's both: given
    // once.
    const bool shared = std::find(args.begin(), args.end(), "--hysteresis") != args.end();
    for (std::size_t i = 0; i < choice.pushoverOptions.size(); ++i) {
      if (shared && choice.pushoverOptions[i] == "--hysteresis" && i + 1 < choice.pushoverOptions.size()) {
        ++i;
        continue;
      }
      args.push_back(choice.pushoverOptions[i]);
    }
  }
  args.push_back(building);
  return args;
}

namespace {

// Options as one line, blanks between them, and back.
QString Joined(const std::vector<std::string>& options) {
  QStringList parts;
  for (const std::string& o : options) parts << QString::fromStdString(o);
  return parts.join(QLatin1Char(' '));
}
std::vector<std::string> Split(const QString& text) {
  std::vector<std::string> options;
  for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) options.push_back(part.toStdString());
  return options;
}

QLabel* Label(const char* caption, QWidget* parent) {
  auto* label = new QLabel(parent);
  SetCaption(label, caption);
  return label;
}

}  // namespace

ReportExportDialog::ReportExportDialog(const ReportChoice& initial, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportExportDialog"));
  setWindowTitle(TranslatedCaption("导出计算书"));
  auto* form = new QFormLayout;
  spectrum_ = new QCheckBox(this);
  spectrum_->setObjectName(QStringLiteral("ReportSpectrum"));
  SetCaption(spectrum_, "反应谱分析");
  spectrum_->setChecked(initial.spectrum);
  spectrumText_ = new QLineEdit(QString::fromStdString(initial.spectrumText), this);
  spectrumText_->setObjectName(QStringLiteral("ReportSpectrumText"));
  spectrumText_->setMinimumWidth(320);
  form->addRow(spectrum_, spectrumText_);
  checks_ = new QCheckBox(this);
  checks_->setObjectName(QStringLiteral("ReportChecks"));
  SetCaption(checks_, "设计校核");
  checks_->setChecked(initial.checks);
  form->addRow(checks_);
  checkOptions_ = new QLineEdit(Joined(initial.checkOptions), this);
  checkOptions_->setObjectName(QStringLiteral("ReportCheckOptions"));
  form->addRow(Label("校核选项", this), checkOptions_);
  nonlinear_ = new QCheckBox(this);
  nonlinear_->setObjectName(QStringLiteral("ReportNonlinear"));
  SetCaption(nonlinear_, "弹塑性时程分析");
  if (initial.record)
    nonlinear_->setText(nonlinear_->text() + QStringLiteral(" (") + QString::fromStdString(initial.recordName) +
                        QStringLiteral(")"));
  nonlinear_->setChecked(initial.nonlinear && initial.record);
  nonlinear_->setEnabled(initial.record != nullptr);
  nonlinearOptions_ = new QLineEdit(Joined(initial.nonlinearOptions), this);
  nonlinearOptions_->setObjectName(QStringLiteral("ReportNonlinearOptions"));
  form->addRow(nonlinear_, nonlinearOptions_);
  pushover_ = new QCheckBox(this);
  pushover_->setObjectName(QStringLiteral("ReportPushover"));
  SetCaption(pushover_, "推覆分析");
  pushover_->setChecked(initial.pushover && !initial.pushoverOptions.empty());
  pushover_->setEnabled(!initial.pushoverOptions.empty());
  pushoverOptions_ = new QLineEdit(Joined(initial.pushoverOptions), this);
  pushoverOptions_->setObjectName(QStringLiteral("ReportPushoverOptions"));
  form->addRow(pushover_, pushoverOptions_);
  initial_ = initial;
  heights_ = new QLineEdit(QString::fromStdString(initial.heights), this);
  heights_->setObjectName(QStringLiteral("ReportHeights"));
  form->addRow(Label("层高", this), heights_);
  title_ = new QLineEdit(QString::fromStdString(initial.title), this);
  title_->setObjectName(QStringLiteral("ReportTitle"));
  form->addRow(Label("标题", this), title_);
  language_ = new QComboBox(this);
  language_->setObjectName(QStringLiteral("ReportLanguage"));
  language_->addItems({QStringLiteral("中文"), QStringLiteral("English")});
  language_->setCurrentIndex(initial.english ? 1 : 0);
  form->addRow(Label("语言", this), language_);
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("ReportType"));
  type_->addItems({QStringLiteral("PDF"), QStringLiteral("HTML")});
  type_->setCurrentIndex(initial.pdf ? 0 : 1);
  form->addRow(Label("文件类型", this), type_);
  // The checks read the spectrum's results.
  const auto follow = [this] {
    spectrumText_->setEnabled(spectrum_->isChecked());
    checks_->setEnabled(spectrum_->isChecked());
    checkOptions_->setEnabled(spectrum_->isChecked() && checks_->isChecked());
    nonlinearOptions_->setEnabled(nonlinear_->isChecked());
    pushoverOptions_->setEnabled(pushover_->isChecked());
  };
  connect(spectrum_, &QCheckBox::toggled, this, follow);
  for (QCheckBox* box : {checks_, nonlinear_, pushover_}) connect(box, &QCheckBox::toggled, this, follow);
  follow();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ReportOk"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

ReportChoice ReportExportDialog::Choice() const {
  ReportChoice choice;
  choice.spectrum = spectrum_->isChecked();
  choice.spectrumText = spectrumText_->text().trimmed().toStdString();
  choice.spectrumOptions = initial_.spectrumOptions;
  choice.checks = choice.spectrum && checks_->isChecked();
  choice.checkOptions = Split(checkOptions_->text());
  choice.nonlinear = nonlinear_->isChecked() && initial_.record != nullptr;
  choice.record = initial_.record;
  choice.recordName = initial_.recordName;
  choice.nonlinearOptions = Split(nonlinearOptions_->text());
  choice.pushover = pushover_->isChecked();
  choice.pushoverOptions = Split(pushoverOptions_->text());
  choice.heights = heights_->text().trimmed().toStdString();
  choice.title = title_->text().trimmed().toStdString();
  choice.english = language_->currentIndex() == 1;
  choice.pdf = type_->currentIndex() == 0;
  return choice;
}

void TForm1::ExportReportClick() {
  guard_.Run([this] {
    ReportChoice initial;
    initial.english = CurrentLanguage() == Language::English;
    // The spectrum the spectrum window shows, when it is open and valid.
    if (spectrumWindow_ != nullptr) {
      try {
        initial.spectrumText = spectrumWindow_->ComposeSpectrumText();
        if (const std::optional<ResponseSpectrumResult>& shown = spectrumWindow_->result()) {
          initial.spectrumOptions = {"--combine", shown->combination == Combination::Cqc ? "cqc" : "srss", "--modes",
                                     std::to_string(shown->modesUsed)};
        }
      } catch (const Error&) {
      }
    }
    // The design-check window's spectrum when the spectrum window has none,
    // and its limits.
    if (designCheckWindow_ != nullptr) {
      try {
        if (spectrumWindow_ == nullptr) initial.spectrumText = designCheckWindow_->ReportSpectrumText();
        initial.checkOptions = designCheckWindow_->ReportCheckOptions();
      } catch (const Error&) {
      }
    }
    // The nonlinear window's time history and pushover, as shown.
    if (nonlinearWindow_ != nullptr) {
      if (const std::optional<ReportSettings> history = nonlinearWindow_->HistoryReportSettings()) {
        initial.nonlinear = true;
        initial.record = history->record;
        initial.recordName = history->recordName;
        initial.nonlinearOptions = history->options;
      }
      initial.pushoverOptions = nonlinearWindow_->PushoverReportOptions();
      initial.pushover = !initial.pushoverOptions.empty();
    }
    ReportExportDialog dialog(initial, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const ReportChoice choice = dialog.Choice();
    FileDialogSettings settings;
    settings.name = "ReportDialog";
    settings.filter = choice.pdf ? "PDF (*.pdf)" : "HTML (*.html)";
    settings.defaultSuffix = choice.pdf ? "pdf" : "html";
    const std::optional<std::string> path = dialogs_->SaveFile(settings);
    if (!path) return;
    // The building as the window holds it, edits included, as a building
    // file held in memory under the name the report shows.
    std::string name = documentPath_.empty() ? std::string("example12") : documentPath_;
    name = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
    name = name.substr(0, name.find_last_of('.')) + ".csv";
    std::map<std::string, std::string> files;
    files[name] = BuildingFileBytes(CurrentBuildingTexts(), LocaleDecimalSeparator());
    const MemoryFiles held(std::move(files));
    std::ostringstream out;
    std::ostringstream err;
    // The record as the nonlinear window's run took it, held under its name.
    BatchHooks hooks;
    hooks.pdfWriter = calc::PdfReport;
    if (choice.nonlinear && choice.record) {
      hooks.record = choice.record.get();
      hooks.recordFile = choice.recordName;
    }
    if (RunBatch(ReportArguments(choice, *path, name), hooks, out, err) != 0) {
      std::string message = err.str();
      while (!message.empty() && message.back() == '\n') message.pop_back();
      throw Error(message);
    }
  });
}

}  // namespace kelvora

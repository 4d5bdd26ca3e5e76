#pragma once
// 文件 > 导出计算书…: the dialog that chooses the calculation report's
// sections, language and file type, and the batch tool's --report arguments
// it gives. The report itself is the batch tool's (batch/calc_report.h), run
// in process on the building the window holds.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvora {

struct GroundMotion;

struct ReportChoice {
  bool spectrum = true;
  std::string spectrumText = "gb50011:intensity=8,site=II,group=1";
  // The combination and mode count the spectrum window shows (--combine,
  // --modes), so that the report's spectrum section has its numbers.
  std::vector<std::string> spectrumOptions;
  bool checks = true;
  std::string heights;  // empty: the building's own
  // The analysis windows' sections with their options (kelvora-batch's),
  // each offered when its window shows one: the time history of the record
  // held by the nonlinear window (as its run took it), the pushover of its
  // pushover page, and the design-check window's limits for the checks.
  bool nonlinear = false;
  std::string recordName;
  std::shared_ptr<const GroundMotion> record;
  std::vector<std::string> nonlinearOptions;
  bool pushover = false;
  std::vector<std::string> pushoverOptions;  // --pushover PATTERN first
  std::vector<std::string> checkOptions;
  bool english = false;
  bool pdf = true;
  std::string title;  // empty: the building's name
};

// The arguments of `kelvora-batch --report OUT … BUILDING` for the choice.
std::vector<std::string> ReportArguments(const ReportChoice& choice, const std::string& out,
                                         const std::string& building);

class ReportExportDialog : public QDialog {
 public:
  ReportExportDialog(const ReportChoice& initial, QWidget* parent);
  ReportChoice Choice() const;

 private:
  QCheckBox* spectrum_;
  QLineEdit* spectrumText_;
  QCheckBox* checks_;
  QCheckBox* nonlinear_;
  QLineEdit* nonlinearOptions_;
  QCheckBox* pushover_;
  QLineEdit* pushoverOptions_;
  QLineEdit* checkOptions_;
  ReportChoice initial_;
  QLineEdit* heights_;
  QLineEdit* title_;
  QComboBox* language_;
  QComboBox* type_;
};

}  // namespace kelvora

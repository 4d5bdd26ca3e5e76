#pragma once
// 文件 > 导出计算书…: the dialog that chooses the calculation report's
// sections, language and file type, and the batch tool's --report arguments
// it gives. The report itself is the batch tool's (batch/calc_report.h), run
// in process on the building the window holds.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvora {

struct ReportChoice {
  bool spectrum = true;
  std::string spectrumText = "gb50011:intensity=8,site=II,group=1";
  bool checks = true;
  std::string heights;  // empty: the building's own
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
  QLineEdit* heights_;
  QLineEdit* title_;
  QComboBox* language_;
  QComboBox* type_;
};

}  // namespace kelvora

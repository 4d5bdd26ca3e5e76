#pragma once
// The window 设计校核 (design checks): the equivalent lateral force method of
// the spectrum's code and the response-spectrum analysis of the same
// spectrum, side by side, and the code's verdicts on both. The spectrum, the
// combination and the modes are chosen with the spectrum form; the check
// options pick the drift limit of each code (structure type for GB 50011,
// risk category for ASCE 7, non-structural elements for EN 1998-1) or give
// one of the user's own. The profiles show force, shear, overturning moment
// and drift ratio per story for both analyses, the drift ratio with its
// limit; the checks table lists every item, failing ones in red.
//
// Every check needs the story heights: without them the window says which
// story has none, and recomputes as soon as the story properties change.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "response/design_checks.h"
#include "response/equivalent_lateral_force.h"
#include "response/response_spectrum.h"
#include "window/parts/analysis_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;

namespace kelvora {

class CopyableTable;
class SpectrumForm;
class StoryProfile;

class DesignCheckWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  DesignCheckWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                    QWidget* parent = nullptr);

  // What was last shown (nothing after a refusal).
  const std::optional<ElfResult>& elf() const { return elf_; }
  const std::optional<ResponseSpectrumResult>& spectrumResult() const { return spectrum_; }
  // The items of the checks table, the equivalent lateral force ones first.
  const std::vector<CheckItem>& elfChecks() const { return elfChecks_; }
  const std::vector<CheckItem>& spectrumChecks() const { return spectrumChecks_; }
  // kelvora-batch's limit options as the window holds them, for the report;
  // throws Error for a drift limit the window would refuse.
  std::vector<std::string> ReportCheckOptions() const;
  // The spectrum text of the window's form; throws Error when it is refused.
  std::string ReportSpectrumText() const;

 protected:
  void Recompute() override;
  void ClearResults() override;
  void Retranslate() override;

 private:
  // A story profile with a series for each analysis and a legend.
  struct Pair {
    StoryProfile* profile = nullptr;
    QLineSeries* elf = nullptr;
    QLineSeries* spectrum = nullptr;
  };

  QGroupBox* BuildOptions();
  Pair BuildPair(const char* name, const QString& tip);
  CheckOptions Options(double g) const;
  // The options that belong to another code than `code` are disabled.
  void EnableOptions(SpectrumCode code);
  void ShowProfiles();
  void ShowChecks();
  void ShowSummary();
  QString CheckName(const std::string& check) const;
  void UpdateLegend();
  // What a row compares, and its note, in the window's language.
  QString CompareText(const CheckItem& item) const;
  QString NoteText(const CheckItem& item) const;
  // The drift measure of the code last shown, as the plot's axis names it.
  QString DriftMeasure() const;

  std::optional<ElfResult> elf_;
  std::optional<ResponseSpectrumResult> spectrum_;
  std::vector<double> heights_;
  std::vector<CheckItem> elfChecks_;
  std::vector<CheckItem> spectrumChecks_;
  SpectrumCode shownCode_ = SpectrumCode::Gb50011;
  bool shownRare_ = false;
  std::optional<double> driftLimit_;  // the limit line: the code's, or the one given

  SpectrumForm* form_;
  QGroupBox* options_;
  QLabel* structureCaption_;
  QLabel* riskCaption_;
  QLabel* nonstructuralCaption_;
  QLabel* limitCaption_;
  QComboBox* structure_;
  QComboBox* riskCategory_;
  QComboBox* nonstructural_;
  QLineEdit* driftLimitEdit_;
  QLabel* summary_;
  QLabel* legend_;
  Pair force_;
  Pair shear_;
  Pair overturning_;
  Pair driftRatio_;
  QLineSeries* limitLine_;
  CopyableTable* checks_;
  QPushButton* copyChecks_;
};

}  // namespace kelvora

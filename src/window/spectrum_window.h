#pragma once
// The window 反应谱分析 (response spectrum): the design spectrum is chosen
// with form controls (code and its parameters, or a table file), together
// with the combination, the number of modes and g. The window writes the
// same spectrum text the batch tool's --spectrum takes and parses it with the
// engine's parser, so both share one definition; it shows the text, a plot
// of Sa(T) with the periods of the combined modes marked, the modal and story
// tables, and the story profiles of shear, displacement and drift. It
// recomputes whenever a control changes (the table file's path once it is
// typed out) and when a Calculate completes.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "response/response_spectrum.h"
#include "window/analysis_window.h"

class QChart;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QStackedWidget;
class QValueAxis;

namespace kelvora {

class CopyableTable;

class SpectrumWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  SpectrumWindow(const ModalData& results, Dialogs& dialogs, bool stale, QWidget* parent = nullptr);

  // The spectrum text the controls give; throws kelvora::Error for a value
  // that would break the text's syntax.
  std::string ComposeSpectrumText() const;
  // The result last shown (nothing after a refusal).
  const std::optional<ResponseSpectrumResult>& result() const { return result_; }

 protected:
  void Recompute() override;
  void ClearResults() override;
  void Retranslate() override;
  void showEvent(QShowEvent* event) override;

 private:
  // One plot of a story profile: a value against the story number.
  struct Profile {
    QChartView* view = nullptr;
    QLineSeries* series = nullptr;
    QValueAxis* valueAxis = nullptr;
    QValueAxis* storyAxis = nullptr;
    double largest = 0.0;  // the largest value shown
  };

  bool pagesMeasured_ = false;  // every code's page has been shown once

  QWidget* BuildSpectrumForm();
  QWidget* BuildGbPage();
  QWidget* BuildAscePage();
  QWidget* BuildEc8Page();
  QWidget* BuildTablePage();
  void BuildSpectrumChart();
  Profile BuildProfile(const char* name, const QString& tip);
  void NameProfile(const Profile& profile, const QString& title, const QString& axisTitle);
  // Round ticks on the profile's value axis from 0 to its largest value, no
  // more of them than leave every label whole in the plot's width.
  void FitValueTicks(const Profile& profile);
  // A form row whose caption is `caption`'s translation (a QT_TR_NOOP source).
  template <class Field>
  void AddRow(QFormLayout* layout, const char* caption, Field* field);
  // The legend entry of the periods beyond the curve's end, which names the
  // end when the spectrum shown has one.
  void NameBeyondMarks();
  static QString ModeNote(const ModeResponse& mode);
  void ChooseTableFile();
  void ShowSpectrum(const Spectrum& spectrum, const ResponseSpectrumResult& result);
  void ShowStories(const ResponseSpectrumResult& result);
  void ShowSummary(const Spectrum& spectrum, const ResponseSpectrumResult& result);
  // The unit system's g in the g field, read-only; with no unit system the
  // field is the user's again, with the value they gave.
  void ShowUnitSystem();
  // g of the unit system, or the field's with none.
  double Gravity() const;
  // Connects a control's change to a recomputation.
  template <class Control, class Signal>
  void Follow(Control* control, Signal signal);

  FileDialogSettings tableDialog_;
  std::optional<ResponseSpectrumResult> result_;
  // The spectrum of result_.
  std::optional<Spectrum> spectrum_;
  // The number of modes the user chose, 0 for all; the field shows it
  // clamped to the modes of the results.
  int chosenModes_ = 0;
  // The table file's path as last typed out or chosen; the field may hold a
  // path still being typed.
  std::string tablePath_;
  // The user's g, kept while a unit system fixes the field.
  QString userGravity_;
  // The form's row captions with their sources.
  std::vector<std::pair<QLabel*, const char*>> rowCaptions_;

  QGroupBox* form_;
  QComboBox* code_;
  QStackedWidget* pages_;
  QComboBox* gbIntensity_;
  QComboBox* gbSite_;
  QComboBox* gbGroup_;
  QComboBox* gbLevel_;
  QDoubleSpinBox* gbDamping_;
  QLineEdit* asceSds_;
  QLineEdit* asceSd1_;
  QLineEdit* asceTl_;
  QLineEdit* asceR_;
  QLineEdit* asceIe_;
  QLineEdit* asceCd_;
  QLineEdit* ec8Ag_;
  QComboBox* ec8Ground_;
  QComboBox* ec8Type_;
  QLineEdit* ec8Q_;
  QDoubleSpinBox* ec8Damping_;
  QLineEdit* tableFile_;
  QPushButton* tableBrowse_;
  QComboBox* combination_;
  QSpinBox* modes_;
  QLineEdit* gravity_;
  QLineEdit* spectrumText_;

  QLabel* summary_;
  QLabel* units_;
  QChartView* spectrumView_;
  QLineSeries* curve_;
  QScatterSeries* modeMarks_;
  QScatterSeries* beyondMarks_;
  QValueAxis* periodAxis_;
  QValueAxis* saAxis_;
  CopyableTable* modeTable_;
  CopyableTable* storyTable_;
  QPushButton* copyModes_;
  QPushButton* copyStories_;
  Profile shear_;
  Profile displacement_;
  Profile drift_;
  QLineSeries* minimumShear_;
};

}  // namespace kelvora

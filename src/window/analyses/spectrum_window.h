#pragma once
// The window 反应谱分析 (response spectrum): the design spectrum, the
// combination, the number of modes and g are chosen with the spectrum form,
// whose text is parsed with the engine's parser; the window shows a plot
// of Sa(T) with the periods of the combined modes marked, the modal and story
// tables, and the story profiles of shear, displacement and drift (drift
// ratios when every story has a height). It recomputes whenever a control of
// the form changes, when a Calculate completes and when the story properties
// change.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "response/response_spectrum.h"
#include "window/parts/analysis_window.h"
#include "window/parts/spectrum_curve.h"

class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;

namespace kelvora {

class CopyableTable;
class SpectrumForm;
class StoryProfile;

class SpectrumWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  SpectrumWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                 QWidget* parent = nullptr);

  // The spectrum text the controls give; throws kelvora::Error for a value
  // that would break the text's syntax.
  std::string ComposeSpectrumText() const;
  // The result last shown (nothing after a refusal).
  const std::optional<ResponseSpectrumResult>& result() const { return result_; }

 protected:
  void Recompute() override;
  void ClearResults() override;
  void Retranslate() override;

 private:
  // The legend entry of the periods beyond the curve's end, which names the
  // end when the spectrum shown has one.
  void NameBeyondMarks();
  // The drift profile's and the story table's drift column: drift ratios
  // when every story has a height, drifts otherwise.
  void NameDrifts();
  static QString ModeNote(const ModeResponse& mode);
  void ShowSpectrum(const Spectrum& spectrum, const ResponseSpectrumResult& result);
  void ShowStories(const ResponseSpectrumResult& result);
  void ShowSummary(const Spectrum& spectrum, const ResponseSpectrumResult& result);

  std::optional<ResponseSpectrumResult> result_;
  // The spectrum of result_.
  std::optional<Spectrum> spectrum_;
  // The heights of result_, when every story has one.
  std::optional<std::vector<double>> heights_;

  SpectrumForm* form_;
  QLabel* summary_;
  QLabel* units_;
  SpectrumChart curve_;
  QScatterSeries* beyondMarks_;
  CopyableTable* modeTable_;
  CopyableTable* storyTable_;
  QPushButton* copyModes_;
  QPushButton* copyStories_;
  StoryProfile* shear_;
  StoryProfile* displacement_;
  StoryProfile* drift_;
  QLineSeries* minimumShear_;
};

}  // namespace kelvora

#pragma once
// The window 振型参与质量 (modal participation): for each mode of the last
// Calculate its period, frequency, participation factor Γ, effective modal
// mass M* with its share of the total mass and the cumulative share, the
// number of modes whose cumulative share first reaches 90 %, and a bar chart
// of the shares with the cumulative curve and the 90 % line.
#include "response/participation.h"
#include "window/parts/analysis_window.h"

class QBarSet;
class QCategoryAxis;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

namespace kelvora {

class CopyableTable;

class ParticipationWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  ParticipationWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                      QWidget* parent = nullptr);

  // The table last shown (empty after a refusal).
  const ParticipationTable& table() const { return table_; }

 protected:
  void Recompute() override;
  void ClearResults() override;
  void Retranslate() override;

 private:
  void BuildChart();
  // Names the positions of the bars of `modes` modes on the mode axis.
  void NameModes(int modes);
  // The line above the table, from the table shown.
  void ShowSummary();

  ParticipationTable table_;
  int stories_ = 0;
  // Every how many modes the mode axis names one.
  int modeStep_ = 1;
  QLabel* summary_;
  CopyableTable* grid_;
  QPushButton* copyButton_;
  QChartView* chartView_;
  QBarSet* shares_;
  QLineSeries* cumulative_;
  QLineSeries* line90_;
  QCategoryAxis* modeAxis_;
  QValueAxis* percentAxis_;
};

}  // namespace kelvora

#pragma once
// The 附加阻尼 page of the devices window: the damping ratio the story
// dampers add to the building by the strain-energy method of GB 50011-2010
// 12.3.4 (response/control/added_damping.h), for a GB 50011 spectrum chosen
// with the shared spectrum form. It shows each damper's drift under the
// forces of 5.2.1 and the energy of its loop, the added, inherent and total
// damping with the rounds it took, and the spectrum at the total damping
// over the spectrum as given. 计算 computes it at once, on the window's
// thread: it is a handful of static analyses.
#include <QWidget>
#include <optional>

#include "analysis/modal_data.h"
#include "response/control/added_damping.h"
#include "response/story_properties.h"
#include "window/parts/dialogs.h"
#include "window/parts/spectrum_curve.h"

class QGroupBox;
class QPushButton;

namespace kelvora {

class CopyableTable;
class HandlerGuard;
class MessageLine;
class RecordAnalysis;
class SpectrumForm;

class AddedDampingPage : public QWidget {
  Q_OBJECT

 public:
  // The window's results, story properties, dialogs, guard and run, all
  // outliving the page.
  AddedDampingPage(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, HandlerGuard& guard,
                   RecordAnalysis& run);
  ~AddedDampingPage() override;

  const std::optional<AddedDampingResult>& result() const { return result_; }
  QString TableText() const;
  // Computes the added damping for the form's spectrum; a refusal goes to
  // the message line and leaves nothing shown.
  void Compute();

 signals:
  // A result is shown for the form as it stands.
  void computed();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void Retranslate();
  void ShowResult();
  void ShowSummary();

  const ModalData& data_;
  const StoryProperties& properties_;
  HandlerGuard& guard_;
  RecordAnalysis& run_;
  std::optional<AddedDampingResult> result_;
  // The spectrum as the form gave it, at its own damping.
  std::optional<Spectrum> given_;

  // Controls, named as their object names.
  SpectrumForm* Form;
  QPushButton* ComputeButton;
  MessageLine* SummaryLabel;
  QGroupBox* DampersBox;
  CopyableTable* DamperTable;
  QPushButton* CopyButton;
  SpectrumChart curve_;
  QLineSeries* givenCurve_ = nullptr;
};

}  // namespace kelvora

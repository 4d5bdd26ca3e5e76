#pragma once
// The time-history window's second page: the loaded record's
// pseudo-spectral acceleration S_pa (in g) over a design spectrum chosen with
// the design-spectrum form the spectrum window uses, the building's mode
// periods marked on the record's curve, and the record's intensity measures
// with S_pa(T1) against the design Sa(T1).
//
// The record's spectrum is computed on the GUI thread whenever its inputs
// change: 300 periods of a 20,000-step record take well under a tenth of a
// second. The record, the scale, the damping and g are the window's options
// as they stand, not those of the last time-history run.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "response/ground_motion.h"
#include "response/record_spectrum.h"
#include "response/spectrum.h"
#include "window/parts/dialogs.h"
#include "window/parts/handler_guard.h"
#include "window/parts/spectrum_curve.h"

class QLabel;
class QLineSeries;
class QPushButton;

namespace kelvora {

class SpectrumForm;

class RecordSpectrumPage : public QWidget {
  Q_OBJECT

 public:
  // The periods of the record's spectrum: 0.02 s to 6 s in steps of 0.02 s.
  static std::vector<double> Periods();

  // `guard` is the window's: the form's handlers run inside it.
  RecordSpectrumPage(Dialogs& dialogs, HandlerGuard& guard, QWidget* parent);

  // The record as processed (unscaled; none clears the page) and the options
  // it is analysed with; recomputes. `failure` is the processing's refusal,
  // in the engine's words, which the summary shows when there is no record.
  void SetRecord(std::shared_ptr<const GroundMotion> record, double scale, double damping, double gravity,
                 std::string failure = {});
  // The building's mode periods, longest first (none without results);
  // recomputes.
  void SetModePeriods(std::vector<double> periods);

  // The record's spectrum shown; empty without a record.
  const std::vector<SpectralOrdinate>& ordinates() const { return ordinates_; }
  // The design spectrum shown, when its form gives one.
  const std::optional<Spectrum>& design() const { return design_; }
  // Period, S_pa and design Sa as tab-separated lines under a heading line.
  QString TableText() const;

  // Names every caption and composes the summary again in the current
  // language and unit system; computes nothing.
  void Retranslate();

 private:
  void Recompute();
  void ShowSummary();

  HandlerGuard& guard_;
  std::shared_ptr<const GroundMotion> record_;
  std::string recordFailure_;
  double scale_ = 1.0;
  double damping_ = 0.05;
  double gravity_ = 9.80665;
  std::vector<double> modePeriods_;

  std::vector<SpectralOrdinate> ordinates_;
  std::optional<GroundMotionMeasures> measures_;
  // S_pa at the first mode's period, with a record and mode periods.
  std::optional<double> recordT1_;
  std::optional<Spectrum> design_;
  // The form's refusal, in the engine's words; empty when it gives a spectrum.
  std::string designFailure_;

  SpectrumForm* form_;
  SpectrumChart chart_;
  QLineSeries* recordCurve_;
  QLabel* summary_;
  QPushButton* copy_;
};

}  // namespace kelvora

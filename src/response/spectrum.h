#pragma once
// Design spectra: Sa(T), the pseudo-acceleration of a damped one-storey
// oscillator of period T, in units of g. A spectrum is chosen by one short
// text, shared by the batch tool and the window:
//
//   gb50011:intensity=6|7|7.5|8|8.5|9,site=I0|I1|II|III|IV,group=1|2|3
//           [,level=frequent|rare][,damping=0.05]
//   gb50011:alpha_max=A,tg=T[,damping=0.05]
//   asce7:sds=S,sd1=S,tl=T[,r=R,ie=I,cd=C][,s1=S]
//   ec8:ag=A,ground=A|B|C|D|E[,type=1|2][,q=Q][,damping=0.05]
//   table:FILE
//
// The code name and the keys are matched exactly (lower case); values are
// plain decimal numbers ("0.05", "1e-2"), or the listed words. Spaces around
// keys, values, "," and "=" are ignored. Damping is a ratio of critical
// damping for every code (0.05 for 5 %); a value of 1 or more is refused as
// DampingNotRatio, since it is most likely a percentage. EN 1998-1's ag is
// the design ground acceleration in g (0.25 for 2.45 m/s²). ASCE 7's s1 is
// the mapped S1 (g); only the equivalent lateral force method reads it, for
// the lower bound on C_s where S1 ≥ 0.6. The text after
// "table:" is a file name, taken as it stands.
//
// Every refusal is a kelvora::Error whose message names the code, the key or
// the line at fault; nothing is refused later by Sa().
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace kelvora {

// A damping of 1 or more where a ratio of critical damping is asked for:
// most likely a percentage. The batch tool treats it as wrong usage.
class DampingNotRatio : public Error {
 public:
  using Error::Error;
};

// "damping TEXT is not a ratio: give the fraction of critical damping, below
// 1 (0.05 for 5 %)".
std::string DampingNotRatioText(std::string_view given);

enum class SpectrumCode { Gb50011, Asce7, Ec8, Table };

struct SpectrumPoint {
  double period = 0.0;  // s
  double sa = 0.0;      // g
};

struct Spectrum {
  SpectrumCode code = SpectrumCode::Gb50011;
  std::string text;  // the text it was parsed from, as given

  // Modal damping as a fraction of critical: the spectrum's own damping for
  // GB 50011 and EN 1998-1 (elastic), 0.05 for ASCE 7, EN 1998-1 design
  // spectra and tables. The CQC combination uses it.
  double damping = 0.05;

  // GB 50011: αmax and Tg after table look-up (rare: Tg + 0.05 s), the
  // damping-dependent γ, η1, η2 (5.1.5); intensity 0 when given as
  // alpha_max/tg (no minimum shear check then).
  double alphaMax = 0.0;
  double tg = 0.0;
  double gamma = 0.0;
  double eta1 = 0.0;
  double eta2 = 0.0;
  double intensity = 0.0;  // 6, 7, 7.5, 8, 8.5, 9 or 0
  bool rare = false;

  // ASCE 7: SDS, SD1 (g), TL (s); T0 = 0.2·SD1/SDS, TS = SD1/SDS. R, Ie, Cd
  // are 0 when not given (elastic analysis).
  double sds = 0.0;
  double sd1 = 0.0;
  double tl = 0.0;
  double t0 = 0.0;
  double ts = 0.0;
  double r = 0.0;
  double ie = 0.0;
  double cd = 0.0;
  double s1 = 0.0;  // mapped S1 (g), 0 when not given

  // EN 1998-1: ag (g), soil factor S, corner periods TB, TC, TD, η, and q
  // (0 for the elastic spectrum).
  double ag = 0.0;
  double soil = 0.0;
  double tb = 0.0;
  double tc = 0.0;
  double td = 0.0;
  double eta = 0.0;
  double q = 0.0;
  int type = 1;
  char ground = 'A';

  // table: the points, periods strictly increasing, at least one point.
  std::vector<SpectrumPoint> points;

  // Sa(T) in g for T ≥ 0; finite for every finite T ≥ 0 of a parsed spectrum.
  double Sa(double period) const;

  // The last period the code's curve is defined for: 6 s for GB 50011 (Sa
  // holds the 6 s value beyond), 4 s for EN 1998-1 (the TD branch goes on),
  // +∞ otherwise. Modes beyond it are marked in reports.
  double CurveEnd() const;

  // The periods where the curve changes branch (for plots and tests), in
  // increasing order, CurveEnd() included when finite.
  std::vector<double> BranchPeriods() const;

  // Factor on the modal accelerations Sa·g for forces and shears: Ie/R for
  // ASCE 7 with R (12.9.1.2), else 1 (EN 1998-1's q is inside Sa already).
  double ForceFactor() const;
  // Factor on displacements and drifts of that analysis: Cd/Ie for ASCE 7
  // with R (12.9.1.2), q for the EN 1998-1 design spectrum (4.3.4), else 1.
  double DisplacementFactor() const;
};

// Parses a spectrum text. A "table:" text reads its file (ReadSpectrumTable).
Spectrum ParseSpectrum(std::string_view text);

// The same GB 50011 spectrum (αmax, Tg, level) at another damping ratio, γ,
// η1 and η2 derived again (5.1.5), as the damped structure's total damping
// asks for it (12.3.3). The text stays as given. Refuses (Error) a spectrum
// of another code, and a damping that is not in [0, 1).
Spectrum SpectrumWithDamping(const Spectrum& spectrum, double damping);

// The points of a table file's bytes: one "T Sa" pair per line (blank or
// tab separated, "." decimal point), LF or CRLF line ends, blank lines and
// lines starting with "#" skipped; T ≥ 0 strictly increasing, Sa ≥ 0, both
// finite; at least one point. A fault names the line by its 1-based number.
std::vector<SpectrumPoint> ParseSpectrumTable(std::string_view bytes);

// Reads a table file and parses it; a file that cannot be read is refused
// with its name.
std::vector<SpectrumPoint> ReadSpectrumTable(const std::string& path);

}  // namespace kelvora

#pragma once
// The processing of a ground-motion record before it drives the building, in
// the order and by the methods of strong-motion data processing (Boore and
// Bommer 2005, "Processing of strong-motion accelerograms: needs, options and
// consequences", Soil Dynamics and Earthquake Engineering 25, 93-115):
//
// 1. Baseline correction: the least-squares polynomial in time of order 0 to
//    3 fitted to the accelerations is subtracted from them; order 0 removes
//    the mean. The fit projects the record onto polynomials orthonormal over
//    its own samples, built from the Legendre polynomials of the time mapped
//    onto [-1, 1] and orthonormalised (modified Gram-Schmidt, twice), so that
//    no normal equations in powers of t are formed: a record of a million
//    samples is fitted to the rounding of its values.
// 2. Band-pass filter between the corners f_L and f_H: a Butterworth
//    high-pass at f_L and a Butterworth low-pass at f_H, each of order
//    kFilterOrder (4), each realised as two second-order sections by the
//    bilinear transform with its corner pre-warped (Oppenheim and Schafer,
//    Discrete-Time Signal Processing, 3rd ed., 7.2). The record is filtered
//    forward and then backward (acausal, zero phase, as Boore and Bommer 2005
//    and the PEER strong-motion database process records), which squares the
//    magnitude: a steady sine of frequency f comes out in phase, multiplied by
//      G(f) = 1 / (1 + (w(f) / w(f_H))^8) · 1 / (1 + (w(f_L) / w(f))^8),
//    w(f) = tan(π f Δt), which for f well below the Nyquist frequency is the
//    analogue Butterworth |H|² = 1 / (1 + (f / f_c)^(2n)) of each filter.
//    Before filtering, the record is padded at each end with zeros for
//    1.5 n / f_L seconds (n = kFilterOrder), at most five times the record's
//    own length: Converse and Brady's (1992) total pad 1.5 N / f_L for a
//    filter of order N, with N = 2n for the forward and backward passes, half
//    at each end (Boore and Bommer 2005; Boore 2005, "On pads and filters",
//    BSSA 95, 745-750). The pads stay in the processed record: the acausal
//    filter spreads the motion into them, and a record cut back to its own
//    samples would start and end with a velocity and displacement that its
//    integration from rest cannot see (Boore 2005). With them the filtered
//    ground, integrated from rest, comes back to rest. The filtered record
//    therefore starts 1.5 n / f_L seconds before the record did and ends as
//    much later.
//    The baseline correction comes first, so that the zeros of the pads meet
//    a record without an offset.
// The processed record keeps its time step and title; the time of each of
// its samples is kept too, so that times of peaks are on the record's own
// clock (a filtered record's pads before its start lie at earlier times).
#include <optional>

#include "response/ground_motion.h"

namespace kelvora {

// The order of each of the two Butterworth filters, per pass.
inline constexpr int kFilterOrder = 4;

struct RecordProcessing {
  // The order of the baseline polynomial, 0 to 3; none: no correction.
  std::optional<int> baselineOrder;
  // The band-pass corners in Hz, both or neither; neither: no filter.
  std::optional<double> lowHz, highHz;

  bool any() const { return baselineOrder.has_value() || lowHz.has_value() || highHz.has_value(); }
  bool filtered() const { return lowHz.has_value() || highHz.has_value(); }
};

// Refuses (kelvora::Error) what no record can be processed with: an order
// outside 0 to 3, one corner without the other, a corner that is not a
// finite positive number, and a low corner at or above the high one.
void CheckRecordProcessing(const RecordProcessing& processing);

// The record processed as above. Refuses what CheckRecordProcessing refuses,
// a record without samples or without a finite positive time step, and a
// high corner at or above the record's Nyquist frequency 1 / (2 Δt). Without
// processing it returns the record as it is. Linear in the record's length
// and its pads.
GroundMotion ProcessRecord(const GroundMotion& record, const RecordProcessing& processing);

}  // namespace kelvora

#include "response/record_processing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace kelvora {

namespace {

// The zeros padded at each end, in orders of one pass over the low corner:
// half of Converse and Brady's (1992) total of 1.5 per order of the
// forward-backward filter, whose order is twice that of a pass.
constexpr double kPadPerOrder = 1.5;
// A pad is at most this many times the record's length: a corner far below
// anything the record can hold would otherwise ask for pads of any size.
constexpr double kMaxPadRatio = 5.0;
// Sums are taken over blocks of this many terms, then over the blocks, so
// that the rounding of a long record's sums grows with the square root of
// its length at worst.
constexpr std::size_t kSumBlock = 1024;

std::string Show(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), result.ptr};
}

double Dot(const std::vector<double>& x, const std::vector<double>& y) {
  double total = 0.0;
  for (std::size_t begin = 0; begin < x.size(); begin += kSumBlock) {
    const std::size_t end = std::min(x.size(), begin + kSumBlock);
    double block = 0.0;
    for (std::size_t i = begin; i < end; ++i) block += x[i] * y[i];
    total += block;
  }
  return total;
}

// x -= c y.
void Subtract(std::vector<double>& x, double c, const std::vector<double>& y) {
  for (std::size_t i = 0; i < x.size(); ++i) x[i] -= c * y[i];
}

double Legendre(int degree, double x) {
  switch (degree) {
    case 0:
      return 1.0;
    case 1:
      return x;
    case 2:
      return 0.5 * (3.0 * x * x - 1.0);
    default:
      return 0.5 * x * (5.0 * x * x - 3.0);
  }
}

// Subtracts the least-squares polynomial of the given order: the projection
// onto an orthonormal basis of the polynomials sampled at the record's
// times. Orthonormalising twice leaves the basis orthogonal to the rounding
// ("twice is enough": Giraud, Langou and Rozloznik 2005), and the record's own projection is
// taken one basis vector after the other (modified Gram-Schmidt).
void RemoveBaseline(std::vector<double>& a, int order) {
  const std::size_t n = a.size();
  // A polynomial of order n - 1 or more passes through every sample.
  const int degree = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(order), n - 1));
  const double half = 0.5 * static_cast<double>(n - 1);
  std::vector<std::vector<double>> basis;
  for (int k = 0; k <= degree; ++k) {
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double x = n == 1 ? 0.0 : (static_cast<double>(i) - half) / half;
      p[i] = Legendre(k, x);
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::vector<double>& q : basis) Subtract(p, Dot(q, p), q);
    }
    const double norm = std::sqrt(Dot(p, p));
    for (double& value : p) value /= norm;
    basis.push_back(std::move(p));
  }
  for (const std::vector<double>& q : basis) Subtract(a, Dot(q, a), q);
}

// A second-order section y = (b0 + b1 z⁻¹ + b2 z⁻²) / (1 + a1 z⁻¹ + a2 z⁻²) x.
struct Section {
  double b0, b1, b2, a1, a2;
};

// The sections of the Butterworth filter of order kFilterOrder at the corner
// f_c: the analogue prototype factors into s² + 2 sin((2k − 1)π / 2n) s + 1,
// k = 1 … n/2 (the poles evenly spaced on the left half of the unit circle),
// and the bilinear transform s = (1 − z⁻¹) / (K (1 + z⁻¹)) with
// K = tan(π f_c Δt) puts the corner exactly at f_c.
std::vector<Section> Butterworth(double corner, double dt, bool highPass) {
  const double k = std::tan(std::numbers::pi * corner * dt);
  std::vector<Section> sections;
  for (int j = 1; j <= kFilterOrder / 2; ++j) {
    const double a = 2.0 * std::sin((2.0 * j - 1.0) * std::numbers::pi / (2.0 * kFilterOrder));
    const double d = 1.0 + a * k + k * k;
    const double gain = highPass ? 1.0 / d : k * k / d;
    sections.push_back(
        {gain, highPass ? -2.0 * gain : 2.0 * gain, gain, 2.0 * (k * k - 1.0) / d, (1.0 - a * k + k * k) / d});
  }
  return sections;
}

// Runs the section over x from rest (transposed direct form II).
void Run(const Section& s, std::vector<double>& x) {
  double s1 = 0.0, s2 = 0.0;
  for (double& value : x) {
    const double in = value;
    const double out = s.b0 * in + s1;
    s1 = s.b1 * in - s.a1 * out + s2;
    s2 = s.b2 * in - s.a2 * out;
    value = out;
  }
}

// Filters the record padded with zeros and keeps the pads: the record
// starts `pad` samples earlier.
void BandPass(GroundMotion& record, double low, double high) {
  const double dt = record.dt;
  const std::vector<double>& a = record.acceleration;
  const double n = static_cast<double>(a.size());
  const double padSamples = std::min(std::ceil(kPadPerOrder * kFilterOrder / (low * dt)), kMaxPadRatio * n);
  const auto pad = static_cast<std::size_t>(padSamples);
  std::vector<double> x(a.size() + 2 * pad, 0.0);
  std::copy(a.begin(), a.end(), x.begin() + static_cast<std::ptrdiff_t>(pad));
  std::vector<Section> sections = Butterworth(low, dt, true);
  const std::vector<Section> lowPass = Butterworth(high, dt, false);
  sections.insert(sections.end(), lowPass.begin(), lowPass.end());
  for (const Section& s : sections) Run(s, x);
  std::reverse(x.begin(), x.end());
  for (const Section& s : sections) Run(s, x);
  std::reverse(x.begin(), x.end());
  record.acceleration = std::move(x);
  record.start -= static_cast<double>(pad) * dt;
}

}  // namespace

void CheckRecordProcessing(const RecordProcessing& processing) {
  if (processing.baselineOrder && (*processing.baselineOrder < 0 || *processing.baselineOrder > 3)) {
    throw Error("The baseline order must be 0, 1, 2 or 3");
  }
  if (processing.lowHz.has_value() != processing.highHz.has_value()) {
    throw Error("A band-pass filter needs both corner frequencies");
  }
  if (!processing.filtered()) return;
  for (double corner : {*processing.lowHz, *processing.highHz}) {
    if (!std::isfinite(corner) || !(corner > 0.0)) throw Error("A corner frequency must be a positive number of Hz");
  }
  if (!(*processing.lowHz < *processing.highHz)) {
    throw Error("The low corner frequency " + Show(*processing.lowHz) + " Hz must be below the high corner frequency " +
                Show(*processing.highHz) + " Hz");
  }
}

GroundMotion ProcessRecord(const GroundMotion& record, const RecordProcessing& processing) {
  CheckRecordProcessing(processing);
  if (record.acceleration.empty()) throw Error("The record holds no accelerations");
  if (!std::isfinite(record.dt) || !(record.dt > 0.0)) throw Error("The time step must be a positive number");
  if (processing.filtered()) {
    const double nyquist = 0.5 / record.dt;
    if (!(*processing.highHz < nyquist)) {
      throw Error("The high corner frequency " + Show(*processing.highHz) + " Hz must be below the Nyquist frequency " +
                  Show(nyquist) + " Hz of the record's time step " + Show(record.dt) + " s");
    }
  }
  GroundMotion processed = record;
  if (processing.baselineOrder) RemoveBaseline(processed.acceleration, *processing.baselineOrder);
  if (processing.filtered()) BandPass(processed, *processing.lowHz, *processing.highHz);
  return processed;
}

}  // namespace kelvora

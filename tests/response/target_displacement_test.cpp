// The target displacement methods against hand computations on known curves.
#include "response/target_displacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace kelvora {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 10.0;  // round numbers by hand

// A curve through the origin, (d_y, V_y) and the further corners given, each
// straight line cut into `pieces` recorded steps as the pushover records them.
PushoverResult Polyline(const std::vector<std::pair<double, double>>& corners, int pieces = 4) {
  PushoverResult r;
  r.points.push_back({0, 0.0, 0.0, {}});
  double d0 = 0.0;
  double v0 = 0.0;
  int step = 0;
  for (const auto& [d1, v1] : corners) {
    for (int k = 1; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / pieces;
      r.points.push_back({++step, d0 + t * (d1 - d0), v0 + t * (v1 - v0), {}});
    }
    d0 = d1;
    v0 = v1;
  }
  r.target = d0;
  r.firstYield = PushoverFirstYield{1, corners.front().first, corners.front().second};
  return r;
}

// Two stories of 10 t each, equal heights, triangular pattern: Φ = (0.5, 1),
// m* = 15, Γ = 15/12.5 = 1.2.
const std::vector<double> kMass = {10.0, 10.0};
const std::vector<double> kShape = {0.5, 1.0};
constexpr double kModalMass = 15.0;
constexpr double kGamma = 1.2;

struct N2Case {
  const char* name;
  const char* spectrum;
  double period;  // T* of the elastic-perfectly plastic curve
  double qu;      // S_e(T*) m*/F_y*
  // d_t*/d_et* by EN 1998-1 B.5 for these T*, T_C and q_u.
  double ratio;
};

// An elastic–perfectly plastic pushover is its own idealisation: F_y* and
// d_y* are the curve's for every d_m*, so T* and q_u are as built, the
// iteration agrees at its second pass and d_t = Γ d_t* by the branch.
TEST(N2Target, ElasticPerfectlyPlasticCurveByHand) {
  // ec8 type 1, ground B: S = 1.2, T_B = 0.15, T_C = 0.5, T_D = 2.
  const N2Case cases[] = {
      {"T* >= T_C, equal displacement", "ec8:ag=0.3,ground=B", 1.0, 2.0, 1.0},
      // (1/q_u)(1 + (q_u − 1) T_C/T*) = (1/2)(1 + 0.5/0.3) = 4/3.
      {"T* < T_C, q_u > 1", "ec8:ag=0.3,ground=B", 0.3, 2.0, 0.5 * (1.0 + 0.5 / 0.3)},
      // q_u <= 1: elastic, d_t* = d_et*.
      {"T* < T_C, elastic", "ec8:ag=0.3,ground=B", 0.3, 0.8, 1.0},
      // (1/4)(1 + 3 · 0.5/0.1) = 4 > 3: capped at 3 d_et*.
      {"T* < T_C, capped at 3 d_et*", "ec8:ag=0.3,ground=B", 0.1, 4.0, 3.0},
      // GB 50011's plateau ends at T_g (rare: 0.35 + 0.05 for site II group 1).
      {"GB 50011, T* < T_g", "gb50011:intensity=8,site=II,group=1,level=rare", 0.2, 3.0, (1.0 + 2.0 * 0.4 / 0.2) / 3.0},
  };
  ASSERT_NEAR(ParseSpectrum(cases[4].spectrum).tg, 0.4, 1e-12);
  for (const N2Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Spectrum spectrum = ParseSpectrum(c.spectrum);
    const double se = spectrum.Sa(c.period) * kG;
    const double fy = se * kModalMass / c.qu;
    const double dy = fy * c.period * c.period / (4.0 * kPi * kPi * kModalMass);
    const double det = se * c.period * c.period / (4.0 * kPi * kPi);
    const PushoverResult curve = Polyline({{kGamma * dy, kGamma * fy}, {kGamma * 20.0 * det, kGamma * fy}});
    const PerformanceEntry e = N2Target(curve, kMass, kShape, spectrum, kG);
    ASSERT_TRUE(e.converged) << e.note;
    EXPECT_EQ(e.iterations, 2);
    EXPECT_NEAR(e.n2.modalMass, kModalMass, 1e-12);
    EXPECT_NEAR(e.n2.gamma, kGamma, 1e-12);
    // An elastic target is idealised up to itself: F_y* = F*(d_t*) = m* S_e.
    const double fyAt = c.qu > 1.0 ? fy : fy * c.qu;
    const double dyAt = c.qu > 1.0 ? dy : det;
    EXPECT_NEAR(e.n2.yieldForce, fyAt, 1e-9 * fyAt);
    EXPECT_NEAR(e.n2.yieldDisplacement, dyAt, 1e-9 * dyAt);
    EXPECT_NEAR(e.n2.period, c.period, 1e-9);
    EXPECT_NEAR(e.n2.elasticDisplacement, det, 1e-9 * det);
    ASSERT_TRUE(e.n2.targetDisplacement);
    EXPECT_NEAR(*e.n2.targetDisplacement, c.ratio * det, 1e-9 * det);
    ASSERT_TRUE(e.roofDisplacement);
    EXPECT_NEAR(*e.roofDisplacement, kGamma * c.ratio * det, 1e-9 * det);
    // The base shear there is the curve's: V_y past yield, K·d_t before it.
    const double expected = std::min(kGamma * fy, kGamma * fy * c.ratio * det / dy);
    EXPECT_NEAR(*e.baseShear, expected, 1e-9 * expected);
  }
}

// A hardening curve moves F_y* with d_m*: at the answer the idealisation is
// that of d_m* = d_t* (B.3 at d_t*), and d_t* follows from its T* (B.5).
TEST(N2Target, IteratedIdealisationAgreesWithItsTarget) {
  const Spectrum spectrum = ParseSpectrum("ec8:ag=0.4,ground=C");  // S = 1.15, T_C = 0.6
  const double vy = 60.0;
  // T* about 0.44 s (< T_C) and 1.4 s (> T_C).
  for (const auto& [dy, hardening] : {std::pair{0.02, 0.0}, std::pair{0.02, 0.05}, std::pair{0.02, 0.2},
                                      std::pair{0.2, 0.0}, std::pair{0.2, 0.05}, std::pair{0.2, 0.2}}) {
    SCOPED_TRACE(dy);
    SCOPED_TRACE(hardening);
    const double k = vy / dy;
    const PushoverResult curve = Polyline({{dy, vy}, {1.0, vy + hardening * k * (1.0 - dy)}}, 50);
    const PerformanceEntry e = N2Target(curve, kMass, kShape, spectrum, kG);
    ASSERT_TRUE(e.converged) << e.note;
    const double dt = *e.n2.targetDisplacement;
    const double d = kGamma * dt;
    // The curve's energy up to d, by hand for the bilinear (d > d_y).
    ASSERT_GT(d, dy);
    const double vd = vy + hardening * k * (d - dy);
    const double energy = 0.5 * vy * dy + 0.5 * (vy + vd) * (d - dy);
    EXPECT_NEAR(e.n2.yieldForce, vd / kGamma, 1e-6 * vd);
    EXPECT_NEAR(e.n2.yieldDisplacement, 2.0 * (dt - energy / (kGamma * kGamma) / e.n2.yieldForce), 1e-6 * dt);
    const double t = e.n2.period;
    EXPECT_NEAR(t, 2.0 * kPi * std::sqrt(kModalMass * e.n2.yieldDisplacement / e.n2.yieldForce), 1e-12);
    const double se = spectrum.Sa(t) * kG;
    const double det = se * t * t / (4.0 * kPi * kPi);
    const double qu = se * kModalMass / e.n2.yieldForce;
    double expected = t >= 0.6 || qu <= 1.0 ? det : det / qu * (1.0 + (qu - 1.0) * 0.6 / t);
    expected = std::min(expected, 3.0 * det);
    EXPECT_NEAR(dt, expected, 1e-8 * expected);
  }
}

// A target beyond the curve is never extrapolated; the note names the cause.
TEST(N2Target, NoTargetBeyondTheCurve) {
  const Spectrum spectrum = ParseSpectrum("ec8:ag=0.3,ground=B");
  const double se = spectrum.Sa(1.0) * kG;
  const double fy = se * kModalMass / 2.0;
  const double dy = fy / (4.0 * kPi * kPi * kModalMass);
  const double det = se / (4.0 * kPi * kPi);
  struct Case {
    const char* name;
    PushoverResult curve;
    bool complete;
    const char* cause;
  };
  Case cases[] = {
      {"own target too short", Polyline({{kGamma * dy, kGamma * fy}, {kGamma * 0.9 * det, kGamma * fy}}), true,
       "push further"},
      {"snap-back", Polyline({{kGamma * dy, kGamma * fy}, {kGamma * 0.9 * det, kGamma * fy}}), false, "snap-back"},
      {"collapse", Polyline({{kGamma * dy, kGamma * fy}, {kGamma * 0.9 * det, 0.0}}), true, "collapse"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.curve.complete = c.complete;
    const PerformanceEntry e = N2Target(c.curve, kMass, kShape, spectrum, kG);
    EXPECT_FALSE(e.roofDisplacement);
    EXPECT_FALSE(e.baseShear);
    EXPECT_FALSE(e.n2.targetDisplacement);
    EXPECT_NE(e.note.find(c.cause), std::string::npos) << e.note;
  }
  // A table has no plateau end T_C.
  Spectrum table;
  table.code = SpectrumCode::Table;
  table.points = {{0.0, 1.0}};
  EXPECT_THROW(N2Target(cases[0].curve, kMass, kShape, table, kG), Error);
}

TEST(N2Shape, IsThePatternOverTheMassesOneAtTheRoof) {
  const std::vector<double> shape = N2Shape({1.0, 4.0, 3.0}, {2.0, 4.0, 1.0});
  EXPECT_EQ(shape, (std::vector<double>{0.5 / 3.0, 1.0 / 3.0, 1.0}));
  EXPECT_THROW(N2Shape({1.0}, {1.0, 2.0}), Error);
}

// ASCE 41-17 on an elastic–perfectly plastic curve, which is its own
// bilinear (K_e = K_i, so T_e = T_i): the coefficients by hand.
TEST(Asce41Target, CoefficientsByHandForEachPeriodLimit) {
  // T_S = 0.6, T_0 = 0.12.
  const Spectrum spectrum = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8");
  struct Case {
    double period;
    char site;
    double a;
    double mu;
  };
  const Case cases[] = {
      {0.1, 'B', 130.0, 3.0},  // T_e < 0.2 s: C1 at 0.2 s; C2 by (7-30)
      {0.5, 'C', 90.0, 2.5},   // both by their equations
      {0.5, 'A', 130.0, 0.8},  // elastic: C1 = C2 = 1
      {0.8, 'D', 60.0, 4.0},   // T_e > 0.7 s: C2 = 1
      {1.5, 'E', 60.0, 4.0},   // T_e > 1.0 s: C1 = 1
  };
  const double weight = 1000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    SCOPED_TRACE(c.site);
    const double sa = spectrum.Sa(c.period);
    const double vy = sa * weight / c.mu;
    const double excess = std::max(c.mu - 1.0, 0.0);
    const double tc1 = std::max(c.period, 0.2);
    const double c1 = c.period > 1.0 ? 1.0 : 1.0 + excess / (c.a * tc1 * tc1);
    const double c2 = c.period > 0.7 ? 1.0 : 1.0 + std::pow(excess / c.period, 2) / 800.0;
    const double c0 = 1.3;
    const double dt = c0 * c1 * c2 * sa * kG * c.period * c.period / (4.0 * kPi * kPi);
    const double dy = c.mu > 1.0 ? dt / (2.0 * c.mu) : 2.0 * dt;
    const PushoverResult curve = Polyline({{dy, vy}, {10.0 * dt, vy}});
    Asce41Input input;
    input.elasticPeriod = c.period;
    input.weight = weight;
    input.massFactor = 1.0;
    input.c0 = c0;
    input.siteClass = c.site;
    const PerformanceEntry e = Asce41Target(curve, input, spectrum, kG);
    ASSERT_TRUE(e.converged) << e.note;
    EXPECT_NEAR(e.asce41.effectivePeriod, c.period, 1e-9);
    EXPECT_NEAR(e.asce41.yieldShear, vy, 1e-9 * vy);
    EXPECT_NEAR(e.asce41.muStrength, c.mu, 1e-9);
    EXPECT_NEAR(e.asce41.c1, c1, 1e-12);
    EXPECT_NEAR(e.asce41.c2, c2, 1e-12);
    EXPECT_EQ(e.asce41.c0, c0);
    ASSERT_TRUE(e.roofDisplacement);
    EXPECT_NEAR(*e.roofDisplacement, dt, 1e-9 * dt);
    EXPECT_FALSE(e.asce41.muMax) << "no negative slope";
  }
  Asce41Input wrong;
  wrong.elasticPeriod = 0.5;
  wrong.weight = 1.0;
  wrong.siteClass = 'G';
  EXPECT_THROW(Asce41Target(Polyline({{1.0, 1.0}, {2.0, 1.0}}), wrong, spectrum, kG), Error);
}

// A curve that falls after its peak with the slope −0.1 K: α_e = −0.1 and
// μ_max = Δ_d/Δ_y + 0.1^−h/4, h = 1 + 0.15 ln T_e (7-32, 7-33); a μ_strength
// above it is flagged as dynamic instability.
TEST(Asce41Target, MuMaxOfTheDescendingBranch) {
  const Spectrum spectrum = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8");
  const double t = 0.5;
  const double h = 1.0 + 0.15 * std::log(t);
  const double muMax = 1.0 + std::pow(0.1, -h) / 4.0;  // about 2.97
  for (const double mu : {2.0, 4.0}) {
    SCOPED_TRACE(mu);
    const double weight = 1000.0;
    const double sa = spectrum.Sa(t);
    const double vy = sa * weight / mu;
    const double c1 = 1.0 + (mu - 1.0) / (60.0 * t * t);
    const double c2 = 1.0 + std::pow((mu - 1.0) / t, 2) / 800.0;
    const double dt = c1 * c2 * sa * kG * t * t / (4.0 * kPi * kPi);
    const double dy = dt / 3.0;
    const double k = vy / dy;
    // Down to 0.6 V_y at 5 d_y, on to 8 d_y.
    const PushoverResult curve = Polyline({{dy, vy}, {8.0 * dy, vy - 0.1 * k * 7.0 * dy}}, 8);
    Asce41Input input;
    input.elasticPeriod = t;
    input.weight = weight;
    input.siteClass = 'D';
    const PerformanceEntry e = Asce41Target(curve, input, spectrum, kG);
    ASSERT_TRUE(e.converged) << e.note;
    ASSERT_TRUE(e.roofDisplacement);
    EXPECT_NEAR(*e.roofDisplacement, dt, 1e-9 * dt);
    ASSERT_TRUE(e.asce41.muMax);
    EXPECT_NEAR(*e.asce41.muMax, muMax, 1e-9);
    EXPECT_EQ(e.asce41.unstable, mu > muMax);
    EXPECT_EQ(e.note.find("dynamic instability") != std::string::npos, mu > muMax) << e.note;
  }
}

// The bilinear of 7.4.3.2.4 on a hardening curve: K_e through 0.6 V_y on the
// elastic branch, areas balanced up to the target.
TEST(Asce41Target, BilinearBalancesTheAreas) {
  const Spectrum spectrum = ParseSpectrum("asce7:sds=1.5,sd1=0.9,tl=8");
  const double dy = 0.01;
  const double vy = 100.0;
  const double k = vy / dy;
  const double v2 = vy + 0.1 * k * 0.02;
  const PushoverResult curve = Polyline({{dy, vy}, {0.03, v2}, {1.0, v2 + 0.02 * k * 0.97}}, 40);
  Asce41Input input;
  input.elasticPeriod = 0.4;
  input.weight = 400.0;
  input.siteClass = 'D';
  const PerformanceEntry e = Asce41Target(curve, input, spectrum, kG);
  ASSERT_TRUE(e.converged) << e.note;
  const double d = *e.roofDisplacement;
  ASSERT_GT(d, 0.03);
  EXPECT_NEAR(e.asce41.effectiveStiffness, k, 1e-6 * k);
  const double vyb = e.asce41.yieldShear;
  const double dyb = vyb / k;
  const double vd = v2 + 0.02 * k * (d - 0.03);
  const double curveArea = 0.5 * vy * dy + 0.5 * (vy + v2) * 0.02 + 0.5 * (v2 + vd) * (d - 0.03);
  const double bilinearArea = 0.5 * vyb * dyb + 0.5 * (vyb + vd) * (d - dyb);
  EXPECT_NEAR(bilinearArea, curveArea, 1e-9 * curveArea);
  EXPECT_GT(vyb, vy);
  EXPECT_NEAR(e.asce41.effectivePeriod, 0.4, 1e-6);
}

TEST(Asce41C0, TableAndFirstMode) {
  EXPECT_DOUBLE_EQ(Asce41TableC0(1, LoadPattern::Triangular), 1.0);
  EXPECT_DOUBLE_EQ(Asce41TableC0(2, LoadPattern::Triangular), 1.2);
  EXPECT_DOUBLE_EQ(Asce41TableC0(4, LoadPattern::Triangular), 1.25);
  EXPECT_DOUBLE_EQ(Asce41TableC0(12, LoadPattern::Mode1), 1.3);
  EXPECT_DOUBLE_EQ(Asce41TableC0(2, LoadPattern::Uniform), 1.15);
  EXPECT_DOUBLE_EQ(Asce41TableC0(4, LoadPattern::Uniform), 1.2);
  // Two equal stories, equal masses: φ_1 = (0.618…, 1), Γ_1 φ_roof =
  // (1 + φ)/(1 + φ²) with φ = (√5 − 1)/2.
  ModalModel model;
  model.stories = 2;
  model.mass = {1.0, 1.0};
  const double phi = (std::sqrt(5.0) - 1.0) / 2.0;
  model.shape = {phi, 1.0, 1.0, -phi};
  model.period = {0.5, 0.2};
  EXPECT_NEAR(Asce41ModalC0(model), (1.0 + phi) / (1.0 + phi * phi), 1e-15);
  EXPECT_NEAR(Asce41MassFactor(model), (1.0 + phi) * (1.0 + phi) / (1.0 + phi * phi) / 2.0, 1e-15);
  model.period = {1.2, 0.5};
  EXPECT_EQ(Asce41MassFactor(model), 1.0);
}

// FEMA 440 on an elastic–perfectly plastic capacity spectrum (W α1 = 1 and
// Γ1 φ_roof = 1, so the curve is S_a in g against S_d): the bilinear is the
// curve itself, μ = d_p/d_y, and at the performance point d_p is the
// displacement of the spectrum reduced by B(β_eff) at T_eff, β_eff and T_eff
// of μ by 6-5 to 6-10; each strength puts μ in another range.
TEST(Fema440Target, PerformancePointOfEachDuctilityRange) {
  const Spectrum spectrum = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8");
  struct Case {
    double ay;  // g
    double muFrom;
    double muTo;
  };
  const Case cases[] = {{0.8, 0.0, 1.0}, {0.3, 1.0, 4.0}, {0.14, 4.0, 6.5}, {0.07, 6.5, 100.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ay);
    const double t0 = 1.0;
    const double dy = c.ay * kG * t0 * t0 / (4.0 * kPi * kPi);
    const PushoverResult curve = Polyline({{dy, c.ay}, {200.0 * dy, c.ay}}, 400);
    Fema440Input input;
    input.weight = 1.0;
    const PerformanceEntry e = Fema440Target(curve, input, spectrum, kG);
    ASSERT_TRUE(e.converged) << e.note;
    ASSERT_TRUE(e.fema440.spectralDisplacement);
    const double dp = *e.fema440.spectralDisplacement;
    const double mu = std::max(dp / dy, 1.0);
    EXPECT_NEAR(e.fema440.ductility, mu, 1e-9 * mu);
    EXPECT_GT(mu, c.muFrom);
    EXPECT_LE(mu, c.muTo);
    const double x = mu - 1.0;
    double teff = t0;
    double beta = 5.0;
    if (mu > 1.0 && mu < 4.0) {
      beta = 4.9 * x * x - 1.1 * x * x * x + 5.0;
      teff = (0.2 * x * x - 0.038 * x * x * x + 1.0) * t0;
    } else if (mu >= 4.0 && mu <= 6.5) {
      beta = 14.0 + 0.32 * x + 5.0;
      teff = (1.28 + 0.13 * x) * t0;
    } else if (mu > 6.5) {
      teff = (0.89 * (std::sqrt(x / (1.0 + 0.05 * (mu - 2.0))) - 1.0) + 1.0) * t0;
      beta = 19.0 * (0.64 * x - 1.0) / std::pow(0.64 * x, 2) * std::pow(teff / t0, 2) + 5.0;
    }
    const double b = 4.0 / (5.6 - std::log(beta));
    EXPECT_NEAR(e.fema440.effectivePeriod, teff, 1e-9);
    EXPECT_NEAR(e.fema440.effectiveDamping, beta / 100.0, 1e-9);
    EXPECT_NEAR(e.fema440.dampingReduction, b, 1e-9);
    EXPECT_NEAR(e.fema440.modification, std::pow(teff / t0, 2) / mu, 1e-9);
    EXPECT_NEAR(dp, spectrum.Sa(teff) / b * kG * std::pow(teff / (2.0 * kPi), 2), 1e-8 * dp);
    EXPECT_NEAR(*e.fema440.spectralAcceleration, std::min(c.ay, c.ay * dp / dy), 1e-9);
    EXPECT_NEAR(*e.roofDisplacement, dp, 1e-15);
  }
}

// Beyond the curve there is no performance point either.
TEST(Fema440Target, NoPerformancePointBeyondTheCurve) {
  const Spectrum spectrum = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8");
  const double dy = 0.3 * kG / (4.0 * kPi * kPi);
  Fema440Input input;
  input.weight = 1.0;
  const PerformanceEntry e = Fema440Target(Polyline({{dy, 0.3}, {1.2 * dy, 0.3}}), input, spectrum, kG);
  EXPECT_FALSE(e.roofDisplacement);
  EXPECT_FALSE(e.fema440.spectralDisplacement);
  EXPECT_NE(e.note.find("push further"), std::string::npos) << e.note;
  input.weight = 0.0;
  EXPECT_THROW(Fema440Target(Polyline({{dy, 0.3}, {2.0 * dy, 0.3}}), input, spectrum, kG), Error);
}

// A hardening capacity spectrum (post-yield slope 5 %, as a frame's) under
// spectra that take μ through every range, across the steps of 6-5 to 6-10
// at μ = 4 and 6.5 too, where procedure A's direct iteration cycles between
// the two sides. Each point lies on the capacity curve and on the MADRS at
// its own T_eff, B and M (M S_a(T_eff)/B is the point's S_a), or, where the
// demand steps over the capacity, within the step at μ = 4 or 6.5.
TEST(Fema440Target, PerformancePointOnCapacityAndMadrsForEveryStrength) {
  const char* spectra[] = {
      "gb50011:intensity=8,site=II,group=1,level=rare", "gb50011:intensity=7,site=II,group=1,level=rare",
      "gb50011:intensity=9,site=III,group=2,level=rare", "asce7:sds=1.0,sd1=0.6,tl=8", "ec8:ag=0.3,ground=B"};
  const double t0 = 0.7;
  int steps = 0;
  for (const char* text : spectra) {
    const Spectrum spectrum = ParseSpectrum(text);
    for (double ay = 0.04; ay < 1.2; ay *= 1.17) {
      SCOPED_TRACE(std::string(text) + " a_y " + std::to_string(ay));
      const double dy = ay * kG * t0 * t0 / (4.0 * kPi * kPi);
      const auto hardening = [&](double mu) {
        return Polyline({{dy, ay}, {mu * dy, ay * (1.0 + 0.05 * (mu - 1.0))}}, static_cast<int>(5.0 * mu));
      };
      Fema440Input input;
      input.weight = 1.0;
      PerformanceEntry e = Fema440Target(hardening(40.0), input, spectrum, kG);
      if (!e.converged) {
        // No point on this curve: truly so where the curve pushed further
        // has its point beyond the end.
        EXPECT_NE(e.note.find("beyond the end of the curve"), std::string::npos) << e.note;
        e = Fema440Target(hardening(400.0), input, spectrum, kG);
        ASSERT_TRUE(e.converged) << e.note;
        EXPECT_GT(*e.fema440.spectralDisplacement, 40.0 * dy);
      }
      ASSERT_TRUE(e.converged) << e.note;
      ASSERT_TRUE(e.fema440.spectralDisplacement);
      const double dp = *e.fema440.spectralDisplacement;
      const double ap = *e.fema440.spectralAcceleration;
      const double onCurve = dp <= dy ? ay * dp / dy : ay * (1.0 + 0.05 * (dp / dy - 1.0));
      EXPECT_NEAR(ap, onCurve, 1e-12 * ap);
      EXPECT_NEAR(*e.roofDisplacement, dp, 1e-15);
      const Fema440Values& v = e.fema440;
      const double demand =
          spectrum.Sa(v.effectivePeriod) / v.dampingReduction * kG * std::pow(v.effectivePeriod / (2.0 * kPi), 2);
      if (e.note.find("steps over") == std::string::npos) {
        EXPECT_NEAR(dp, demand, 1e-9 * dp) << e.note;
        EXPECT_NEAR(ap, v.modification * spectrum.Sa(v.effectivePeriod) / v.dampingReduction, 1e-8 * ap);
      } else {
        ++steps;
        EXPECT_TRUE(std::abs(v.ductility - 4.0) < 1e-6 || std::abs(v.ductility - 6.5) < 1e-6) << e.note;
        EXPECT_LT(demand, dp) << e.note;  // at the step's upper side the demand falls short
      }
    }
  }
  EXPECT_GT(steps, 0);  // the sweep meets the step at μ = 4
}

// A curve that ends short of the demand, or that loses its strength first,
// has no performance point, and says which.
TEST(Fema440Target, NoPerformancePointWhereTheCurveEndsOrCollapses) {
  const Spectrum spectrum = ParseSpectrum("gb50011:intensity=9,site=III,group=2,level=rare");
  const double dy = 0.05 * kG * 0.49 / (4.0 * kPi * kPi);
  Fema440Input input;
  input.weight = 1.0;
  PerformanceEntry e = Fema440Target(Polyline({{dy, 0.05}, {3.0 * dy, 0.055}}, 50), input, spectrum, kG);
  EXPECT_FALSE(e.converged);
  EXPECT_FALSE(e.roofDisplacement);
  EXPECT_NE(e.note.find("beyond the end of the curve"), std::string::npos) << e.note;
  e = Fema440Target(Polyline({{dy, 0.05}, {1.5 * dy, 0.05}, {3.0 * dy, 0.0}, {40.0 * dy, 0.0}}, 50), input, spectrum,
                    kG);
  EXPECT_FALSE(e.roofDisplacement);
  EXPECT_NE(e.note.find("collapse"), std::string::npos) << e.note;
}

}  // namespace
}  // namespace kelvora

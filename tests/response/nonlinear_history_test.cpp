#include "response/nonlinear/nonlinear_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "response/time_history.h"
#include "support/calculated_model.h"
#include "support/recording_box.h"

namespace kelvora {
namespace {

using testing::CalculateModel;
using testing::ErrorOf;

constexpr double kG = 9.80665;

// Properties with the given yield shears (0: elastic), one ratio for all,
// and heights when given.
StoryProperties Properties(const std::vector<double>& yield, double ratio, const std::vector<double>& heights = {}) {
  StoryProperties p = StoryProperties::None(static_cast<int>(yield.size()));
  for (std::size_t i = 0; i < yield.size(); ++i) {
    if (yield[i] > 0.0) {
      p.yieldShear[i] = yield[i];
      p.postYieldRatio[i] = ratio;
    }
    if (!heights.empty()) p.height[i] = heights[i];
  }
  return p;
}

GroundMotion Record(double dt, std::vector<double> values) {
  GroundMotion record;
  record.dt = dt;
  record.acceleration = std::move(values);
  return record;
}

// A short earthquake-like record: a few sines under a rising and decaying
// envelope, peak about `peak` g.
GroundMotion Shaking(double dt, double seconds, double peak) {
  std::vector<double> a;
  for (double t = 0.0; t <= seconds; t += dt) {
    const double envelope = std::min(1.0, t / 1.0) * std::exp(-0.2 * std::max(0.0, t - 2.0));
    a.push_back(peak * envelope *
                (0.6 * std::sin(2.0 * std::numbers::pi * 1.3 * t) + 0.3 * std::sin(2.0 * std::numbers::pi * 3.1 * t) +
                 0.1 * std::sin(2.0 * std::numbers::pi * 7.7 * t + 1.0)));
  }
  return Record(dt, std::move(a));
}

struct Series : NonlinearSink {
  void Step(const NonlinearStep& step) override {
    time.push_back(step.time);
    ground.push_back(step.groundAcceleration);
    u.emplace_back(step.displacement.begin(), step.displacement.end());
    force.emplace_back(step.springForce.begin(), step.springForce.end());
    energy.push_back(step.energy);
  }
  std::vector<double> time, ground;
  std::vector<std::vector<double>> u, force;
  std::vector<NonlinearEnergy> energy;
};

NonlinearResult RunToEnd(const ModalModel& model, const NonlinearBuilding& building, const GroundMotion& record,
                         const NonlinearHistoryOptions& options, NonlinearSink* sink = nullptr) {
  std::optional<NonlinearResult> r = RunNonlinearHistory(model, building, record, options, sink);
  EXPECT_TRUE(r.has_value());
  return r.value_or(NonlinearResult{});
}

// The linear Newmark average-acceleration solution of M ü + C u̇ + K u = −M·1·a_g
// with dense matrices (Chopra, Dynamics of Structures, 5.4 and 15.3): the
// reference for the elastic case. Returns the floor displacements at every
// sample.
std::vector<std::vector<double>> DenseNewmark(const std::vector<double>& mass, const std::vector<double>& k, double a0,
                                              double a1, const GroundMotion& record) {
  const std::size_t n = mass.size();
  using Matrix = std::vector<std::vector<double>>;
  Matrix K(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    K[i][i] += k[i];
    if (i + 1 < n) {
      K[i][i] += k[i + 1];
      K[i][i + 1] -= k[i + 1];
      K[i + 1][i] -= k[i + 1];
    }
  }
  Matrix C = K;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) C[i][j] = a1 * K[i][j] + (i == j ? a0 * mass[i] : 0.0);
  }
  const double h = record.dt;
  Matrix A(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j)
      A[i][j] = K[i][j] + 2.0 / h * C[i][j] + (i == j ? 4.0 / (h * h) * mass[i] : 0.0);
  }
  const auto solve = [&](std::vector<double> b) {  // Gaussian elimination, A is positive definite
    Matrix m = A;
    for (std::size_t c = 0; c < n; ++c) {
      for (std::size_t r = c + 1; r < n; ++r) {
        const double f = m[r][c] / m[c][c];
        for (std::size_t j = c; j < n; ++j) m[r][j] -= f * m[c][j];
        b[r] -= f * b[c];
      }
    }
    for (std::size_t c = n; c-- > 0;) {
      for (std::size_t j = c + 1; j < n; ++j) b[c] -= m[c][j] * b[j];
      b[c] /= m[c][c];
    }
    return b;
  };
  std::vector<double> u(n, 0.0), v(n, 0.0), a(n, -kG * record.acceleration[0]);
  std::vector<std::vector<double>> out = {u};
  for (std::size_t s = 1; s < record.steps(); ++s) {
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i) {
      b[i] = -mass[i] * kG * record.acceleration[s] + mass[i] * (4.0 / (h * h) * u[i] + 4.0 / h * v[i] + a[i]);
      for (std::size_t j = 0; j < n; ++j) b[i] += C[i][j] * (2.0 / h * u[j] + v[j]);
    }
    const std::vector<double> next = solve(b);
    for (std::size_t i = 0; i < n; ++i) {
      const double du = next[i] - u[i];
      const double vNext = 2.0 / h * du - v[i];
      a[i] = 4.0 / (h * h) * du - 4.0 / h * v[i] - a[i];
      v[i] = vNext;
    }
    u = next;
    out.push_back(u);
  }
  return out;
}

TEST(NonlinearHistory, RayleighDampingIsExactAtTheChosenModes) {
  const ModalModel model = CalculateModel({300.0, 250.0, 200.0, 150.0}, {4e5, 3e5, 2.5e5, 1.5e5});
  for (std::array<int, 2> modes : {std::array<int, 2>{1, 3}, std::array<int, 2>{2, 4}}) {
    const auto [a0, a1] = RayleighCoefficients(model, 0.05, modes);
    for (int m : modes) {
      const double w = model.omega[static_cast<std::size_t>(m - 1)];
      EXPECT_NEAR(a0 / (2.0 * w) + a1 * w / 2.0, 0.05, 1e-15);
    }
    // Between the two modes the ratio dips below ζ.
    const double w = model.omega[static_cast<std::size_t>(modes[0])];
    if (modes[1] - modes[0] > 1) {
      EXPECT_LT(a0 / (2.0 * w) + a1 * w / 2.0, 0.05);
    }
  }
  EXPECT_EQ(DefaultDampingModes(5), (std::array<int, 2>{1, 3}));
  EXPECT_EQ(DefaultDampingModes(2), (std::array<int, 2>{1, 2}));
  EXPECT_EQ(ErrorOf([&] { RayleighCoefficients(model, 0.05, {1, 5}); }), "The damping mode 5 is outside 1 to 4");
  EXPECT_EQ(ErrorOf([&] { RayleighCoefficients(model, 0.05, {0, 2}); }), "The damping mode 0 is outside 1 to 4");
  EXPECT_EQ(ErrorOf([&] { RayleighCoefficients(model, 0.05, {2, 2}); }), "The two damping modes must differ");
}

TEST(NonlinearHistory, ElasticBuildingEqualsTheLinearNewmarkSolution) {
  const std::vector<double> mass = {300.0, 250.0, 200.0};
  const std::vector<double> k = {4e5, 3e5, 2e5};
  const ModalModel model = CalculateModel(mass, k);
  const NonlinearBuilding building =
      MakeNonlinearBuilding(model, Properties({0, 0, 0}, 0.0), Hysteresis::Bilinear, false, kG);
  const GroundMotion record = Shaking(0.01, 8.0, 0.4);
  Series series;
  const NonlinearResult r = RunToEnd(model, building, record, NonlinearHistoryOptions{}, &series);
  const auto [a0, a1] = RayleighCoefficients(model, 0.05, {1, 3});
  const std::vector<std::vector<double>> reference = DenseNewmark(mass, k, a0, a1, record);
  ASSERT_EQ(series.u.size(), reference.size());
  double scale = 0.0;
  for (const auto& u : reference) scale = std::max(scale, std::fabs(u.back()));
  for (std::size_t s = 0; s < reference.size(); ++s) {
    for (std::size_t i = 0; i < mass.size(); ++i) {
      ASSERT_NEAR(series.u[s][i], reference[s][i], 1e-9 * scale) << "sample " << s << " floor " << i + 1;
      const double drift = series.u[s][i] - (i == 0 ? 0.0 : series.u[s][i - 1]);
      ASSERT_NEAR(series.force[s][i], k[i] * drift, 1e-9 * k[i] * scale);
    }
  }
  EXPECT_TRUE(r.converged);
  EXPECT_FALSE(r.collapsed);
  EXPECT_EQ(r.steps, record.steps());
  for (const NonlinearStoryResult& s : r.stories) {
    EXPECT_FALSE(s.ductility.has_value());
    EXPECT_FALSE(s.peakDriftRatio.has_value());
    EXPECT_NEAR(s.hystereticEnergy, 0.0, 1e-9 * r.energy.input);
  }
  // For a linear system the trapezoid rule of the Newmark step balances the
  // energy exactly.
  EXPECT_GT(r.energy.input, 0.0);
  EXPECT_LT(std::fabs(r.energy.balanceError), 1e-9);
}

// Two stories with ζ at both modes, or no damping: the Rayleigh damping is the
// modal damping of the exact modal solution, and Newmark's error falls as h².
TEST(NonlinearHistory, ElasticResponseConvergesToTheExactOneAsSubStepsGrow) {
  struct Case {
    std::vector<double> mass, k;
    double damping;
  };
  for (const Case& c : {Case{{400.0, 300.0}, {5e5, 3e5}, 0.05}, Case{{300.0, 250.0, 200.0}, {4e5, 3e5, 2e5}, 0.0}}) {
    const ModalModel model = CalculateModel(c.mass, c.k);
    const NonlinearBuilding building = MakeNonlinearBuilding(
        model, Properties(std::vector<double>(c.mass.size(), 0.0), 0.0), Hysteresis::Bilinear, false, kG);
    const GroundMotion record = Shaking(0.02, 6.0, 0.3);
    HistoryOptions exactOptions;
    exactOptions.damping = c.damping;
    struct Exact : HistorySink {
      void Step(const HistoryStep& step) override { roof.push_back(step.displacement.back()); }
      std::vector<double> roof;
    } exact;
    ASSERT_TRUE(RunTimeHistory(model, record, exactOptions, &exact).has_value());
    double scale = 0.0;
    for (double x : exact.roof) scale = std::max(scale, std::fabs(x));
    std::vector<double> errors;
    for (int substeps : {1, 2, 4, 8, 16}) {
      NonlinearHistoryOptions options;
      options.damping = c.damping;
      options.substeps = substeps;
      Series series;
      RunToEnd(model, building, record, options, &series);
      double error = 0.0;
      for (std::size_t s = 0; s < exact.roof.size(); ++s)
        error = std::max(error, std::fabs(series.u[s].back() - exact.roof[s]));
      errors.push_back(error / scale);
    }
    for (std::size_t i = 1; i < errors.size(); ++i) {
      EXPECT_GT(errors[i - 1] / errors[i], 3.5) << "sub-steps " << (1 << i);
      EXPECT_LT(errors[i - 1] / errors[i], 4.5) << "sub-steps " << (1 << i);
    }
    EXPECT_LT(errors.back(), 2e-3);
  }
}

// An elastoplastic oscillator (story 1; story 2 very stiff and light) under a
// suddenly applied constant force p0 < V_y. Elastic until u_y at
// t1 = acos(1 − u_y k/p0)/ω, then at constant resistance V_y it slows down at
// (V_y − p0)/m and stops at u_m: the ductility is μ = 1/(2(1 − p0/V_y))
// (Chopra, Dynamics of Structures, 7.6, step force on an elastoplastic
// system).
TEST(NonlinearHistory, ElastoplasticStepForceMatchesTheClosedForm) {
  const double m1 = 1.0, m2 = 1e-3, k = 100.0, vy = 10.0;
  const ModalModel model = CalculateModel({m1, m2}, {k, 1e6});
  for (double ratio : {0.6, 0.75, 0.9}) {
    const double m = m1 + m2;
    const double omega = std::sqrt(k / m);
    const double p0 = ratio * vy;
    const double uy = vy / k;
    const double t1 = std::acos(1.0 - uy * k / p0) / omega;
    const double v1 = p0 / k * omega * std::sin(omega * t1);
    const double tm = t1 + v1 * m / (vy - p0);
    const double um = uy + 0.5 * v1 * v1 * m / (vy - p0);
    EXPECT_NEAR(um / uy, 1.0 / (2.0 * (1.0 - ratio)), 1e-3);  // the model mass carries story 2
    const double dt = 2e-4;
    const GroundMotion record =
        Record(dt, std::vector<double>(static_cast<std::size_t>(1.3 * tm / dt), -p0 / (m * kG)));
    NonlinearHistoryOptions options;
    options.damping = 0.0;
    const NonlinearBuilding building =
        MakeNonlinearBuilding(model, Properties({vy, 0.0}, 0.0), Hysteresis::Bilinear, false, kG);
    const NonlinearResult r = RunToEnd(model, building, record, options);
    const NonlinearStoryResult& s = r.stories[0];
    EXPECT_NEAR(s.peakDrift, um, 2e-4 * um) << "p0/V_y = " << ratio;
    EXPECT_NEAR(s.peakDriftTime, tm, 3 * dt) << "p0/V_y = " << ratio;
    ASSERT_TRUE(s.ductility.has_value());
    EXPECT_NEAR(*s.ductility, um / uy, 2e-4 * um / uy);
    EXPECT_NEAR(s.peakShear, vy, 1e-9 * vy);
    EXPECT_NEAR(r.peakBaseShear, vy, 1e-9 * vy);
    EXPECT_TRUE(s.yielded);
    // The plastic work is the area V_y (u_m − u_y) less the elastic unloading
    // since the peak, which the residual check does not see; at the peak the
    // dissipated energy is at least V_y (u_m − u_y) minus what unloading gave back.
    EXPECT_GT(s.hystereticEnergy, 0.0);
    EXPECT_LE(s.hystereticEnergy, vy * (um - uy) * (1.0 + 1e-6));
  }
}

// A one-sided ground pulse pushes an elastic-perfectly plastic story one
// way: a ground acceleration towards +x loads the floors towards −x, so the
// story is left leaning towards −x, and the mirrored pulse leaves the
// mirrored lean. residualDrift is its magnitude, residualDriftSigned the
// drift itself (floor 1 minus the ground), the last sample's.
TEST(NonlinearHistory, ResidualDriftKeepsTheDirectionOfTheLean) {
  const ModalModel model = CalculateModel({1.0, 1e-3}, {100.0, 1e6});
  const double dt = 0.005;
  std::vector<double> pulse;
  for (double t = 0.0; t < 0.6; t += dt) pulse.push_back(3.0 * std::sin(std::numbers::pi * t / 0.6));
  const NonlinearBuilding building =
      MakeNonlinearBuilding(model, Properties({10.0, 0.0}, 0.0), Hysteresis::Bilinear, false, kG);
  NonlinearHistoryOptions options;
  options.freeVibration = 15.0;
  double lean = 0.0;
  for (double sign : {1.0, -1.0}) {
    std::vector<double> a = pulse;
    for (double& x : a) x *= sign;
    Series series;
    const NonlinearResult r = RunToEnd(model, building, Record(dt, a), options, &series);
    const NonlinearStoryResult& s = r.stories[0];
    SCOPED_TRACE(sign);
    EXPECT_TRUE(s.yielded);
    EXPECT_GT(s.residualDrift, 0.5 * 10.0 / 100.0);  // half the yield drift, at least
    EXPECT_EQ(s.residualDrift, std::fabs(s.residualDriftSigned));
    EXPECT_EQ(s.residualDriftSigned, series.u.back()[0]);
    EXPECT_EQ(s.residualDriftSigned<0.0, sign> 0.0);
    if (sign > 0.0) {
      lean = s.residualDriftSigned;
    } else {
      EXPECT_NEAR(s.residualDriftSigned, -lean, 1e-12 * std::fabs(lean));
    }
  }
}

struct YieldingCase {
  Hysteresis hysteresis;
  bool pDelta;
};

NonlinearResult YieldingRun(const YieldingCase& c, const NonlinearHistoryOptions& options, Series* series = nullptr) {
  const ModalModel model = CalculateModel({300.0, 250.0, 200.0}, {4e5, 3e5, 2e5});
  const NonlinearBuilding building =
      MakeNonlinearBuilding(model, Properties({900.0, 700.0, 0.0}, 0.05, {4.0, 3.5, 3.5}), c.hysteresis, c.pDelta, kG);
  return RunToEnd(model, building, Shaking(0.01, 10.0, 0.5), options, series);
}

TEST(NonlinearHistory, YieldingRunsBalanceTheirEnergy) {
  for (const YieldingCase& c : {YieldingCase{Hysteresis::Bilinear, false}, YieldingCase{Hysteresis::Clough, false},
                                YieldingCase{Hysteresis::Bilinear, true}, YieldingCase{Hysteresis::Clough, true}}) {
    SCOPED_TRACE(std::string(c.hysteresis == Hysteresis::Bilinear ? "bilinear" : "clough") +
                 (c.pDelta ? " with P-delta" : ""));
    NonlinearHistoryOptions options;
    options.freeVibration = 5.0;
    options.substeps = 3;
    Series series;
    const NonlinearResult r = YieldingRun(c, options, &series);
    // The peaks cover every sample (and the sub-steps between them); the
    // residual drift is the last sample's; the spring force is the shear.
    ASSERT_EQ(series.u.size(), r.steps);
    for (std::size_t i = 0; i < 3; ++i) {
      double peak = 0.0, peakShear = 0.0;
      for (std::size_t s = 0; s < series.u.size(); ++s) {
        peak = std::max(peak, std::fabs(series.u[s][i] - (i == 0 ? 0.0 : series.u[s][i - 1])));
        peakShear = std::max(peakShear, std::fabs(series.force[s][i]));
      }
      EXPECT_GE(r.stories[i].peakDrift, peak);
      EXPECT_GE(r.stories[i].peakShear, peakShear);
      const std::vector<double>& last = series.u.back();
      EXPECT_DOUBLE_EQ(r.stories[i].residualDrift, std::fabs(last[i] - (i == 0 ? 0.0 : last[i - 1])));
    }
    EXPECT_TRUE(r.converged);
    EXPECT_FALSE(r.collapsed);
    EXPECT_EQ(r.steps, 1501u);
    EXPECT_NEAR(r.endTime, 15.0, 1e-9);
    EXPECT_TRUE(r.stories[0].yielded);
    EXPECT_GT(*r.stories[0].ductility, 1.0);
    EXPECT_FALSE(r.stories[2].ductility.has_value());
    EXPECT_GT(r.energy.hysteretic, 0.1 * r.energy.input);
    EXPECT_LT(std::fabs(r.energy.balanceError), 1e-3);
    // Every story's hysteretic energy is dissipation: never negative.
    for (const NonlinearStoryResult& s : r.stories) EXPECT_GE(s.hystereticEnergy, -1e-9 * r.energy.input);
    // Peak shear bounded by the backbone at the peak drift.
    EXPECT_LE(r.stories[0].peakShear, 900.0 + 0.05 * 4e5 * (r.stories[0].peakDrift - 900.0 / 4e5) + 1e-6);
    // The energies of the samples: from rest, balanced at every sample, the
    // damping's never falling (the trapezoid of u̇ᵀC du over an
    // average-acceleration step is h/4 (v0+v1)ᵀC(v0+v1)), the last the result's.
    ASSERT_EQ(series.energy.size(), r.steps);
    EXPECT_EQ(series.energy.front().input, 0.0);
    double largestInput = 0.0;
    for (std::size_t s = 1; s < series.energy.size(); ++s) {
      const NonlinearEnergy& e = series.energy[s];
      largestInput = std::max(largestInput, std::fabs(e.input));
      EXPECT_GE(e.damping, series.energy[s - 1].damping) << s;
      EXPECT_LE(std::fabs(e.input - e.kinetic - e.strain - e.damping - e.hysteretic), 1e-3 * largestInput) << s;
    }
    const NonlinearEnergy& last = series.energy.back();
    EXPECT_EQ(last.input, r.energy.input);
    EXPECT_EQ(last.kinetic, r.energy.kinetic);
    EXPECT_EQ(last.strain, r.energy.strain);
    EXPECT_EQ(last.damping, r.energy.damping);
    EXPECT_EQ(last.hysteretic, r.energy.hysteretic);
  }
}

TEST(NonlinearHistory, HalvingTheToleranceChangesNoFigure) {
  for (const YieldingCase& c : {YieldingCase{Hysteresis::Bilinear, true}, YieldingCase{Hysteresis::Clough, false}}) {
    NonlinearHistoryOptions options;
    const NonlinearResult a = YieldingRun(c, options);
    options.tolerance /= 2.0;
    const NonlinearResult b = YieldingRun(c, options);
    const auto same = [](double x, double y, double scale) { EXPECT_NEAR(x, y, 1e-7 * scale); };
    same(a.peakBaseShear, b.peakBaseShear, a.peakBaseShear);
    EXPECT_EQ(a.peakBaseShearTime, b.peakBaseShearTime);
    for (std::size_t i = 0; i < a.stories.size(); ++i) {
      const NonlinearStoryResult &x = a.stories[i], &y = b.stories[i];
      same(x.peakDrift, y.peakDrift, x.peakDrift);
      EXPECT_EQ(x.peakDriftTime, y.peakDriftTime);
      same(x.residualDrift, y.residualDrift, x.peakDrift);
      same(x.peakShear, y.peakShear, x.peakShear);
      same(x.hystereticEnergy, y.hystereticEnergy, a.energy.input);
    }
    same(a.energy.input, b.energy.input, a.energy.input);
    same(a.energy.hysteretic, b.energy.hysteretic, a.energy.input);
    same(a.energy.damping, b.energy.damping, a.energy.input);
  }
}

// A step that does not converge is an error naming where the run stopped,
// not a result whose peaks end there; a collapse is a result.
TEST(NonlinearHistory, NonConvergenceIsAnErrorAndCollapseAResult) {
  NonlinearHistoryOptions options;
  options.maxIterations = 1;  // one Newton correction: only elastic steps converge
  Series seen;
  try {
    YieldingRun({Hysteresis::Bilinear, false}, options, &seen);
    ADD_FAILURE() << "no failure";
  } catch (const NonlinearFailure& failure) {
    EXPECT_EQ(failure.kind(), NonlinearFailure::Kind::NotConverged);
    // It stopped at the first yield, in the step after the last sample the
    // sink saw, at a time within that step.
    ASSERT_FALSE(seen.time.empty());
    EXPECT_EQ(failure.step(), seen.time.size());
    EXPECT_GE(failure.time(), seen.time.back());
    EXPECT_LT(failure.time(), seen.time.back() + 0.01);
    EXPECT_GT(failure.time(), 0.0);
    EXPECT_EQ(failure.message().rfind("The nonlinear history did not converge at t = ", 0), 0u) << failure.message();
    EXPECT_NE(failure.message().find(" s, in step " + std::to_string(failure.step()) + " of 1000, "), std::string::npos)
        << failure.message();
  }

  // Elastic-perfectly plastic story 1, shaken far beyond its strength.
  const ModalModel model = CalculateModel({300.0, 250.0}, {4e5, 3e5});
  const GroundMotion record = Shaking(0.01, 10.0, 2.0);
  for (bool heights : {true, false}) {
    const NonlinearBuilding building = MakeNonlinearBuilding(
        model, Properties({100.0, 0.0}, 0.0, heights ? std::vector<double>{1.0, 1.0} : std::vector<double>{}),
        Hysteresis::Bilinear, false, kG);
    Series series;
    const NonlinearResult r = RunToEnd(model, building, record, NonlinearHistoryOptions{}, &series);
    EXPECT_TRUE(r.converged);
    if (heights) {
      EXPECT_TRUE(r.collapsed);
      EXPECT_LT(r.endTime, 10.0);
      EXPECT_GT(*r.stories[0].peakDriftRatio, 0.10);
      EXPECT_LT(*r.stories[0].peakDriftRatio, 0.11);
      // The sink's last state is the collapse itself: at the end time, past
      // the limit, with the result's energies; every sample before it was
      // standing.
      ASSERT_EQ(series.u.size(), r.steps + 1);
      EXPECT_EQ(series.time.back(), r.endTime);
      EXPECT_GT(std::fabs(series.u.back()[0]) / 1.0, 0.10);
      EXPECT_EQ(std::fabs(series.u.back()[0]), r.stories[0].peakDrift);
      EXPECT_EQ(series.energy.back().hysteretic, r.energy.hysteretic);
      for (std::size_t s = 0; s + 1 < series.u.size(); ++s) ASSERT_LE(std::fabs(series.u[s][0]), 0.10) << s;
    } else {  // without heights there is no collapse check
      EXPECT_FALSE(r.collapsed);
      EXPECT_NEAR(r.endTime, 10.0, 1e-9);
      EXPECT_GT(r.stories[0].peakDrift, 0.2);
    }
  }
}

// A record whose values, or whose scale, are far beyond any ground motion
// overflows the state: an error at the step where it happened, never a run
// that reports zero or infinite peaks. With heights the first step's drift
// passes the collapse limit too, but a collapse of infinite energies is no
// result either. Each case also with a damper.
TEST(NonlinearHistory, AStateThatOverflowsIsAnError) {
  const ModalModel model = CalculateModel({300.0, 250.0}, {4e5, 3e5});
  struct Case {
    const char* name;
    std::vector<double> record;
    std::size_t step;  // where it stops
  };
  const std::vector<double> shaking = Shaking(0.01, 2.0, 0.3).acceleration;
  std::vector<double> spike = shaking;
  spike[5] = 1e308;
  std::vector<double> scaled = shaking;
  for (double& a : scaled) a *= 1e300;
  for (const Case& c : {Case{"a sample of 1e308", spike, 5}, Case{"scaled by 1e300", scaled, 1}}) {
    for (bool damper : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (damper ? " with a damper" : ""));
      StoryProperties properties = Properties({900.0, 700.0}, 0.05, {4.0, 3.5});
      if (damper) {
        properties.viscousCoefficient = {2000.0, 2000.0};
        properties.viscousExponent = {0.3, 0.3};
      }
      const NonlinearBuilding building = MakeNonlinearBuilding(model, properties, Hysteresis::Bilinear, false, kG);
      try {
        RunToEnd(model, building, Record(0.01, c.record), NonlinearHistoryOptions{});
        ADD_FAILURE() << "no failure";
      } catch (const NonlinearFailure& failure) {
        EXPECT_EQ(failure.kind(), NonlinearFailure::Kind::Overflow);
        EXPECT_EQ(failure.step(), c.step);
        EXPECT_NEAR(failure.time(), 0.01 * static_cast<double>(c.step - (c.step == 1 ? 0 : 1)), 1e-12);
        EXPECT_EQ(failure.message().rfind("The nonlinear history overflowed at t = ", 0), 0u) << failure.message();
      }
    }
  }
}

// Story 1 under a ground acceleration growing slowly (story 2 stiff and
// light rides along): past yield the load rises with the drift at the
// post-yield slope α·k, less P/h with P-Δ (P the weight of both floors). At
// constant velocity the inertia vanishes and the damping force is constant,
// so the slope between two instants is the static one.
TEST(NonlinearHistory, PDeltaLowersThePostYieldSlopeByPOverH) {
  const double m1 = 1.0, m2 = 1e-3, k = 100.0, vy = 10.0, alpha = 0.2, h = 1.0;
  const ModalModel model = CalculateModel({m1, m2}, {k, 1e6});
  std::vector<double> ramp;
  const double dt = 0.01;
  for (int s = 0; s <= 10000; ++s) ramp.push_back(-1.5 * s / 10000.0);  // to 1.5 g in 100 s
  const GroundMotion record = Record(dt, ramp);
  for (bool pDelta : {false, true}) {
    const NonlinearBuilding building =
        MakeNonlinearBuilding(model, Properties({vy, 0.0}, alpha, {h, h}), Hysteresis::Bilinear, pDelta, kG);
    NonlinearHistoryOptions options;
    options.damping = 0.2;
    options.collapseDrift = 1.0;
    Series series;
    RunToEnd(model, building, record, options, &series);
    ASSERT_EQ(series.u.size(), record.steps());
    const auto load = [&](std::size_t s) { return -(m1 + m2) * kG * series.ground[s]; };
    const std::size_t s1 = 7000, s2 = 9500;
    ASSERT_GT(series.u[s1][0], 1.1 * vy / k);  // both instants past yield
    const double slope = (load(s2) - load(s1)) / (series.u[s2][0] - series.u[s1][0]);
    const double expected = alpha * k - (pDelta ? (m1 + m2) * kG / h : 0.0);
    EXPECT_NEAR(slope, expected, 1e-3 * expected) << (pDelta ? "with P-delta" : "without");
  }
}

TEST(NonlinearHistory, RefusesBadOptionsAndCanBeCancelled) {
  const ModalModel model = CalculateModel({300.0, 250.0, 200.0}, {4e5, 3e5, 2e5});
  const NonlinearBuilding building =
      MakeNonlinearBuilding(model, Properties({900.0, 0.0, 0.0}, 0.1), Hysteresis::Clough, false, kG);
  const GroundMotion record = Shaking(0.01, 30.0, 0.3);
  const auto refusal = [&](auto change) {
    NonlinearHistoryOptions options;
    change(options);
    return ErrorOf([&] { RunNonlinearHistory(model, building, record, options); });
  };
  EXPECT_EQ(refusal([](NonlinearHistoryOptions& o) { o.damping = 1.0; }),
            "The damping ratio must be at least 0 and less than 1");
  EXPECT_EQ(refusal([](NonlinearHistoryOptions& o) {
              o.dampingModes = {1, 4};
            }),
            "The damping mode 4 is outside 1 to 3");
  EXPECT_EQ(refusal([](NonlinearHistoryOptions& o) { o.dampingModes = {2, 2}; }), "The two damping modes must differ");
  EXPECT_EQ(refusal([](NonlinearHistoryOptions& o) { o.substeps = 0; }), "The number of sub-steps must be at least 1");
  EXPECT_EQ(refusal([](NonlinearHistoryOptions& o) { o.collapseDrift = 0.0; }),
            "The collapse drift ratio must be a positive number");
  EXPECT_EQ(refusal([](NonlinearHistoryOptions& o) { o.freeVibration = -1.0; }),
            "The free vibration must last zero or more seconds");

  std::vector<std::size_t> seen;
  const auto cancelled = RunNonlinearHistory(model, building, record, NonlinearHistoryOptions{}, nullptr,
                                             [&](std::size_t done, std::size_t total) {
                                               EXPECT_EQ(total, record.steps());
                                               seen.push_back(done);
                                               return seen.size() < 2;
                                             });
  EXPECT_FALSE(cancelled.has_value());
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace kelvora

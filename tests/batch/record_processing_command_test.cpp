// --baseline and --filter through RunBatch, as the executable runs them: the
// record a command runs is the response layer's processing of the record as
// read and scaled, and the reports say so.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/calculation.h"
#include "batch/report.h"
#include "batch_fixture.h"
#include "response/ground_motion.h"
#include "response/modal_model.h"
#include "response/record_processing.h"
#include "response/record_spectrum.h"
#include "response/time_history.h"

namespace kelvora {
namespace {

constexpr double kG = 9.80665;

ModalModel DefaultModel() {
  ModalData data;
  testing::RecordingBox box;
  RunCalculation(data, 12, DefaultStoryCell, ".", box);
  return MakeModalModel(data, 12);
}

RecordProcessing Baseline(int order) {
  RecordProcessing p;
  p.baselineOrder = order;
  return p;
}

RecordProcessing BandPass(double low, double high) {
  RecordProcessing p;
  p.lowHz = low;
  p.highHz = high;
  return p;
}

// A one-column record of 10 s in steps of 0.01 s: a ramped 1.5 Hz sine on a
// drifting baseline 0.03 + 0.02 t g, whose integrals run away.
class ProcessingRun : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    for (int i = 0; i <= 1000; ++i) {
      const double t = 0.01 * i;
      const double a = 0.2 * std::min(t, 1.0) * std::sin(2.0 * std::numbers::pi * 1.5 * t) + 0.03 + 0.02 * t;
      text_ += std::to_string(a) + "\n";
    }
    record = Path("drift.txt");
    Write(record, text_);
  }
  // The record as the tool reads it, scaled.
  GroundMotion Read(double scale) const {
    return ParseRecord(text_, "drift.txt", {RecordFormat::OneColumn, 0.01, scale});
  }
  nlohmann::json Json(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "json"});
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::json::parse(out.str());
  }
  std::vector<std::string> Spectrum(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--record-spectrum", record, "--dt", "0.01", "--periods", "0.5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  std::string record;

 private:
  std::string text_;
};

TEST_F(ProcessingRun, BaselineCorrectsTheScaledRecordBeforeItsMeasuresAndSpectrum) {
  const nlohmann::json raw = Json(Spectrum({"--scale", "2"}));
  for (int order = 0; order <= 3; ++order) {
    SCOPED_TRACE(order);
    const nlohmann::json json = Json(Spectrum({"--scale", "2", "--baseline", std::to_string(order)}));
    const GroundMotion expected = ProcessRecord(Read(2.0), Baseline(order));
    const GroundMotionMeasures m = MeasureGroundMotion(expected, kG);
    EXPECT_EQ(json["pga"].get<double>(), m.pga);
    EXPECT_EQ(json["pgv"].get<double>(), m.pgv);
    EXPECT_EQ(json["pgd"].get<double>(), m.pgd);
    EXPECT_EQ(json["periods"][0]["psa"].get<double>(), PseudoSpectralAcceleration(expected, 0.5, 0.05));
    // The drift of the baseline is what made the displacement large; the
    // mean alone leaves its slope.
    EXPECT_LT(json["pgd"].get<double>(), (order == 0 ? 0.5 : 0.05) * raw["pgd"].get<double>());
  }
  ASSERT_EQ(Run(Spectrum({"--baseline", "0"})), 0) << err.str();
  EXPECT_NE(out.str().find("Record processed: baseline correction of order 0 (the mean removed)\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("(trapezoidal integration of the processed record)"), std::string::npos) << out.str();
}

TEST_F(ProcessingRun, FilterBandPassesTheRecordThatTheHistoryRunsAndEveryRecordOfASuite) {
  const nlohmann::json json = Json({"--history", record, "--dt", "0.01", "--filter", "0.2:10", story});
  const GroundMotion filtered = ProcessRecord(Read(1.0), BandPass(0.2, 10.0));
  const HistoryResult expected = *RunTimeHistory(DefaultModel(), filtered, {});
  ASSERT_EQ(json["stories"].size(), expected.stories.size());
  for (std::size_t i = 0; i < expected.stories.size(); ++i) {
    EXPECT_EQ(json["stories"][i]["peak_displacement"].get<double>(), expected.stories[i].displacement) << i;
  }
  EXPECT_EQ(json["peak_base_shear"].get<double>(), expected.peakBaseShear);

  // The text names the processing and the processed record's measures.
  ASSERT_EQ(Run({"--history", record, "--dt", "0.01", "--filter", "0.2:10", "--baseline", "1", story}), 0);
  const GroundMotionMeasures m = MeasureGroundMotion(ProcessRecord(Read(1.0), {1, 0.2, 10.0}), kG);
  EXPECT_NE(out.str().find("Record processed: baseline correction of order 1, then band-pass 0.2 to 10 Hz "
                           "(Butterworth of order 4, forward and backward); PGA " +
                           Fixed(m.pga, 5) + " g, PGV " + Fixed(m.pgv, 5) + " m/s, PGD " + Fixed(m.pgd, 5) + " m\n"),
            std::string::npos)
      << out.str();

  // In a suite each record is processed, after its line's scale.
  Write(Path("two.suite"), "drift.txt dt=0.01\ndrift.txt dt=0.01 scale=0.5\n");
  const nlohmann::json suite = Json({"--nonlinear", Path("two.suite"), "--filter", "0.2:10", story});
  for (const int k : {0, 1}) {
    const nlohmann::json single =
        Json({"--nonlinear", record, "--dt", "0.01", "--scale", k == 0 ? "1" : "0.5", "--filter", "0.2:10", story});
    EXPECT_EQ(suite["records"][k]["stories"], single["stories"]) << k;
  }
  const nlohmann::json unfiltered = Json({"--nonlinear", record, "--dt", "0.01", story});
  EXPECT_NE(suite["records"][0]["stories"], unfiltered["stories"]);
}

// A shard names the processing among the options of the analysis, so that
// shards processed otherwise do not merge.
TEST_F(ProcessingRun, AnIdaShardCarriesTheProcessing) {
  Write(Path("one.suite"), "drift.txt dt=0.01\n");
  const auto shard = [&](std::vector<std::string> more) {
    std::vector<std::string> args = {"--ida", Path("one.suite"), "--im-levels", "0.1:0.1:0.2", "--heights",
                                     "3.5",   "--shard",         "1/1"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(story);
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::json::parse(out.str())["shard"]["analysis"];
  };
  const nlohmann::json plain = shard({});
  EXPECT_TRUE(plain["baseline_order"].is_null());
  EXPECT_TRUE(plain["filter"].is_null());
  const nlohmann::json processed = shard({"--baseline", "2", "--filter", "0.1:20"});
  EXPECT_EQ(processed["baseline_order"], 2);
  EXPECT_EQ(processed["filter"], nlohmann::json::array({0.1, 20.0}));
}

TEST_F(ProcessingRun, RefusesAWrongBaselineOrFilter) {
  for (const std::string filter : {"1", "a:b", "0.2:", ":10", "5:1", "2:2", "0:10", "0.2:10:20", "0.2;10"}) {
    EXPECT_EQ(Run(Spectrum({"--filter", filter})), 2) << filter;
    EXPECT_NE(
        err.str().find("--filter: '" + filter + "' is not LOW:HIGH, two corner frequencies in Hz with 0 < LOW < HIGH"),
        std::string::npos)
        << err.str();
    EXPECT_EQ(out.str(), "");
  }
  for (const std::string order : {"4", "-1", "x", "1.5"}) {
    EXPECT_EQ(Run(Spectrum({"--baseline", order})), 2) << order;
    EXPECT_NE(err.str().find("--baseline"), std::string::npos) << err.str();
  }
  // The Nyquist frequency is the record's: known once it is read.
  EXPECT_EQ(Run(Spectrum({"--filter", "0.2:60"})), 1);
  EXPECT_EQ(err.str(),
            "The high corner frequency 60 Hz must be below the Nyquist frequency 50 Hz of the record's time step "
            "0.01 s.\n");
  Write(Path("two.suite"), "drift.txt dt=0.01\ndrift.txt dt=0.02\n");
  EXPECT_EQ(Run({"--history", Path("two.suite"), "--filter", "0.2:40", story}), 1);
  EXPECT_EQ(err.str(),
            "line 2: drift.txt: The high corner frequency 40 Hz must be below the Nyquist frequency 25 Hz of the "
            "record's time step 0.02 s.\n");
}

}  // namespace
}  // namespace kelvora

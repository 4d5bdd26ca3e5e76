#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "response/spectrum.h"

namespace kelvora {
namespace {

constexpr const char* kSpectrum = "gb50011:intensity=8,site=II,group=1";

// A suite of three one-column records beside the suite file, in a folder
// whose name holds a blank: a sudden constant acceleration, the same three
// times as strong, and a ramped sine.
class SuiteCommand : public testing::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    std::filesystem::create_directories(folder_ / "far field");
    std::string step, sine;
    for (int i = 0; i <= 1000; ++i) step += "0.1\n";
    for (int i = 0; i <= 1000; ++i) {
      const double t = 0.01 * i;
      sine += std::to_string(0.2 * std::sin(2.0 * std::numbers::pi * 0.9 * t) * std::min(1.0, t)) + "\n";
    }
    Write(Path("far field/step.txt"), step);
    Write(Path("far field/sine.txt"), sine);
    suite = Path("far field/set.suite");
    Write(suite,
          "# two steps and a sine\n"
          "step.txt dt=0.01\n"
          "step.txt dt=0.01 scale=3   # three times as strong\n"
          "\"sine.txt\" dt=0.01\n");
  }
  nlohmann::json Json(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "json", story});
    EXPECT_EQ(Run(args), 0) << err.str();
    return nlohmann::json::parse(out.str());
  }
  // The record's S_pa at the period (damping 0.05) as --record-spectrum
  // gives it.
  double Psa(const std::string& record, const std::string& period) {
    EXPECT_EQ(Run({"--record-spectrum", Path("far field/" + record), "--dt", "0.01", "--periods", period, "--format",
                   "json"}),
              0)
        << err.str();
    return nlohmann::json::parse(out.str())["periods"][0]["psa"].get<double>();
  }
  std::string suite;
};

// Each record of the suite is reported as its own run would be, and the
// suite's figures are the mean and maximum of theirs.
TEST_F(SuiteCommand, HistoryReportsEachRecordAndTheSuite) {
  const nlohmann::json json = Json({"--history", suite, "--heights", "3.5"});
  ASSERT_EQ(json["records"].size(), 3U);
  EXPECT_TRUE(json["scaling"].is_null());
  EXPECT_TRUE(json["base_shear_check"].is_null());
  const std::vector<std::vector<std::string>> singles = {
      {"--history", Path("far field/step.txt"), "--dt", "0.01"},
      {"--history", Path("far field/step.txt"), "--dt", "0.01", "--scale", "3"},
      {"--history", Path("far field/sine.txt"), "--dt", "0.01"}};
  std::vector<nlohmann::json> single;
  for (std::vector<std::string> args : singles) {
    args.insert(args.end(), {"--heights", "3.5"});
    single.push_back(Json(args));
  }
  const std::vector<double> scales = {1.0, 3.0, 1.0};
  for (std::size_t k = 0; k < 3; ++k) {
    const nlohmann::json& r = json["records"][k];
    EXPECT_EQ(r["record"], k == 2 ? "sine.txt" : "step.txt");
    EXPECT_EQ(r["scale"].get<double>(), scales[k]);
    EXPECT_TRUE(r["scale_factor"].is_null());
    EXPECT_EQ(r["stories"], single[k]["stories"]);
    EXPECT_EQ(r["peak_base_shear"], single[k]["peak_base_shear"]);
  }
  EXPECT_EQ(json["records"][1]["line"], 3);
  // The second step is three times the first: a linear building's peaks too.
  EXPECT_NEAR(json["records"][1]["peak_base_shear"].get<double>(),
              3.0 * json["records"][0]["peak_base_shear"].get<double>(),
              1e-9 * json["records"][1]["peak_base_shear"].get<double>());
  for (std::size_t i = 0; i < 12; ++i) {
    for (const char* key :
         {"peak_displacement", "peak_drift", "peak_shear", "peak_drift_ratio", "peak_overturning_moment"}) {
      double sum = 0.0, max = 0.0;
      for (const nlohmann::json& s : single) {
        sum += s["stories"][i][key].get<double>();
        max = std::max(max, s["stories"][i][key].get<double>());
      }
      const nlohmann::json& stat = json["suite"]["stories"][i][key];
      EXPECT_NEAR(stat["mean"].get<double>(), sum / 3.0, 1e-12 * max) << key;
      EXPECT_EQ(stat["max"].get<double>(), max) << key;
    }
  }
  EXPECT_EQ(json["suite"]["records"], 3);

  // The text names every record with its scale, and the summary.
  ASSERT_EQ(Run({"--history", suite, story}), 0) << err.str();
  const std::string text = out.str();
  EXPECT_TRUE(text.starts_with("Time-history suite " + suite + ": 3 records\n")) << text;
  EXPECT_NE(text.find("Record 2 of 3, line 3: step.txt, accelerations x 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Suite of 3 records: the mean and the maximum of each peak"), std::string::npos);
  EXPECT_EQ(text.find("Drift ratio"), std::string::npos) << "no heights, no drift ratios";
}

// --scale-to: each record's S_pa(T1) becomes the spectrum's Sa(T1).
TEST_F(SuiteCommand, ScalesEachRecordToTheSpectrumAtT1) {
  const nlohmann::json json = Json({"--history", suite, "--scale-to", kSpectrum});
  const double period = json["scaling"]["period"].get<double>();
  const double sa = ParseSpectrum(kSpectrum).Sa(period);
  EXPECT_EQ(json["scaling"]["sa"].get<double>(), sa);
  EXPECT_TRUE(json["scaling"]["range"].is_null());
  const double first = json["records"][0]["scale_factor"].get<double>();
  EXPECT_NEAR(first * Psa("step.txt", json["scaling"]["period"].dump()), sa, 1e-12 * sa);
  EXPECT_NEAR(json["records"][2]["scale_factor"].get<double>() * Psa("sine.txt", json["scaling"]["period"].dump()), sa,
              1e-12 * sa);
  EXPECT_NEAR(json["records"][1]["scale_factor"].get<double>(), first / 3.0, 1e-12 * first);
  // The scale on the file's accelerations includes the line's own.
  EXPECT_EQ(json["records"][1]["scale"].get<double>(), 3.0 * json["records"][1]["scale_factor"].get<double>());
  // Scaled to the same S_pa, the two steps give the same response.
  EXPECT_NEAR(json["records"][1]["peak_base_shear"].get<double>(), json["records"][0]["peak_base_shear"].get<double>(),
              1e-9 * json["records"][0]["peak_base_shear"].get<double>());
}

// --scale-range: one factor, the smallest that lifts the suite's mean S_pa
// to the spectrum at every period of the range.
TEST_F(SuiteCommand, ScalesTheSuiteOverARangeOfPeriods) {
  const nlohmann::json json = Json({"--history", suite, "--scale-to", kSpectrum, "--scale-range", "0.2:1.5"});
  const nlohmann::json& scaling = json["scaling"];
  const double factor = scaling["factor"].get<double>();
  const double period = scaling["period"].get<double>();
  EXPECT_EQ(scaling["range"], nlohmann::json::array({0.2, 1.5}));
  for (const nlohmann::json& r : json["records"]) {
    EXPECT_EQ(r["scale_factor"].get<double>(), factor);
  }
  // The governing period lies in the range, and there the suite's scaled mean
  // meets the curve exactly, which it nowhere falls below.
  const double governing = scaling["governing_period"].get<double>();
  EXPECT_GE(governing, 0.2 * period);
  EXPECT_LE(governing, 1.5 * period);
  const auto mean = [&](double t) {
    const std::string text = nlohmann::json(t).dump();
    return (4.0 * Psa("step.txt", text) + Psa("sine.txt", text)) / 3.0;
  };
  const Spectrum spectrum = ParseSpectrum(kSpectrum);
  EXPECT_NEAR(factor * mean(governing), spectrum.Sa(governing), 1e-12 * spectrum.Sa(governing));
  // The range is sampled at 101 evenly spaced periods; every tenth here.
  const double from = 0.2 * period, to = 1.5 * period;
  for (int k = 0; k <= 100; k += 10) {
    const double t = from + (to - from) * k / 100;
    EXPECT_GE(factor * mean(t) * (1.0 + 1e-12), spectrum.Sa(t)) << t;
  }
}

// The 5.1.2 check: the response-spectrum base shear is the --spectrum
// command's, the ratios each record's peak base shear over it.
TEST_F(SuiteCommand, ChecksTheBaseShearsAgainstTheResponseSpectrum) {
  ASSERT_EQ(Run({"--spectrum", kSpectrum, "--combine", "srss", "--format", "json", story}), 0);
  const double spectrumShear = nlohmann::json::parse(out.str())["spectrum"]["base_shear"].get<double>();
  const nlohmann::json json =
      Json({"--history", suite, "--scale-to", kSpectrum, "--reference-spectrum", kSpectrum, "--combine", "srss"});
  const nlohmann::json& check = json["base_shear_check"];
  EXPECT_EQ(check["spectrum_base_shear"].get<double>(), spectrumShear);
  EXPECT_EQ(check["combination"], "srss");
  EXPECT_FALSE(check["elastic_runs"].get<bool>());
  bool every = true;
  double sum = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double shear = json["records"][k]["peak_base_shear"].get<double>();
    const nlohmann::json& r = check["records"][k];
    EXPECT_EQ(r["base_shear"].get<double>(), shear);
    EXPECT_NEAR(r["ratio"].get<double>(), shear / spectrumShear, 1e-15);
    EXPECT_EQ(r["passes"].get<bool>(), shear >= 0.65 * spectrumShear);
    every = every && shear >= 0.65 * spectrumShear;
    sum += shear;
  }
  EXPECT_EQ(check["mean_passes"].get<bool>(), sum / 3.0 >= 0.8 * spectrumShear);
  EXPECT_EQ(check["passes"].get<bool>(), every && sum / 3.0 >= 0.8 * spectrumShear);
  EXPECT_TRUE(check["enough_records"].get<bool>());

  ASSERT_EQ(Run({"--history", suite, "--reference-spectrum", kSpectrum, story}), 0);
  EXPECT_NE(out.str().find("Base shear check (GB 50011 5.1.2): response spectrum " + std::string(kSpectrum) + ", CQC"),
            std::string::npos)
      << out.str();
}

// The nonlinear runs of a suite are their single runs; the check uses the
// elastic time history of each scaled record.
TEST_F(SuiteCommand, NonlinearSuite) {
  const std::vector<std::string> building = {"--yield-shear", "1500", "--post-yield-ratio", "0.05", "--heights", "3.5"};
  std::vector<std::string> args = {"--nonlinear", suite, "--reference-spectrum", kSpectrum};
  args.insert(args.end(), building.begin(), building.end());
  const nlohmann::json json = Json(args);
  args = {"--nonlinear", Path("far field/step.txt"), "--dt", "0.01", "--scale", "3"};
  args.insert(args.end(), building.begin(), building.end());
  const nlohmann::json single = Json(args);
  EXPECT_EQ(json["records"][1]["stories"], single["stories"]);
  EXPECT_EQ(json["records"][1]["energy"], single["energy"]);
  EXPECT_TRUE(json["base_shear_check"]["elastic_runs"].get<bool>());
  ASSERT_EQ(Run({"--history", Path("far field/step.txt"), "--dt", "0.01", "--scale", "3", "--format", "json", story}),
            0);
  EXPECT_EQ(json["base_shear_check"]["records"][1]["base_shear"], nlohmann::json::parse(out.str())["peak_base_shear"]);
  const nlohmann::json& ductility = json["suite"]["stories"][0]["ductility"];
  EXPECT_LE(ductility["mean"].get<double>(), ductility["max"].get<double>());

  ASSERT_EQ(Run({"--nonlinear", suite, "--format", "csv", story}), 0) << err.str();
  const std::string csv = out.str();
  EXPECT_TRUE(csv.starts_with("record,line,path,scale,scale_factor\n1,2,step.txt,1,\n2,3,step.txt,3,\n")) << csv;
  EXPECT_NE(csv.find("\nrecord,story,peak_drift [m],"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nstory,mean_peak_drift,max_peak_drift,"), std::string::npos) << csv;
}

// --dt and --record-format fill in what a line leaves out; --scale multiplies
// every line's own scale.
TEST_F(SuiteCommand, CommandLineRecordOptionsApplyToLinesThatGiveNone) {
  Write(Path("far field/partial.suite"), "step.txt\nstep.txt dt=0.02 scale=0.5\n");
  const nlohmann::json json = Json({"--history", Path("far field/partial.suite"), "--dt", "0.01", "--scale", "2"});
  EXPECT_EQ(json["records"][0]["dt"].get<double>(), 0.01);
  EXPECT_EQ(json["records"][1]["dt"].get<double>(), 0.02);
  EXPECT_EQ(json["records"][0]["scale"].get<double>(), 2.0);
  EXPECT_EQ(json["records"][1]["scale"].get<double>(), 1.0);
  EXPECT_EQ(Run({"--history", Path("far field/partial.suite"), story}), 1);
  EXPECT_TRUE(err.str().starts_with("line 1: step.txt: ")) << err.str();
}

TEST_F(SuiteCommand, RefusesWrongCalls) {
  Write(Path("bad.suite"), "\"far field/step.txt\" dt=0.01\n\"far field/none.txt\" dt=0.01\n");
  Write(Path("syntax.suite"), "# one\n\"far field/step.txt\" dt=0.01 scael=2\n");
  const std::string record = Path("far field/step.txt");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--history", record, "--dt", "0.01", "--scale-to", kSpectrum},
       2,
       "--scale-to needs a suite file (a name ending in .suite) for RECORD"},
      {{"--nonlinear", record, "--dt", "0.01", "--reference-spectrum", kSpectrum},
       2,
       "--reference-spectrum needs a suite file"},
      {{"--history", suite, "--scale-range", "0.2:1.5"}, 2, "--scale-range needs --scale-to"},
      {{"--history", suite, "--scale-to", kSpectrum, "--scale-range", "1.5:0.2"},
       2,
       "--scale-range: '1.5:0.2' is not a range A:B"},
      {{"--history", suite, "--reference-spectrum", "asce7:sds=1,sd1=0.6,tl=8"}, 2, "needs a gb50011 spectrum"},
      {{"--history", suite, "--series", Path("s.csv")}, 2, "--series writes the steps of one record, not of a suite"},
      {{"--history", Path("bad.suite")}, 1, "line 2: Cannot read the record"},
      {{"--nonlinear", Path("syntax.suite")}, 1, "line 2: 'scael=2' is not an option"},
      {{"--history", Path("none.suite")}, 1, "Cannot read the suite file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(story);
    EXPECT_EQ(Run(args), c.status) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace kelvora

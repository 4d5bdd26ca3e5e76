// The batch tool starts with setlocale(LC_ALL, ""), so the C library formats
// and parses numbers by the user's locale. What Kelvora describes as the
// locale's (the story table's numbers, the results file, the start-up line)
// follows it; every report of the analyses (text, CSV, JSON, the calculation
// report's HTML and PDF) writes a full stop whatever the locale. Run here
// under a German locale, whose decimal separator is a comma, built for the
// test with localedef, on inputs whose numbers read alike in both locales
// (whole numbers; records and options always take a full stop).
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "support/german_locale.h"

namespace kelvora::testing {
namespace {

class UserLocale : public BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    locales = Path("locales");
    available = MakeGermanLocale(locales);

    Write(Path("five.dat"), "5\n300\n400\n400\n400\n350\n600000\n550000\n500000\n450000\n400000\n");
    Write(Path("frame.csv"),
          "story,mass,stiffness,height,yield_shear,post_yield_ratio,viscous_coefficient,viscous_exponent,"
          "damper_angle,damper_stiffness,damper_yield_force,damper_post_yield_ratio\n"
          "1,300,600000,4,3000,,3000,,30,,,\n"
          "2,400,550000,3,2600,,,,,150000,300,\n"
          "3,400,500000,3,2100,,,,,,,\n"
          "4,350,450000,3,1500,,,,,,,\n");
    Write(Path("isolated.csv"),
          "story,mass,stiffness,height,yield_shear,post_yield_ratio\n"
          "1,300,60000,2,660,\n"
          "2,400,600000,4,,\n"
          "3,400,550000,4,,\n");
    std::string record;
    for (int i = 0; i <= 600; ++i) {
      const double t = 0.01 * i;
      record += std::to_string(0.3 * std::sin(2.0 * std::numbers::pi * 1.5 * t) * std::min(1.0, t / 2.0)) + "\n";
    }
    // std::to_string writes by the locale too: the record is written in "C".
    Write(Path("sine.txt"), record);
  }

  // What a call writes to standard output and to the file `written` (none
  // when empty).
  std::string Output(const std::vector<std::string>& args, const std::string& written) {
    std::filesystem::remove(written.empty() ? Path("none") : written);
    EXPECT_EQ(Run(args), 0) << args.front() << ": " << err.str().substr(0, 200);
    return out.str() + (written.empty() ? "" : "\n--- " + written + " ---\n" + Read(written));
  }

  std::string locales;
  bool available = false;
};

TEST_F(UserLocale, ReportsWriteAFullStopUnderADecimalComma) {
  if (!available) GTEST_SKIP() << "localedef or the de_DE locale source (Debian package locales) is missing";
  const std::string spectrum = "gb50011:intensity=8,site=II,group=1";
  const std::string five = Path("five.dat"), frame = Path("frame.csv"), record = Path("sine.txt");
  const std::string html = Path("report.html"), pdf = Path("report.pdf"), csv = Path("series.csv");
  const struct {
    std::vector<std::string> args;
    std::string written;
  } cases[] = {
      {{"--participation", five}, ""},
      {{"--spectrum", spectrum, "--heights", "3", "--checks", five}, ""},
      {{"--spectrum", spectrum, "--format", "csv", five}, ""},
      {{"--elf", spectrum + ",level=rare", "--checks", "--format", "json", frame}, ""},
      {{"--history", record, "--dt", "0.01", five}, ""},
      {{"--nonlinear", record, "--dt", "0.01", "--series", csv, frame}, csv},
      {{"--nonlinear", record, "--dt", "0.01", "--format", "json", frame}, ""},
      {{"--pushover", "uniform", "--target-drift", "0.02", frame}, ""},
      {{"--damped-modes", frame}, ""},
      {{"--added-damping", spectrum, frame}, ""},
      {{"--isolation", record, "--dt", "0.01", "--design-spectrum", spectrum, Path("isolated.csv")}, ""},
      {{"--record-spectrum", record, "--dt", "0.01"}, ""},
      {{"--report", html, "--spectrum", spectrum, "--checks", "--record", record, "--dt", "0.01", "--date",
        "2026-03-04", frame},
       html},
      {{"--report", pdf, "--spectrum", spectrum, "--checks", "--language", "en", "--date", "2026-03-04", frame}, pdf},
  };
  for (const auto& c : cases) {
    const std::string plain = Output(c.args, c.written);
    std::string german;
    {
      const GermanLocale scope(locales);
      ASSERT_TRUE(scope.active());
      // The locale is the one meant: the C library writes a comma.
      char probe[16];
      std::snprintf(probe, sizeof probe, "%.1f", 2.5);
      ASSERT_STREQ(probe, "2,5");
      german = Output(c.args, c.written);
    }
    // The first difference, not two whole reports.
    const auto [at, _] = std::mismatch(plain.begin(), plain.end(), german.begin(), german.end());
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, at - plain.begin() - 40));
    EXPECT_TRUE(german == plain) << c.args.front() << " " << c.args[1] << " differs at byte " << (at - plain.begin())
                                 << ": C " << plain.substr(from, 80) << "\n   German " << german.substr(from, 80);
  }
}

}  // namespace
}  // namespace kelvora::testing

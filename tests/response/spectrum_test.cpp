#include "response/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora {
namespace {

using testing::ErrorOf;

// The worked check of the GB 50011 curve's falling branch: T = 0.88 s,
// αmax = 0.08, Tg = 0.40 s (Tg 0.35 s of group 1, site II, plus 0.05 s),
// ζ = 0.05: α = (Tg/T)^γ η2 αmax = 0.0393468.
TEST(Spectrum, GbWorkedCheck) {
  const Spectrum s = ParseSpectrum("gb50011:alpha_max=0.08,tg=0.40");
  EXPECT_NEAR(s.Sa(0.88), 0.0393468, 5e-8);
  EXPECT_DOUBLE_EQ(s.gamma, 0.9);
  EXPECT_DOUBLE_EQ(s.eta1, 0.02);
  EXPECT_DOUBLE_EQ(s.eta2, 1.0);
}

// Tables 5.1.4-1 and 5.1.4-2 (and the rare earthquake's Tg + 0.05 s).
TEST(Spectrum, GbTableLookUp) {
  struct Case {
    const char* text;
    double alphaMax;
    double tg;
  };
  const Case cases[] = {
      {"gb50011:intensity=8,site=III,group=1", 0.16, 0.45},
      {"gb50011:intensity=8,site=III,group=2", 0.16, 0.55},
      {"gb50011:intensity=7.5,site=II,group=1", 0.12, 0.35},
      {"gb50011:intensity=8.5,site=IV,group=3", 0.24, 0.90},
      {"gb50011:intensity=6,site=I0,group=1", 0.04, 0.20},
      {"gb50011:intensity=9,site=I1,group=2", 0.32, 0.30},
      {"gb50011:intensity=8,site=II,group=2,level=rare", 0.90, 0.45},
      {"gb50011:intensity=7.5,site=II,group=1,level=rare", 0.72, 0.40},
      {"gb50011:intensity=9,site=IV,group=3,level=rare", 1.40, 0.95},
      {"gb50011:intensity=6,site=III,group=3,level=rare", 0.28, 0.70},
      {" gb50011 : site = II , group = 1 , intensity = 7 ", 0.08, 0.35},
  };
  for (const Case& c : cases) {
    const Spectrum s = ParseSpectrum(c.text);
    EXPECT_DOUBLE_EQ(s.alphaMax, c.alphaMax) << c.text;
    EXPECT_NEAR(s.tg, c.tg, 1e-15) << c.text;
  }
}

// 5.1.5 with ζ = 0.02: γ = 0.9 + 0.03/0.42, η1 = 0.02 + 0.03/4.64,
// η2 = 1 + 0.03/0.112 (0.971, 0.0265, 1.268); high damping meets the floors.
TEST(Spectrum, GbDampingFactors) {
  const Spectrum low = ParseSpectrum("gb50011:alpha_max=0.08,tg=0.4,damping=0.02");
  EXPECT_NEAR(low.gamma, 0.971429, 1e-6);
  EXPECT_NEAR(low.eta1, 0.026466, 1e-6);
  EXPECT_NEAR(low.eta2, 1.267857, 1e-6);
  const Spectrum high = ParseSpectrum("gb50011:alpha_max=0.08,tg=0.4,damping=0.9");
  EXPECT_EQ(high.eta1, 0.0);
  EXPECT_EQ(high.eta2, 0.55);
}

// Every curve is continuous at its branch points and takes the values the
// codes give there.
TEST(Spectrum, BranchPointsAreContinuousAndExact) {
  const char* texts[] = {
      "gb50011:alpha_max=0.16,tg=0.45,damping=0.03",
      "gb50011:intensity=9,site=IV,group=3,level=rare",
      "asce7:sds=1.0,sd1=0.6,tl=8",
      "ec8:ag=0.25,ground=C",
      "ec8:ag=0.25,ground=D,type=2,damping=0.1",
      "ec8:ag=0.3,ground=B,q=3.9",
  };
  for (const char* text : texts) {
    const Spectrum s = ParseSpectrum(text);
    for (double t : s.BranchPeriods()) {
      const double below = s.Sa(t * (1.0 - 1e-9));
      const double above = s.Sa(t * (1.0 + 1e-9));
      EXPECT_NEAR(below, s.Sa(t), 1e-7 * s.Sa(t)) << text << " at " << t;
      EXPECT_NEAR(above, s.Sa(t), 1e-7 * s.Sa(t)) << text << " at " << t;
    }
  }

  const Spectrum gb = ParseSpectrum("gb50011:alpha_max=0.16,tg=0.45,damping=0.03");
  EXPECT_DOUBLE_EQ(gb.Sa(0.0), 0.45 * 0.16);
  EXPECT_DOUBLE_EQ(gb.Sa(0.1), gb.eta2 * 0.16);
  EXPECT_DOUBLE_EQ(gb.Sa(5.0 * 0.45), std::pow(0.2, gb.gamma) * gb.eta2 * 0.16);
  EXPECT_DOUBLE_EQ(gb.Sa(6.0), (std::pow(0.2, gb.gamma) * gb.eta2 - gb.eta1 * (6.0 - 2.25)) * 0.16);
  EXPECT_EQ(gb.Sa(9.5), gb.Sa(6.0));
  EXPECT_EQ(gb.CurveEnd(), 6.0);

  const Spectrum asce = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8");
  EXPECT_DOUBLE_EQ(asce.t0, 0.12);
  EXPECT_DOUBLE_EQ(asce.ts, 0.6);
  EXPECT_DOUBLE_EQ(asce.Sa(0.0), 0.4);
  EXPECT_DOUBLE_EQ(asce.Sa(0.06), 0.7);
  EXPECT_DOUBLE_EQ(asce.Sa(1.2), 0.5);
  EXPECT_DOUBLE_EQ(asce.Sa(16.0), 0.6 * 8.0 / 256.0);
  EXPECT_TRUE(std::isinf(asce.CurveEnd()));

  // Ground C, type 1: S = 1.15, TB = 0.2, TC = 0.6, TD = 2.0; η = 1 at 5 %.
  const Spectrum ec8 = ParseSpectrum("ec8:ag=0.25,ground=C");
  EXPECT_DOUBLE_EQ(ec8.Sa(0.0), 0.25 * 1.15);
  EXPECT_DOUBLE_EQ(ec8.Sa(0.4), 0.25 * 1.15 * 2.5);
  EXPECT_DOUBLE_EQ(ec8.Sa(1.2), 0.25 * 1.15 * 2.5 * 0.5);
  EXPECT_DOUBLE_EQ(ec8.Sa(3.0), 0.25 * 1.15 * 2.5 * 0.6 * 2.0 / 9.0);
  // η = √(10/(5+ξ)), ξ in percent, from the damping ratio: 0.1 gives √(2/3),
  // 0.5 meets the floor 0.55, 0.05 is the default's η = 1.
  EXPECT_DOUBLE_EQ(ParseSpectrum("ec8:ag=0.2,ground=A,damping=0.1").eta, std::sqrt(10.0 / 15.0));
  EXPECT_DOUBLE_EQ(ParseSpectrum("ec8:ag=0.2,ground=A,damping=0.1").damping, 0.1);
  EXPECT_EQ(ParseSpectrum("ec8:ag=0.2,ground=A,damping=0.5").eta, 0.55);
  EXPECT_EQ(ParseSpectrum("ec8:ag=0.2,ground=A,damping=0.05").eta, 1.0);
  EXPECT_EQ(ParseSpectrum("ec8:ag=0.2,ground=A").damping, 0.05);
  // Type 2, ground D: S = 1.8, TB = 0.1, TC = 0.3, TD = 1.2.
  const Spectrum type2 = ParseSpectrum("ec8:ag=0.1,ground=D,type=2");
  EXPECT_EQ(type2.BranchPeriods(), (std::vector<double>{0.1, 0.3, 1.2, 4.0}));
  EXPECT_DOUBLE_EQ(type2.Sa(0.2), 0.1 * 1.8 * 2.5);
  // The design spectrum starts at 2/3 ag S and never falls below β ag = 0.2 ag.
  const Spectrum design = ParseSpectrum("ec8:ag=0.3,ground=B,q=3.9");
  EXPECT_DOUBLE_EQ(design.Sa(0.0), 0.3 * 1.2 * 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(design.Sa(0.3), 0.3 * 1.2 * 2.5 / 3.9);
  EXPECT_DOUBLE_EQ(design.Sa(3.5), 0.2 * 0.3);
  EXPECT_EQ(design.DisplacementFactor(), 3.9);
  EXPECT_EQ(design.ForceFactor(), 1.0);
}

TEST(Spectrum, AsceReductionFactors) {
  const Spectrum s = ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8,r=8,ie=1.25,cd=5.5");
  EXPECT_DOUBLE_EQ(s.ForceFactor(), 1.25 / 8.0);
  EXPECT_DOUBLE_EQ(s.DisplacementFactor(), 5.5 / 1.25);
  EXPECT_EQ(ParseSpectrum("asce7:sds=1.0,sd1=0.6,tl=8").ForceFactor(), 1.0);
}

TEST(Spectrum, RefusesBadTexts) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "'' is not a spectrum; write code:parameters with the code gb50011, asce7, ec8 or table"},
      {"uniform:a=1", "Unknown spectrum code 'uniform'; the codes are gb50011, asce7, ec8 and table"},
      {"GB50011:intensity=7,site=II,group=1",
       "Unknown spectrum code 'GB50011'; the codes are gb50011, asce7, ec8 and table"},
      {"gb50011:intensity=10,site=II,group=1", "gb50011: intensity '10' is not one of 6, 7, 7.5, 8, 8.5, 9"},
      {"gb50011:intensity=7,site=V,group=1", "gb50011: site 'V' is not one of I0, I1, II, III, IV"},
      {"gb50011:intensity=7,site=II,group=4", "gb50011: group '4' is not one of 1, 2, 3"},
      {"gb50011:intensity=7,site=II", "gb50011: group is missing"},
      {"gb50011:intensity=7,site=II,group=1,level=moderate", "gb50011: level 'moderate' is not one of frequent, rare"},
      {"gb50011:intensity=7,site=II,group=1,damping=-0.01",
       "gb50011: damping -0.01 is outside 0 to 1 (a fraction of critical, 0.05 for 5 %)"},
      {"gb50011:intensity=7,site=II,group=1,damping=x", "gb50011: damping 'x' is not a number"},
      {"gb50011:intensity=7,site=II,group=1,colour=red",
       "gb50011: unknown key 'colour'; the keys are intensity, site, group, level, damping"},
      {"gb50011:intensity=7,site=II,group=1,site=III", "gb50011: 'site' is given twice"},
      {"gb50011:intensity=7,site=II,,group=1", "gb50011: an empty item; write key=value pairs separated by \",\""},
      {"gb50011:intensity", "gb50011: 'intensity' is not a key=value pair"},
      {"gb50011:alpha_max=0.08", "gb50011: tg is missing"},
      {"gb50011:alpha_max=0.08,tg=1.5", "gb50011: tg 1.5 is outside 0.1 to 1.2 s"},
      {"gb50011:alpha_max=inf,tg=0.4", "gb50011: alpha_max 'inf' is not a number"},
      {"gb50011:alpha_max=0,tg=0.4", "gb50011: alpha_max 0 is outside 0 to 100 (above 0)"},
      {"gb50011:alpha_max=0.08,tg=0.4,site=II", "gb50011: unknown key 'site'; the keys are alpha_max, tg, damping"},
      {"asce7:sds=1,sd1=0.6", "asce7: tl is missing"},
      {"asce7:sds=-1,sd1=0.6,tl=8", "asce7: sds -1 is outside 0 to 100 (above 0)"},
      {"asce7:sds=0.5,sd1=0.6,tl=1", "asce7: tl 1 is below TS = SD1/SDS"},
      {"asce7:sds=1,sd1=0.6,tl=8,r=8", "asce7: r, ie and cd go together; give all three or none"},
      {"asce7:sds=1,sd1=0.6,tl=8,r=0,ie=1,cd=5", "asce7: r 0 is outside 0 to 100 (above 0)"},
      {"ec8:ag=0.25", "ec8: ground is missing"},
      {"ec8:ag=0.25,ground=F", "ec8: ground 'F' is not one of A, B, C, D, E"},
      {"ec8:ag=0.25,ground=a", "ec8: ground 'a' is not one of A, B, C, D, E"},
      {"ec8:ag=0.25,ground=A,type=3", "ec8: type '3' is not one of 1, 2"},
      {"ec8:ag=0.25,ground=A,q=0.5", "ec8: q 0.5 is outside 1 to 100"},
      {"ec8:ag=0.25,ground=A,q=3,damping=0.05", "ec8: damping applies to the elastic spectrum only, not with q"},
      {"ec8:ag=0.25,ground=A,damping=-0.05",
       "ec8: damping -0.05 is outside 0 to 1 (a fraction of critical, 0.05 for 5 %)"},
      {"ec8:ag=-0.25,ground=A", "ec8: ag -0.25 is outside 0 to 10 (above 0; in g)"},
      {"table:", "table: the file name is missing"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { ParseSpectrum(c.text); }), c.message) << c.text;
}

// Every code takes the damping as a ratio; 1 or more, most likely a
// percentage, is refused as such, whatever the code.
TEST(Spectrum, DampingOfOneOrMoreIsRefusedAsNotARatio) {
  const char* const texts[][2] = {
      {"gb50011:intensity=7,site=II,group=1,damping=5", "gb50011: damping 5"},
      {"gb50011:alpha_max=0.08,tg=0.4,damping=1", "gb50011: damping 1"},
      {"ec8:ag=0.25,ground=A,damping=5", "ec8: damping 5"},
      {"ec8:ag=0.25,ground=A,damping=1.0", "ec8: damping 1.0"},
  };
  for (const auto& [text, start] : texts) {
    EXPECT_THROW(ParseSpectrum(text), DampingNotRatio) << text;
    EXPECT_EQ(ErrorOf([text = text] { ParseSpectrum(text); }),
              std::string(start) + " is not a ratio: give the fraction of critical damping, below 1 (0.05 for 5 %)");
  }
  EXPECT_NO_THROW(ParseSpectrum("ec8:ag=0.25,ground=A,damping=0.999"));
}

TEST(Spectrum, TableInterpolatesAndHoldsItsEnds) {
  const auto points = ParseSpectrumTable("# T Sa\r\n0.5 0.2\r\n\r\n1.0\t0.4\r\n  3 0.1  \n");
  ASSERT_EQ(points.size(), 3u);
  Spectrum s;
  s.code = SpectrumCode::Table;
  s.points = points;
  EXPECT_EQ(s.Sa(0.0), 0.2);
  EXPECT_EQ(s.Sa(0.5), 0.2);
  EXPECT_DOUBLE_EQ(s.Sa(0.75), 0.3);
  EXPECT_EQ(s.Sa(1.0), 0.4);
  EXPECT_DOUBLE_EQ(s.Sa(2.0), 0.25);
  EXPECT_EQ(s.Sa(10.0), 0.1);
  EXPECT_EQ(s.BranchPeriods(), (std::vector<double>{0.5, 1.0, 3.0}));
}

TEST(Spectrum, TableRefusalsNameTheLine) {
  struct Case {
    const char* bytes;
    const char* message;
  };
  const Case cases[] = {
      {"0.5 0.2\n1.0\n", "Spectrum table, line 2: expected two numbers, the period T in s and Sa in g"},
      {"0.5 0.2 0.3\n", "Spectrum table, line 1: expected two numbers, the period T in s and Sa in g"},
      {"0,5 0,2\n", "Spectrum table, line 1: expected two numbers, the period T in s and Sa in g"},
      {"0.5 nan\n", "Spectrum table, line 1: expected two numbers, the period T in s and Sa in g"},
      {"# x\n\n0.5 0.2\n0.5 0.3\n", "Spectrum table, line 4: the period does not increase on the line before"},
      {"1 0.2\n0.5 0.3\n", "Spectrum table, line 2: the period does not increase on the line before"},
      {"-1 0.2\n", "Spectrum table, line 1: the period is negative"},
      {"1 -0.2\n", "Spectrum table, line 1: Sa is negative"},
      {"# only a comment\n\n", "The spectrum table holds no \"T Sa\" line"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { ParseSpectrumTable(c.bytes); }), c.message) << c.bytes;
}

class SpectrumFile : public testing::ScratchFolder {};

TEST_F(SpectrumFile, ReadsTheTableOfATableText) {
  Write(Path("spectrum.txt"), "0.1 0.5\n2 0.1\n");
  const Spectrum s = ParseSpectrum("table:" + Path("spectrum.txt"));
  EXPECT_EQ(s.code, SpectrumCode::Table);
  EXPECT_DOUBLE_EQ(s.Sa(1.05), 0.3);
  EXPECT_EQ(ErrorOf([&] { ParseSpectrum("table:" + Path("missing.txt")); }),
            "Cannot open the spectrum table \"" + Path("missing.txt") + "\"");
}

}  // namespace
}  // namespace kelvora

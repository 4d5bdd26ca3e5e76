// The window 反应谱分析 on a real main window: the spectrum text its controls
// compose, its plots and tables against the engine's analysis of that text,
// the marks of modes beyond the curve and of the minimum shear check,
// refusals shown in the window, following Calculate and edits, copying.
#include "window/analyses/spectrum_window.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "record_fixture.h"
#include "response/modal_model.h"
#include "response/participation.h"
#include "response/response_spectrum.h"
#include "response/spectrum.h"
#include "response/story_properties.h"
#include "window/text/engine_messages.h"
#include "window/text/language.h"
#include "window/text/unit_setting.h"

namespace kelvora::testing {
namespace {

// Drives the response-spectrum window through its real controls and compares what it shows with a
// fresh engine analysis of the same spectrum text. Typically a test opens the window, Choose and
// Type change its controls, Expected analyses the text they compose on the main form's data, and
// ExpectShows compares the outcome with the window's result, series and tables. Since Expected
// takes the text from the window itself, a wrongly composed text would pass unnoticed there, so
// the composition tests also compare SpectrumText with a literal.
class SpectrumWindowTest : public RecordWindowTest {
 protected:
  // Runs after a failed ASSERT too, which leaves the test body early. Some tests switch the unit
  // system to None or Newton, and the setting does not belong to the window, so without this the
  // next test would start with other headings and another g.
  void TearDown() override { Units().Apply(UnitSystem::KiloNewton); }

  SpectrumWindow* OpenWindow() { return Open<SpectrumWindow>("N13"); }

  // Types `text` over the contents of the edit or spin box, key by key.
  static void Type(SpectrumWindow* window, const char* edit, const char* text) {
    // Looked up as a plain QWidget because the name may belong to a line edit or to a spin box;
    // the two share no selectAll, hence the casts below.
    auto* field = In<QWidget>(window, edit);
    field->setFocus();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
      // A spin box's own selectAll leaves its suffix out, so a percent sign stays in place while
      // the number is replaced.
      spin->selectAll();
    } else {
      qobject_cast<QLineEdit*>(field)->selectAll();
    }
    // Backspace empties the field before typing, so an empty `text` leaves it empty, as the
    // missing_sds case needs. Return is not pressed: a field that is read only when confirmed
    // needs a further key from the caller.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QString::fromUtf8(text));
  }
  // Steps the drop-down list with the arrow keys to the entry for `word`.
  static void Choose(SpectrumWindow* window, const char* box, const char* word) {
    auto* list = In<QComboBox>(window, box);
    // Entries are matched by their data word, not by the text shown, so the choice does not depend
    // on the interface language. findData gives -1 for an unknown word; the ASSERT then leaves
    // Choose only, and the calling test goes on.
    const int target = list->findData(QString::fromLatin1(word));
    ASSERT_GE(target, 0) << box << " " << word;
    list->setFocus();
    // One key per pass, so the list also stops at the entries in between: from entry 0 to entry 2
    // it takes Down twice. The loop ends only when the target is reached, so the list must be
    // enabled and take the keys.
    while (list->currentIndex() != target) {
      QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
  }
  static std::string SpectrumText(SpectrumWindow* window) {
    return In<QLineEdit>(window, "SpectrumText")->text().toStdString();
  }

  // The engine's analysis of the stored results for the window's text.
  ResponseSpectrumResult Expected(SpectrumWindow* window, const ResponseOptions& options = {}) const {
    // Built anew from the form's data at each call, so the moment of the call matters: a value
    // taken before Calculate describes the old results, one taken afterwards the new ones.
    const ModalModel model = MakeModalModel(form_->data(), form_->data().storyCount);
    return AnalyseResponseSpectrum(model, ComputeParticipation(model), ParseSpectrum(SpectrumText(window)), options);
  }

  // The plots and tables show `expected`.
  static void ExpectShows(SpectrumWindow* window, const ResponseSpectrumResult& expected) {
    // Stands before the dereference below. A failing ASSERT returns from this helper only, not
    // from the test that called it.
    ASSERT_TRUE(window->result().has_value()) << window->failure();
    const ResponseSpectrumResult& shown = *window->result();
    // Compared without a tolerance: the window and the test run the same engine on the same data
    // and text, so the numbers must agree to the last bit.
    EXPECT_EQ(shown.baseShear, expected.baseShear);
    EXPECT_EQ(shown.modesUsed, expected.modesUsed);

    // The window splits the modes into two series, within the curve and beyond it. Joined and
    // sorted by falling period they are back in mode order, the first mode having the longest
    // period, so point k belongs to expected.modes[k].
    QList<QPointF> within = Series(window, "SpectrumChart", "ModePeriods")->points();
    const QList<QPointF> beyond = Series(window, "SpectrumChart", "BeyondCurve")->points();
    within.append(beyond);
    std::sort(within.begin(), within.end(), [](QPointF a, QPointF b) { return a.x() > b.x(); });
    ASSERT_EQ(within.size(), expected.modesUsed);
    std::size_t beyondCount = 0;
    for (std::size_t k = 0; k < expected.modes.size(); ++k) {
      const ModeResponse& m = expected.modes[k];
      // Equality of QPointF allows a tiny relative difference in each coordinate, so this is a
      // little looser than comparing the doubles themselves.
      EXPECT_EQ(within[static_cast<int>(k)], QPointF(m.period, m.sa)) << "mode " << m.mode;
      beyondCount += m.beyondCurve ? 1 : 0;
    }
    EXPECT_EQ(static_cast<std::size_t>(beyond.size()), beyondCount);

    const auto* modes = In<CopyableTable>(window, "ModeTable");
    ASSERT_EQ(modes->rowCount(), expected.modesUsed);
    for (int k = 0; k < expected.modesUsed; ++k) {
      const ModeResponse& m = expected.modes[static_cast<std::size_t>(k)];
      // The cell holds rounded text, so half a unit of the third decimal is allowed, plus a
      // relative part for large values: a shear of 2000 may differ by 5e-4 + 2e-6.
      EXPECT_NEAR(std::stod(Cell(modes, k, 3)), m.baseShear, 5e-4 + 1e-9 * m.baseShear);
      // The note column is empty for a mode within the curve, so a note on the wrong mode fails as
      // well as a missing one.
      EXPECT_EQ(Cell(modes, k, 4), m.beyondCurve ? "超出曲线终点" : "");
    }

    const auto* stories = In<CopyableTable>(window, "StoryTable");
    const auto n = static_cast<int>(expected.stories.size());
    ASSERT_EQ(stories->rowCount(), n);
    const QList<QPointF> shear = Series(window, "ShearProfile", "ShearProfileSeries")->points();
    const QList<QPointF> displacement = Series(window, "DisplacementProfile", "DisplacementProfileSeries")->points();
    const QList<QPointF> drift = Series(window, "DriftProfile", "DriftProfileSeries")->points();
    ASSERT_EQ(shear.size(), n);
    ASSERT_EQ(displacement.size(), n);
    ASSERT_EQ(drift.size(), n);
    // Table rows and profile points both follow the order of expected.stories, and the story
    // number is the vertical coordinate of every profile.
    for (int i = 0; i < n; ++i) {
      const StoryResponse& s = expected.stories[static_cast<std::size_t>(i)];
      EXPECT_EQ(shear[i], QPointF(s.shear, s.story));
      EXPECT_EQ(displacement[i], QPointF(s.displacement, s.story));
      // Holds only while some story has no height. Once all of them have one, the profile plots
      // drift ratios, so this helper does not suit a window with complete heights.
      EXPECT_EQ(drift[i], QPointF(s.drift, s.story));
      EXPECT_NEAR(std::stod(Cell(stories, i, 3)), s.shear, 5e-4 + 1e-9 * s.shear);
      // Displacements are small numbers in metres, so the allowance is half a unit of the sixth
      // decimal, far tighter than for the shears.
      EXPECT_NEAR(std::stod(Cell(stories, i, 1)), s.displacement, 5e-7);
    }
  }
};

// No control is touched before the first checks: opening the window is enough to compose a text,
// run the analysis and fill the plots.
TEST_F(SpectrumWindowTest, OpensWithTheGbSpectrumOfItsControlsAndShowsTheEnginesAnalysis) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "反应谱分析");
  EXPECT_EQ(SpectrumText(window), "gb50011:intensity=8,site=II,group=1,level=frequent,damping=0.05");
  // Damping is shown in percent, as in every window.
  for (const char* field : {"GbDamping", "Ec8Damping"}) {
    EXPECT_EQ(In<QAbstractSpinBox>(window, field)->text().toStdString(), "5.00 %") << field;
  }
  const ResponseSpectrumResult expected = Expected(window);
  // Default options set no limit on the modes, so the 12-story model of the form uses all 12.
  ASSERT_EQ(expected.modesUsed, 12);
  ExpectShows(window, expected);
  EXPECT_FALSE(BannerShown(window, "StaleBanner"));
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));

  // The curve is the spectrum itself, through its corners, past the longest
  // period and the curve's end at 6 s.
  const Spectrum spectrum = ParseSpectrum(SpectrumText(window));
  const QList<QPointF> curve = Series(window, "SpectrumChart", "SpectrumCurve")->points();
  ASSERT_GT(curve.size(), 100);
  // Each plotted point must be a value of the spectrum at its own period, with no smoothing or
  // rounding in between, hence the exact comparison.
  for (const QPointF& p : curve) EXPECT_EQ(p.y(), spectrum.Sa(p.x())) << p.x();
  // The chart joins its points with straight lines, so a corner period that is not itself a point
  // would be cut off. Each branch period must therefore occur exactly among the sampled ones.
  for (double corner : spectrum.BranchPeriods()) {
    EXPECT_TRUE(std::any_of(curve.begin(), curve.end(), [corner](QPointF p) { return p.x() == corner; })) << corner;
  }
  EXPECT_EQ(curve.front().x(), 0.0);
  EXPECT_GE(curve.back().x(), 6.0);

  // GB 50011 5.2.5: the minimum shear line λ·ΣG and the verdict.
  ASSERT_TRUE(expected.minimumShear.has_value());
  // One point per story: the required shear is the factor lambda times the weight the story
  // carries, so the line changes from story to story instead of being a single limit.
  const QList<QPointF> minimum = Series(window, "ShearProfile", "MinimumShear")->points();
  ASSERT_EQ(minimum.size(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(minimum[i].x(),
              expected.minimumShear->lambda * expected.stories[static_cast<std::size_t>(i)].weightAbove);
  }
  EXPECT_NE(BannerText(window, "Summary").find("GB 50011 5.2.5 最小剪重比"), std::string::npos);
  EXPECT_TRUE(dialogs_->errors.empty());
}

// One choice of code and settings with the outcome it must give. `choices` are made in the
// drop-down lists before `typed` goes into the edits, `text` is the exact spectrum text, and the
// two factors are those the result must report.
struct CodeCase {
  const char* what;
  const char* code;
  std::vector<std::pair<const char*, const char*>> choices;  // list, entry word
  std::vector<std::pair<const char*, const char*>> typed;    // edit, text
  const char* text;
  double forceFactor;
  double displacementFactor;
  bool minimumShear;
  const char* factors = "";  // the summary's line of factors; none when empty
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.what; }

class SpectrumCodes : public SpectrumWindowTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(SpectrumCodes, TheControlsComposeTheBatchToolsTextAndTheWindowAnalysesIt) {
  const CodeCase& c = GetParam();
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  // The code comes first, since it decides which of the fields set below go into the text.
  Choose(window, "CodeBox", c.code);
  for (const auto& [list, word] : c.choices) Choose(window, list, word);
  for (const auto& [edit, text] : c.typed) Type(window, edit, text);
  // Compared with a literal, because Expected below would accept whatever the controls composed.
  EXPECT_EQ(SpectrumText(window), c.text);
  const ResponseSpectrumResult expected = Expected(window);
  ExpectShows(window, expected);
  EXPECT_DOUBLE_EQ(window->result()->forceFactor, c.forceFactor);
  EXPECT_DOUBLE_EQ(window->result()->displacementFactor, c.displacementFactor);
  EXPECT_EQ(window->result()->minimumShear.has_value(), c.minimumShear);
  // The series exists for every code, so its visibility is checked, not its presence: it shows
  // exactly when the result carries a minimum shear check.
  EXPECT_EQ(Series(window, "ShearProfile", "MinimumShear")->isVisible(), c.minimumShear);
  const std::string summary = BannerText(window, "Summary");
  // The leading line break in the search demands that the factors open a line of their own. A case
  // without factors must not mention multiplication at all.
  if (*c.factors != '\0') {
    EXPECT_NE(summary.find(std::string("\n") + c.factors), std::string::npos) << summary;
    // No factor of 1 is stated.
    EXPECT_EQ(summary.find("乘以 1，"), std::string::npos) << summary;
    // Forces are mentioned only when their factor differs from 1. In ec8_design the force factor
    // is 1 and the displacement factor 3, so the line speaks of displacements and drifts alone.
    EXPECT_EQ(summary.find("力乘以") != std::string::npos, c.forceFactor != 1.0) << summary;
  } else {
    EXPECT_EQ(summary.find("乘以"), std::string::npos) << summary;
  }
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));
  // EN 1998-1's damping belongs to the elastic spectrum only.
  EXPECT_EQ(In<QWidget>(window, "Ec8Damping")->isEnabled(), std::string(c.text).find("q=") == std::string::npos);
}

// Damping is typed in percent and written as a fraction: 2 becomes 0.02, 2.5 becomes 0.025. In
// asce7_reduced the forces take Ie/R = 1.25/8 = 0.15625 and the displacements Cd/Ie = 5.5/1.25 =
// 4.4; their product, 0.6875, is Cd/R. A q in the EN 1998-1 text takes the place of the damping.
// Of the two GB 50011 cases only the one at the frequent level carries a minimum shear check.
INSTANTIATE_TEST_SUITE_P(
    Window, SpectrumCodes,
    ::testing::Values(CodeCase{"gb_rare",
                               "gb50011",
                               {{"GbIntensity", "9"}, {"GbSite", "IV"}, {"GbGroup", "3"}, {"GbLevel", "rare"}},
                               {{"GbDamping", "2"}},
                               "gb50011:intensity=9,site=IV,group=3,level=rare,damping=0.02",
                               1.0,
                               1.0,
                               false},
                      CodeCase{"gb_7_5",
                               "gb50011",
                               {{"GbIntensity", "7.5"}, {"GbSite", "I0"}},
                               {},
                               "gb50011:intensity=7.5,site=I0,group=1,level=frequent,damping=0.05",
                               1.0,
                               1.0,
                               true},
                      CodeCase{"asce7_elastic", "asce7", {}, {}, "asce7:sds=1.0,sd1=0.6,tl=8", 1.0, 1.0, false},
                      CodeCase{"asce7_reduced",
                               "asce7",
                               {},
                               {{"AsceSds", "0.8"}, {"AsceR", "8"}, {"AsceIe", "1.25"}, {"AsceCd", "5.5"}},
                               "asce7:sds=0.8,sd1=0.6,tl=8,r=8,ie=1.25,cd=5.5",
                               1.25 / 8.0,
                               5.5 / 1.25,
                               false,
                               "力乘以 Ie/R = 0.15625；位移和层间位移乘以 Cd/Ie = 4.4（相对弹性反应为 Cd/R = 0.6875）"},
                      CodeCase{
                          "ec8_elastic", "ec8", {}, {}, "ec8:ag=0.25,ground=B,type=1,damping=0.05", 1.0, 1.0, false},
                      CodeCase{"ec8_damped",
                               "ec8",
                               {},
                               {{"Ec8Damping", "2.5"}},
                               "ec8:ag=0.25,ground=B,type=1,damping=0.025",
                               1.0,
                               1.0,
                               false},
                      CodeCase{"ec8_design",
                               "ec8",
                               {{"Ec8Ground", "C"}, {"Ec8Type", "2"}},
                               {{"Ec8Q", "3"}},
                               "ec8:ag=0.25,ground=C,type=2,q=3",
                               1.0,
                               3.0,
                               false,
                               "位移和层间位移乘以 q = 3"}),
    [](const ::testing::TestParamInfo<CodeCase>& param) { return std::string(param.param.what); });

TEST_F(SpectrumWindowTest, CombinationModeCountAndGravityGoIntoTheAnalysis) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Choose(window, "CombinationBox", "srss");
  auto* modes = In<QSpinBox>(window, "ModesSpin");
  // The spin box shows a word for all modes at its lowest value, 0, so the three presses of Up
  // below lead to a count of 3. Its maximum follows the number of stories.
  EXPECT_EQ(modes->text().toStdString(), "全部");
  EXPECT_EQ(modes->maximum(), 12);
  modes->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(modes, Qt::Key_Up);
  // g is the user's only without a unit system.
  Units().Apply(UnitSystem::None);
  Type(window, "GravityEdit", "9.81");
  // Combination, mode count and g are not part of the spectrum text, so the expected analysis has
  // to be given the same three settings separately.
  ResponseOptions options;
  options.combination = Combination::Srss;
  options.modes = 3;
  options.g = 9.81;
  const ResponseSpectrumResult expected = Expected(window, options);
  EXPECT_EQ(expected.modesUsed, 3);
  EXPECT_EQ(window->result()->combination, Combination::Srss);
  ExpectShows(window, expected);
}

TEST_F(SpectrumWindowTest, AChosenModeCountOutlivesResultsWithFewerModes) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  auto* modes = In<QSpinBox>(window, "ModesSpin");
  struct Case {
    // 0 presses leave the box on its word for all modes. The pairs after it give the box's text
    // and the modes used, first for a 2-story result, then for a 12-story one.
    int steps;  // presses of the up arrow from 全部
    const char* shownFor2;
    int usedFor2;
    const char* shownFor12;
    int usedFor12;
  };
  // With 9 chosen, a 2-story result can use only 2 and the box shows 2, yet back at 12 stories it
  // shows and uses 9 again. With all modes chosen the word stays, and the count used follows the
  // stories: 2, then 12.
  for (const Case& c : {Case{9, "2", 2, "9", 9}, Case{0, "全部", 2, "全部", 12}}) {
    SCOPED_TRACE(c.steps);
    // The first case leaves the box at 9, so each case first walks it down to 0 and counts its
    // presses from there.
    modes->setFocus();
    while (modes->value() > 0) QTest::keyClick(modes, Qt::Key_Down);
    for (int i = 0; i < c.steps; ++i) QTest::keyClick(modes, Qt::Key_Up);
    Spinner()->setValue(2);
    Find<QPushButton>("Button2")->click();
    ASSERT_TRUE(window->result().has_value()) << window->failure();
    EXPECT_EQ(modes->text().toStdString(), c.shownFor2);
    EXPECT_EQ(window->result()->modesUsed, c.usedFor2);
    Spinner()->setValue(12);
    Find<QPushButton>("Button2")->click();
    ASSERT_TRUE(window->result().has_value()) << window->failure();
    EXPECT_EQ(modes->text().toStdString(), c.shownFor12);
    EXPECT_EQ(window->result()->modesUsed, c.usedFor12);
    ResponseOptions options;
    // For the case of all modes this is 12, the full number for 12 stories, so an explicit count
    // gives the same analysis as no limit.
    options.modes = c.usedFor12;
    ExpectShows(window, Expected(window, options));
  }
}

// A field made invalid by typing. `code` selects the form the field is on, `edit` names the field,
// and `names` must occur in the message shown.
struct Refusal {
  const char* what;
  const char* code;
  const char* edit;
  const char* text;
  const char* names;  // a part of the message that names the fault
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class SpectrumRefusals : public SpectrumWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SpectrumRefusals, AreShownInTheWindowWithEmptyResultsUntilTheFieldIsPutRight) {
  const Refusal& r = GetParam();
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Choose(window, "CodeBox", r.code);
  // The gravity field is read-only under a unit system, so typing into it needs None first. This
  // has to precede the next line, which keeps the field's text for the repair at the end.
  if (std::string(r.edit) == "GravityEdit") Units().Apply(UnitSystem::None);
  const std::string good = In<QLineEdit>(window, r.edit)->text().toStdString();
  Type(window, r.edit, r.text);

  EXPECT_TRUE(BannerShown(window, "FailureBanner"));
  const std::string shown = BannerText(window, "FailureBanner");
  // rfind with position 0 tests only the start of the string, so the banner must begin with the
  // prefix, not merely contain it.
  EXPECT_EQ(shown.rfind("无法计算：", 0), 0u) << shown;
  EXPECT_NE(shown.find(r.names), std::string::npos) << shown;
  // failure() holds the engine's own message; the banner shows its translation behind the prefix.
  EXPECT_EQ(shown, "无法计算：" + TranslateEngineMessage(window->failure()).toStdString());
  EXPECT_FALSE(window->result().has_value());
  // Nothing of the previous analysis may stay beside the refusal, or a reader would take old
  // numbers for those of the faulty input.
  EXPECT_EQ(In<CopyableTable>(window, "ModeTable")->rowCount(), 0);
  EXPECT_EQ(In<CopyableTable>(window, "StoryTable")->rowCount(), 0);
  EXPECT_TRUE(Series(window, "SpectrumChart", "SpectrumCurve")->points().isEmpty());
  EXPECT_TRUE(Series(window, "ShearProfile", "ShearProfileSeries")->points().isEmpty());
  EXPECT_TRUE(dialogs_->errors.empty());

  // Typing the old text back is enough: the window analyses again by itself, without Calculate.
  Type(window, r.edit, good.c_str());
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));
  ExpectShows(window, Expected(window));
}

// In comma_in_a_value the comma is the character that separates the settings of the spectrum text,
// so 0,25 cannot stand for 0.25. In missing_sds the text is empty, and the field is only cleared.
INSTANTIATE_TEST_SUITE_P(Window, SpectrumRefusals,
                         ::testing::Values(Refusal{"negative_tl", "asce7", "AsceTl", "-8", "tl"},
                                           Refusal{"comma_in_a_value", "ec8", "Ec8Ag", "0,25", "ag"},
                                           Refusal{"missing_sds", "asce7", "AsceSds", "", "sds"},
                                           Refusal{"zero_g", "gb50011", "GravityEdit", "0", "g"},
                                           Refusal{"g_not_a_number", "gb50011", "GravityEdit", "9.8x", "g"}),
                         [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.what); });

TEST_F(SpectrumWindowTest, TheFormKeepsItsPlaceWhenARefusalOrTheStaleNoticeComesAndGoes) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Choose(window, "CodeBox", "asce7");
  QList<QWidget*> fields;
  for (QWidget* field : In<QWidget>(window, "SpectrumForm")->findChildren<QWidget*>()) {
    // Visible widgets that take focus are the ones a user works with. Others, such as plain
    // labels, are left out of the comparison.
    if (field->isVisible() && field->focusPolicy() != Qt::NoFocus) fields << field;
  }
  fields << In<QWidget>(window, "ModeTable") << In<QWidget>(window, "CopyModes") << In<QWidget>(window, "SpectrumChart")
         << In<QWidget>(window, "Profiles");
  // Guards the comparisons below: with an empty list any two sets of places would be equal.
  ASSERT_GT(fields.size(), 8);
  const std::vector<QRect> before = Places(window, fields);

  // Another code and back, the results gone in between: the parts beside
  // the form stay where they were.
  Choose(window, "CodeBox", "table");
  // The table code has no file chosen yet, so it is refused, which makes the results vanish and
  // the failure banner appear.
  ASSERT_TRUE(BannerShown(window, "FailureBanner"));
  Choose(window, "CodeBox", "asce7");
  ASSERT_FALSE(BannerShown(window, "FailureBanner"));
  EXPECT_EQ(Places(window, fields), before);

  Type(window, "AsceSd1", "0.6x");
  ASSERT_TRUE(BannerShown(window, "FailureBanner"));
  EXPECT_EQ(Places(window, fields), before);
  Type(window, "AsceSd1", "0.6");
  ASSERT_FALSE(BannerShown(window, "FailureBanner"));
  EXPECT_EQ(Places(window, fields), before);

  // An edit in the main window marks the results out of date, and the cleared field then adds a
  // refusal, so both notices are present when the places are compared.
  StoryTable()->SetCell(1, 5, "900");
  ASSERT_TRUE(BannerShown(window, "StaleBanner"));
  Type(window, "AsceSd1", "");
  ASSERT_TRUE(BannerShown(window, "FailureBanner"));
  EXPECT_EQ(Places(window, fields), before);
  // Calculate removes the stale notice while the cleared field is still empty, so one notice goes
  // without the other being put right.
  Find<QPushButton>("Button2")->click();
  ASSERT_FALSE(BannerShown(window, "StaleBanner"));
  EXPECT_EQ(Places(window, fields), before);
}

TEST_F(SpectrumWindowTest, ARefusalIsShownInTheInterfacesLanguage) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Choose(window, "CodeBox", "asce7");
  Type(window, "AsceSds", "-1");
  ASSERT_FALSE(window->failure().empty());
  EXPECT_EQ(BannerText(window, "FailureBanner"),
            "无法计算：" + TranslateEngineMessage(window->failure()).toStdString());
  // The banner must change its language in place: nothing is typed between the switch and the
  // check, so the message has to be translated anew from failure().
  ApplyLanguage(Language::English);
  EXPECT_EQ(BannerText(window, "FailureBanner"),
            "Cannot compute: " + TranslateEngineMessage(window->failure()).toStdString());
  // The language is not a property of this window, and the other tests expect Chinese texts, so it
  // is set back.
  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(BannerText(window, "FailureBanner").rfind("无法计算：", 0), 0u);
}

TEST_F(SpectrumWindowTest, ATableFileIsChosenWithTheBrowseButtonAndItsBadLineIsNamed) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Choose(window, "CodeBox", "table");
  const std::string good = WriteFile("good.txt", "# T Sa\n0 0.1\n0.5 0.3\n2.0 0.2\n4 0.05\n");
  // Answers are queued before the click because the dialog is answered from this list while the
  // click is being handled.
  dialogs_->answers.push_back(good);
  In<QPushButton>(window, "TableBrowse")->click();
  ASSERT_EQ(dialogs_->asked.size(), 1u);
  EXPECT_EQ(dialogs_->asked[0].name, "SpectrumTableDialog");
  EXPECT_EQ(SpectrumText(window), "table:" + good);
  ExpectShows(window, Expected(window));

  const std::string bad = WriteFile("bad.txt", "0 0.1\n0.5 x\n");
  dialogs_->answers.push_back(bad);
  In<QPushButton>(window, "TableBrowse")->click();
  // The dialog offers the file chosen last.
  EXPECT_EQ(dialogs_->asked[1].fileName, good);
  EXPECT_TRUE(BannerShown(window, "FailureBanner"));
  // The second line of the file holds the bad value, so the message must contain its number.
  EXPECT_NE(window->failure().find('2'), std::string::npos) << window->failure();
  std::string engine;
  // The window must pass the engine's message on unchanged. Should ParseSpectrum not throw,
  // `engine` stays empty and the comparison below fails.
  try {
    ParseSpectrum("table:" + bad);
  } catch (const Error& error) {
    engine = error.message();
  }
  EXPECT_EQ(window->failure(), engine);

  // A cancelled dialog changes nothing.
  In<QPushButton>(window, "TableBrowse")->click();
  // The queue of answers is empty by now, so the click counts as a cancelled dialog and the path
  // chosen before remains.
  EXPECT_EQ(SpectrumText(window), "table:" + bad);
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(SpectrumWindowTest, ATypedTablePathIsReadWhenItIsTypedOutAndAFolderIsRefusedInTheWindow) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Choose(window, "CodeBox", "table");
  const std::string good = WriteFile("typed.txt", "0 0.1\n0.5 0.3\n4 0.05\n");
  // The trailing slash makes the path name a folder clearly; the message expected below repeats it
  // exactly as typed.
  const std::string folder = std::filesystem::temp_directory_path().string() + "/";

  // Every prefix of the path is left alone while it is typed.
  Type(window, "TableFile", folder.c_str());
  EXPECT_EQ(SpectrumText(window), "table:");
  // Return confirms the path. Until then the text holds no file name, so the window does not try
  // to read half-typed paths.
  QTest::keyClick(In<QLineEdit>(window, "TableFile"), Qt::Key_Return);
  EXPECT_EQ(SpectrumText(window), "table:" + folder);
  EXPECT_EQ(window->failure(), "Cannot read the spectrum table \"" + folder + "\": it is a folder");
  EXPECT_TRUE(BannerShown(window, "FailureBanner"));

  // Leaving the field with Tab reads it too.
  window->activateWindow();
  // Focus moves between fields only in an active window. Without this wait Tab might not leave the
  // field, and the path would never be taken over.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Type(window, "TableFile", good.c_str());
  // The new path is typed but not confirmed, so the text still names the folder.
  EXPECT_EQ(SpectrumText(window), "table:" + folder);
  QTest::keyClick(In<QLineEdit>(window, "TableFile"), Qt::Key_Tab);
  EXPECT_FALSE(In<QLineEdit>(window, "TableFile")->hasFocus());
  EXPECT_EQ(SpectrumText(window), "table:" + good);
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));
  ExpectShows(window, Expected(window));
  EXPECT_TRUE(dialogs_->errors.empty()) << dialogs_->errors.front();
}

TEST_F(SpectrumWindowTest, ModesBeyondSixSecondsAndStoriesShortOfTheMinimumShearAreMarked) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  // 25 times the masses: five times the periods, the first beyond 6 s.
  ScaleMassesAndCalculate(25.0);
  const ResponseSpectrumResult expected = Expected(window);
  ASSERT_FALSE(expected.modesBeyondCurve.empty());
  ExpectShows(window, expected);
  EXPECT_EQ(Series(window, "SpectrumChart", "BeyondCurve")->name().toStdString(), "超出 6 s");
  const std::string summary = BannerText(window, "Summary");
  EXPECT_NE(summary.find("振型 1 的周期超出 6 s：取 6 s 处的值"), std::string::npos) << summary;

  ASSERT_TRUE(expected.minimumShear.has_value());
  const std::vector<int>& shortStories = expected.minimumShear->storiesShort;
  // With an empty list the loop below would only show that no story is marked, so at least one
  // short story is required.
  ASSERT_FALSE(shortStories.empty());
  EXPECT_NE(summary.find("层不满足"), std::string::npos) << summary;
  const auto* stories = In<CopyableTable>(window, "StoryTable");
  for (int i = 1; i <= 12; ++i) {
    // Stories count from 1 and rows from 0. The shear cell must be red for exactly the stories
    // listed, so a mark too many fails like one missing.
    const bool marked = stories->item(i - 1, 3)->foreground().color() == QColor(0xb0, 0x00, 0x00);
    EXPECT_EQ(marked, std::find(shortStories.begin(), shortStories.end(), i) != shortStories.end()) << i;
  }
}

TEST_F(SpectrumWindowTest, FollowsEditsAndCalculateAndRefusesResultsOfAnotherStoryCount) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  // Taken before the edit, so it can be compared with what the window still shows while the
  // results are out of date.
  const ResponseSpectrumResult before = Expected(window);
  StoryTable()->SetCell(1, 5, "900");
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));
  ExpectShows(window, before);
  // A control changed meanwhile still analyses the stored results.
  Choose(window, "CombinationBox", "srss");
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));

  Find<QPushButton>("Button2")->click();
  EXPECT_FALSE(BannerShown(window, "StaleBanner"));
  ResponseOptions srss;
  srss.combination = Combination::Srss;
  const ResponseSpectrumResult after = Expected(window, srss);
  EXPECT_NE(after.baseShear, before.baseShear);
  ExpectShows(window, after);

  Spinner()->setValue(11);
  // Changing the story count alone asks for no analysis; choosing another combination does, and
  // that one is refused because the stored results have 12 stories. Going back to CQC also lets
  // the final comparison use the default options.
  Choose(window, "CombinationBox", "cqc");
  EXPECT_TRUE(BannerShown(window, "StaleBanner"));
  EXPECT_EQ(BannerText(window, "FailureBanner"), "无法计算：结果是 12 层的，但楼层数为 11；请先计算");
  Find<QPushButton>("Button2")->click();
  EXPECT_FALSE(BannerShown(window, "FailureBanner"));
  EXPECT_EQ(In<QSpinBox>(window, "ModesSpin")->maximum(), 11);
  ExpectShows(window, Expected(window));
}

TEST_F(SpectrumWindowTest, NumbersNotesAndHeadingsAreShownWholeAtEverySize) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  // Large shears, and modes beyond the curve with their note.
  ScaleMassesAndCalculate(2500.0);
  ASSERT_TRUE(window->result().has_value()) << window->failure();
  ASSERT_FALSE(window->result()->modesBeyondCurve.empty());
  for (const QSize size : {QSize(1600, 1200), QSize(700, 450)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    ExpectWholeTexts(In<CopyableTable>(window, "ModeTable"));
    ExpectWholeTexts(In<CopyableTable>(window, "StoryTable"));
  }
}

// Drift ratios of five digits after "1/" at the size of a 1024 x 768
// screen and below: the story table scrolls, and a cell that the edge of
// its part shown cuts says so with an ellipsis, at either end of the scroll.
TEST_F(SpectrumWindowTest, ACellCutByTheTablesEdgeShowsAnEllipsisNotAShorterNumber) {
  const int n = form_->data().storyCount;
  StoryProperties properties = StoryProperties::None(n);
  for (int i = 0; i < n; ++i) properties.height[static_cast<std::size_t>(i)] = 40.0;
  SpectrumWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  ASSERT_TRUE(window.result().has_value()) << window.failure();
  auto* stories = In<CopyableTable>(&window, "StoryTable");
  ASSERT_EQ(Cell(stories, 0, 2).size(), 7U) << Cell(stories, 0, 2);
  int cut = 0;
  for (const QSize size : {QSize(1016, 700), QSize(700, 450)}) {
    SCOPED_TRACE(size.width());
    window.resize(size);
    Settle();
    cut += ExpectNoTextCutUnmarked(stories, 0);
    cut += ExpectNoTextCutUnmarked(stories, stories->horizontalScrollBar()->maximum());
  }
  EXPECT_GT(cut, 0);
}

TEST_F(SpectrumWindowTest, OpensOnItsScreenAndScrollsRatherThanSqueezingItsPlots) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  ExpectOnScreen(window);

  // A 1024 x 768 screen: every part is shown without scrolling.
  window->resize(1016, 700);
  // Geometry is read only once the layout has followed the new size; the same holds after the
  // second resize.
  Settle();
  for (const char* part : {"StoryTable", "CopyStories", "CopyModes", "UnitNote", "ModeTable", "SpectrumForm",
                           "ShearProfile", "DisplacementProfile", "DriftProfile", "SpectrumChart"}) {
    EXPECT_TRUE(WhollyShown(In<QWidget>(window, part), In<QAbstractScrollArea>(window, "SpectrumBody"))) << part;
  }

  // Smaller still: the plots keep their room and lie side by side.
  window->resize(700, 450);
  Settle();
  const QList<QWidget*> profiles = {In<QWidget>(window, "ShearProfile"), In<QWidget>(window, "DisplacementProfile"),
                                    In<QWidget>(window, "DriftProfile"), In<QWidget>(window, "StoryTable")};
  const std::vector<QRect> places = Places(window, profiles);
  for (std::size_t i = 0; i < places.size(); ++i) {
    // The window is smaller than its contents need, so the parts must keep at least their minimum
    // width and the body scrolls instead. The inner loop starts at i + 1 and so compares each pair
    // of the four parts once.
    EXPECT_GE(places[i].width(), profiles[static_cast<int>(i)]->minimumSizeHint().width()) << i;
    EXPECT_GE(places[i].height(), 150) << i;
    for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_FALSE(places[i].intersects(places[j])) << i << j;
  }
  EXPECT_GE(In<QWidget>(window, "SpectrumChart")->height(), 200);
}

TEST_F(SpectrumWindowTest, TheUnitSystemNamesEveryUnitAndFixesG) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  auto* gravity = In<QLineEdit>(window, "GravityEdit");
  // Headings and axis titles are looked up at each call, so after a change of units the lambdas
  // read the current texts.
  const auto heading = [window](const char* table, int column) {
    return In<CopyableTable>(window, table)->horizontalHeaderItem(column)->text().toStdString();
  };
  const auto axis = [window](const char* profile) {
    return In<QChartView>(window, profile)->chart()->axes(Qt::Horizontal).front()->titleText().toStdString();
  };
  struct Case {
    UnitSystem system;
    const char* force;
    const char* length;
    bool gIsTheUsers;
  };
  // Without a unit system the user's g (typed here) holds; a system puts
  // back its own, and the user's comes back with "none".
  Units().Apply(UnitSystem::None);
  Type(window, "GravityEdit", "386.1");
  // The order matters: 386.1 is typed under None, two unit systems replace it with 9.80665, and
  // the last case returns to None, where the typed value must come back.
  for (const Case& c : {Case{UnitSystem::KiloNewton, "kN", "m", false}, Case{UnitSystem::Newton, "N", "m", false},
                        Case{UnitSystem::None, "F", "L", true}}) {
    SCOPED_TRACE(c.force);
    Units().Apply(c.system);
    ASSERT_TRUE(window->result().has_value()) << window->failure();
    const double g = c.gIsTheUsers ? 386.1 : 9.80665;
    EXPECT_EQ(window->result()->g, g);
    EXPECT_EQ(gravity->isReadOnly(), !c.gIsTheUsers);
    EXPECT_EQ(std::stod(gravity->text().toStdString()), g);
    ResponseOptions options;
    options.g = g;
    ExpectShows(window, Expected(window, options));

    const std::string force = std::string(" (") + c.force + ")";
    const std::string length = std::string(" (") + c.length + ")";
    EXPECT_EQ(heading("ModeTable", 3), "基底剪力" + force);
    EXPECT_EQ(heading("StoryTable", 1), "位移" + length);
    EXPECT_EQ(heading("StoryTable", 2), "层间位移" + length);
    EXPECT_EQ(heading("StoryTable", 3), "剪力" + force);
    EXPECT_EQ(axis("ShearProfile"), "剪力" + force);
    EXPECT_EQ(axis("DisplacementProfile"), "位移" + length);
    EXPECT_EQ(axis("DriftProfile"), "层间位移" + length);
    const std::string summary = BannerText(window, "Summary");
    // The first row of the story table is the lowest story, whose shear is the base shear, so the
    // summary must open with that very text and the same force unit.
    EXPECT_EQ(
        summary.rfind("基底剪力 V = " + Cell(In<CopyableTable>(window, "StoryTable"), 0, 3) + " " + c.force + "（", 0),
        0u)
        << summary;
    EXPECT_NE(summary.find(std::string(c.length) + "/s²）"), std::string::npos) << summary;
  }
}

TEST_F(SpectrumWindowTest, PlotsKeepTheirTitlesAndLabelsWholeWithRoundTicks) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  window->resize(1016, 700);
  for (const int stories : {2, 12, 40}) {
    SCOPED_TRACE(stories);
    CalculateUniform(stories);
    ASSERT_TRUE(window->result().has_value()) << window->failure();
    for (const char* plot : {"SpectrumChart", "ShearProfile", "DisplacementProfile", "DriftProfile"}) {
      auto* view = In<QChartView>(window, plot);
      ExpectWholeChartTexts(view);
      // Value axes run between round ticks, from 0, over all the data.
      for (QAbstractAxis* axis : view->chart()->axes()) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        // Only value axes with a fixed number of ticks are held to the rules below; others are
        // passed over.
        if (values == nullptr || values->tickType() != QValueAxis::TicksFixed) continue;
        EXPECT_EQ(values->min(), 0.0) << plot;
        // The number of steps is one less than the number of ticks: an axis from 0 to 10 with 5
        // ticks has steps of 10/4 = 2.5.
        const double step = (values->max() - values->min()) / (values->tickCount() - 1);
        // Divides the step by its power of ten: for 250 the logarithm is about 2.398, the floor 2
        // and the mantissa 2.5. The added 1e-9 keeps a step of 1000 from landing just below 3
        // through rounding, which would give 10 instead of 1.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::any_of(std::begin({1.0, 2.0, 2.5, 5.0}), std::end({1.0, 2.0, 2.5, 5.0}),
                                [mantissa](double m) { return std::fabs(mantissa - m) < 1e-9; }))
            << plot << " step " << step;
        for (QAbstractSeries* series : view->chart()->series()) {
          const auto* xy = qobject_cast<QXYSeries*>(series);
          if (xy == nullptr) continue;
          for (const QPointF& p : xy->points()) {
            // A horizontal axis is checked against the x of each point, a vertical one against y.
            // The relative allowance of 1e-12 covers rounding when a point lies on the axis end.
            const double v = axis->orientation() == Qt::Horizontal ? p.x() : p.y();
            EXPECT_LE(v, values->max() * (1 + 1e-12)) << plot;
          }
        }
      }
    }
  }
}

TEST_F(SpectrumWindowTest, TablesCopyAsTabSeparatedText) {
  SpectrumWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  const auto* stories = In<CopyableTable>(window, "StoryTable");
  In<QPushButton>(window, "CopyStories")->click();
  auto rows = ClipboardTable();
  // One heading row and 12 stories. The button copies the whole table, whatever is selected.
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"楼层", "位移 (m)", "层间位移 (m)", "剪力 (kN)", "剪重比"}));
  for (int i = 0; i < 12; ++i) {
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(rows[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(c)], Cell(stories, i, c));
    }
  }

  In<QPushButton>(window, "CopyModes")->click();
  rows = ClipboardTable();
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0][0], "振型");

  auto* modes = In<CopyableTable>(window, "ModeTable");
  // The range covers rows 0 to 2 and columns 1 to 2. The copy key takes just that block, without
  // headings, so 3 rows of 2 cells are expected.
  modes->setRangeSelected(QTableWidgetSelectionRange(0, 1, 2, 2), true);
  modes->setFocus();
  QTest::keyClick(modes, Qt::Key_C, Qt::ControlModifier);
  rows = ClipboardTable();
  ASSERT_EQ(rows.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[static_cast<std::size_t>(k)], (std::vector<std::string>{Cell(modes, k, 1), Cell(modes, k, 2)}));
  }
}

// With every story's height the drift profile and column show drift ratios,
// drift over height, the column as 1/x; without, the drifts as before.
TEST_F(SpectrumWindowTest, DriftsBecomeDriftRatiosWhenEveryStoryHasAHeight) {
  const int n = form_->data().storyCount;
  StoryProperties properties = StoryProperties::None(n);
  for (int i = 0; i < n; ++i) properties.height[static_cast<std::size_t>(i)] = i == 0 ? 4.2 : 3.0;
  // Built directly instead of from the menu, so that the test controls the heights. The window
  // sees later changes to `properties` without being handed them again, so the object is declared
  // first and outlives the window.
  SpectrumWindow window(form_->data(), properties, *dialogs_, false);
  window.show();
  ASSERT_TRUE(window.result().has_value()) << window.failure();
  const auto* stories = In<CopyableTable>(&window, "StoryTable");
  const auto heading = [stories] { return stories->horizontalHeaderItem(2)->text().toStdString(); };
  EXPECT_EQ(heading(), "层间位移角");
  QList<QPointF> drift = Series(&window, "DriftProfile", "DriftProfileSeries")->points();
  ASSERT_EQ(drift.size(), n);
  for (const StoryResponse& s : window.result()->stories) {
    // Every height was set above, so the optional holds a value. Stories count from 1, the vector
    // from 0.
    const double height = *properties.height[static_cast<std::size_t>(s.story - 1)];
    EXPECT_DOUBLE_EQ(drift[s.story - 1].x(), s.drift / height);
    // The ratio is written as one over the rounded quotient: a height of 3.0 with a drift of 0.004
    // gives 750, shown as 1/750.
    EXPECT_EQ(Cell(stories, s.story - 1, 2), "1/" + std::to_string(std::llround(height / s.drift)));
  }

  // A story without a height brings the drifts back.
  properties.height[3].reset();
  // The window does not watch the heights; it has to be told. One story without a height, here the
  // fourth, turns the profile and column back to drifts for all stories.
  window.StoryPropertiesChanged();
  EXPECT_EQ(heading(), "层间位移 (m)");
  drift = Series(&window, "DriftProfile", "DriftProfileSeries")->points();
  for (const StoryResponse& s : window.result()->stories) EXPECT_EQ(drift[s.story - 1].x(), s.drift);
}

}  // namespace
}  // namespace kelvora::testing

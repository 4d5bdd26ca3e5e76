// The CSV of an incremental dynamic analysis, worked by hand: three records
// at three levels, collapsing one after another, so that each fractile is
// either a value held by the records around its position or infinite.
#include "files/ida_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelvora {
namespace {

constexpr double kCollapse = std::numeric_limits<double>::infinity();

IdaReportRecord Record(const std::string& name, double saT1, const std::vector<double>& demands) {
  IdaReportRecord record{name, saT1, {}};
  const std::vector<double> levels = {0.1, 0.2, 0.3};
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const bool collapsed = std::isinf(demands[k]);
    record.result.points.push_back({levels[k], levels[k] / saT1, demands[k], collapsed});
    if (collapsed && !record.result.collapseIm) record.result.collapseIm = levels[k];
  }
  return record;
}

TEST(IdaCsv, PointsThenFractilesWithCollapsesEmptyAndNamesQuoted) {
  IdaReport report;
  report.period = 0.8;
  report.levels = {0.1, 0.2, 0.3};
  report.records = {Record("a.AT2", 0.5, {0.004, 0.01, 0.02}),
                    Record("far \"field\", 2.AT2", 0.25, {0.004, 0.01, kCollapse}),
                    Record("c.AT2", 0.5, {0.004, kCollapse, kCollapse})};
  // Sorted demands per level, fractile p at position p·(n − 1) = 0.32, 1 and
  // 1.68: {0.004 ×3} gives 0.004 throughout; {0.01, 0.01, ∞} gives 0.01,
  // 0.01 and ∞ (the value above 1.68 is infinite); {0.02, ∞, ∞} gives ∞.
  EXPECT_EQ(IdaCsv(report),
            "record,sa_t1,im,scale,max_drift_ratio,collapsed\n"
            "a.AT2,0.5,0.1,0.2,0.004,false\n"
            "a.AT2,0.5,0.2,0.4,0.01,false\n"
            "a.AT2,0.5,0.3,0.6,0.02,false\n"
            "\"far \"\"field\"\", 2.AT2\",0.25,0.1,0.4,0.004,false\n"
            "\"far \"\"field\"\", 2.AT2\",0.25,0.2,0.8,0.01,false\n"
            "\"far \"\"field\"\", 2.AT2\",0.25,0.3,1.2,,true\n"
            "c.AT2,0.5,0.1,0.2,0.004,false\n"
            "c.AT2,0.5,0.2,0.4,,true\n"
            "c.AT2,0.5,0.3,0.6,,true\n"
            "\n"
            "im,collapsed,p16,p50,p84\n"
            "0.1,0,0.004,0.004,0.004\n"
            "0.2,1,0.01,0.01,\n"
            "0.3,2,,,\n");
}

}  // namespace
}  // namespace kelvora

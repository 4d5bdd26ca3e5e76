// kelvora-batch --participation [--format text|csv|json] [--units kN|N|none] STORY_FILE
#include <ostream>

#include "batch/command.h"
#include "batch/report.h"
#include "response/modal_model.h"
#include "response/participation.h"

namespace kelvora {

namespace {

class ParticipationCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--participation"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --participation [--format text|csv|json] [--units kN|N|none]\n"
           "                     STORY_FILE\n"
           "\n"
           "Calculates the story data file and writes to standard output, for each\n"
           "mode in period order, the period, the frequency, the participation factor,\n"
           "the effective modal mass with its share of the total mass and the\n"
           "cumulative share, and how many modes reach 90 % of the mass. --units names\n"
           "the units of the story data: kN (masses in t, stiffnesses in kN/m; the\n"
           "default), N (kg, N/m) or none (no unit names).\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.AddFlag("--participation");
    AddFormatOption(opts, format_);
    AddUnitsOption(opts, units_);
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    const CalculatedStory story = Story(storyFile_, err);
    const ParticipationTable table = ComputeParticipation(MakeModalModel(story.data, story.stories));
    std::string report;
    switch (format_) {
      case ReportFormat::Text:
        report = ParticipationText(table, units_);
        break;
      case ReportFormat::Csv:
        report = ParticipationCsv(table, units_);
        break;
      case ReportFormat::Json:
        report = JsonReport(ParticipationJson(table, units_));
        break;
    }
    WriteOutput(out, report);
    WriteSummary(err, story);
    return 0;
  }

 private:
  ReportFormat format_ = ReportFormat::Text;
  ReportUnits units_;
  std::string storyFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeParticipationCommand() { return std::make_unique<ParticipationCommand>(); }

}  // namespace kelvora

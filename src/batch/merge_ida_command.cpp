// kelvora-batch --merge-ida PART.json … [--format text|json] [--csv FILE.csv]
#include <ostream>

#include "batch/command.h"
#include "batch/ida_report.h"
#include "batch/report.h"
#include "files/file_io.h"

namespace kelvora {

namespace {

class MergeIdaCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--merge-ida"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --merge-ida PART.json ... [--format text|json] [--csv FILE.csv]\n"
           "\n"
           "Puts together the partial reports that --ida --shard K/N wrote for K = 1\n"
           "to N, in any order, and writes the report of the whole analysis, the\n"
           "same, byte for byte, as a single --ida run would. Refuses parts of\n"
           "different analyses, a shard given twice, and missing shards. --csv also\n"
           "writes the points and the fractiles as CSV, as --ida --csv does.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--merge-ida", files_, "the partial reports").Required().Expected(1, -1);
    opts.Add("--format", formatName_, "text or json").OneOf({"text", "json"});
    opts.Add("--csv", csvFile_, "also write the points and fractiles to this CSV file");
  }

  int Run(std::ostream& out, std::ostream& err) override {
    (void)err;
    const IdaReport report = MergeIdaParts(files_);
    if (!csvFile_.empty()) WriteWholeFile(csvFile_, IdaCsv(report));
    WriteOutput(out, IdaReportText(report, formatName_ == "json" ? ReportFormat::Json : ReportFormat::Text));
    return 0;
  }

 private:
  std::vector<std::string> files_;
  std::string formatName_ = "text";
  std::string csvFile_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeMergeIdaCommand() { return std::make_unique<MergeIdaCommand>(); }

}  // namespace kelvora

// kelvora-batch STORY_FILE [RESULTS_FILE]: the results file, exactly as the
// window's Open, Calculate and Save results commands would write it. Its
// paragraph of the usage text is the general part, which says what every
// STORY_FILE may be.
#include <ostream>

#include "batch/command.h"
#include "files/results_file.h"

namespace kelvora {

namespace {

class ResultsCommand : public BatchCommand {
 public:
  std::string Selector() const override { return ""; }

  std::string Help() const override {
    return "Usage: kelvora-batch STORY_FILE [RESULTS_FILE]\n"
           "\n"
           "Reads a story data file (.dat: the story count, then one mass per line,\n"
           "then one stiffness per line), computes the natural periods and the\n"
           "normalised mode shapes of the shear building, and writes the results file\n"
           "(.out) to RESULTS_FILE, or to standard output when it is not given.\n"
           "Numbers are read and written with the decimal separator of the locale.\n"
           "The results are written in the encoding of the story data file.\n"
           "A building file (.csv: story,mass,stiffness,height,yield_shear,\n"
           "post_yield_ratio) may be given in place of STORY_FILE, here and in every\n"
           "command below; its results are written as those of a story data file\n"
           "in the system encoding.\n"
           "\n"
           "A one-line summary goes to standard error. On failure the error message\n"
           "goes to standard error, no results file is created or changed, and the\n"
           "exit status is 1; wrong usage exits with status 2.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("STORY_FILE", storyFile_).Required();
    resultsOption_ = opts.Add("RESULTS_FILE", resultsFile_);
  }

  int Run(std::ostream& out, std::ostream& err) override {
    CalculatedStory story = CalculateStoryFile(storyFile_, err);
    BuildResultsLines(story.buffer, story.data, story.stories, story.decimalSep);
    if (resultsOption_.Count() == 0) {
      WriteOutput(out, story.buffer.SaveToBytes());
    } else {
      story.buffer.SaveToFile(resultsFile_);
    }
    WriteSummary(err, story);
    return 0;
  }

 private:
  std::string storyFile_;
  std::string resultsFile_;
  OptionHandle resultsOption_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakeResultsCommand() { return std::make_unique<ResultsCommand>(); }

}  // namespace kelvora

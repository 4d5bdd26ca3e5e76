// kelvora-batch --plot PICTURE.svg [--modes K] STORY_FILE
#include <algorithm>
#include <ostream>

#include "batch/command.h"
#include "files/file_io.h"
#include "files/mode_plot_svg.h"

namespace kelvora {

namespace {

constexpr int kDefaultModes = 3;

class PlotCommand : public BatchCommand {
 public:
  std::string Selector() const override { return "--plot"; }

  std::string Help() const override {
    return "Usage: kelvora-batch --plot PICTURE.svg [--modes K] STORY_FILE\n"
           "\n"
           "Calculates the story data file and draws the first K mode shapes side by\n"
           "side, each with its period and frequency, as an SVG vector picture in\n"
           "PICTURE.svg (standard output for -). K is 1 to the story count; without\n"
           "--modes, 3 (or the story count, when smaller). Needs no display.\n";
  }

  void AddOptions(OptionSet& opts) override {
    opts.Add("--plot", pictureFile_, "the SVG picture to write").Required();
    modesOption_ = opts.Add("--modes", modes_, "draw the first K modes");
    opts.Add("STORY_FILE", storyFile_).Required();
  }

  int Run(std::ostream& out, std::ostream& err) override {
    const CalculatedStory story = CalculateStoryFile(storyFile_, err);
    const int modes = modesOption_.Count() != 0 ? modes_ : std::min(kDefaultModes, story.stories);
    const std::string svg = ModeShapesSvg(story.data, story.stories, modes, story.decimalSep);
    if (pictureFile_ == "-") {
      WriteOutput(out, svg);
    } else {
      WriteWholeFile(pictureFile_, svg);
    }
    WriteSummary(err, story);
    return 0;
  }

 private:
  std::string pictureFile_;
  int modes_ = kDefaultModes;
  std::string storyFile_;
  OptionHandle modesOption_;
};

}  // namespace

std::unique_ptr<BatchCommand> MakePlotCommand() { return std::make_unique<PlotCommand>(); }

}  // namespace kelvora

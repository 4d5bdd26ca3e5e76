#include "batch/batch.h"

#include <ostream>

#include "analysis/calculation.h"
#include "files/line_buffer.h"
#include "files/results_file.h"
#include "files/story_file.h"
#include "platform/errors.h"
#include "platform/locale_info.h"
#include "platform/number_text.h"

namespace kelvora {

namespace {

constexpr const char* kUsage =
    "Usage: kelvora-batch STORY_FILE [RESULTS_FILE]\n"
    "\n"
    "Reads a story data file (.dat: the story count, then one mass per line,\n"
    "then one stiffness per line), computes the natural periods and the\n"
    "normalised mode shapes of the shear building, and writes the results file\n"
    "(.out) to RESULTS_FILE, or to standard output when it is not given.\n"
    "Numbers are read and written with the decimal separator of the locale.\n"
    "The results are written in the encoding of the story data file.\n"
    "\n"
    "A one-line summary goes to standard error. On failure the error message\n"
    "goes to standard error, no results file is created or changed, and the\n"
    "exit status is 1; wrong usage exits with status 2.\n";

class StreamMessageBox : public IMessageBox {
 public:
  explicit StreamMessageBox(std::ostream& err) : err_(err) {}
  void Message(std::string_view text) override { err_ << text << '\n'; }

 private:
  std::ostream& err_;
};

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.empty() || args.size() > 2 || (!args[0].empty() && args[0][0] == '-' && args[0] != "-")) {
    err << kUsage;
    return 2;
  }
  try {
    const std::string decimalSep = LocaleDecimalSeparator();
    LineBuffer buffer;
    buffer.LoadFromFile(args[0]);
    const StoryDataTexts story = ReadStoryDataLines(buffer);
    ModalData data;
    data.storyCount = story.count;
    StreamMessageBox box(err);
    const int rotations = RunCalculation(
        data, story.count, [&story](int column, int row) { return story.Cell(column, row); }, decimalSep, box);
    BuildResultsLines(buffer, data, story.count, decimalSep);
    if (args.size() == 2) {
      buffer.SaveToFile(args[1]);
    } else {
      const std::string bytes = buffer.SaveToBytes();
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.flush();
      if (!out) throw FileError("Stream write error");
    }
    err << story.count << " stories, fundamental period " << FormatFixed(data.periods[1], 3, decimalSep) << ", "
        << rotations << " rotations\n";
    return 0;
  } catch (const Error& error) {
    err << ErrorBoxText(error.message()) << '\n';
    return 1;
  }
}

}  // namespace kelvora

#pragma once
// The batch tool: a story data file in, a results file out, exactly as the
// window's Open, Calculate and Save results commands would do it.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace kelvora {

class HistorySink;
class NonlinearSink;
namespace calc {
struct Document;
}
struct CalculatedStory;
struct GroundMotion;

// Runs the tool with the arguments after the program name; writes results to
// `out` when no results file is named, messages and the summary to `err`.
// Returns the exit status: 0 success, 1 failure, 2 wrong usage. Wrong
// arguments are refused on one line naming the argument and what it takes,
// ending in the hint to --help; no arguments at all get the whole usage.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What a caller of RunBatchJson may add to a run beyond its options.
struct BatchHooks {
  // Told the work done out of the total as the time histories and the
  // incremental dynamic analysis go (from their worker threads, concurrently,
  // for the latter); false cancels the run, which then throws Cancelled.
  std::function<bool(std::size_t done, std::size_t total)> progress;
  // Receive every step of a --history or --nonlinear run of one record, as
  // --series would write them.
  HistorySink* historySeries = nullptr;
  NonlinearSink* nonlinearSeries = nullptr;
  // Receives the records of a --nonlinear suite as its runs took them
  // (scaled and processed), in the suite's order.
  std::vector<GroundMotion>* suiteRecords = nullptr;
  // The story file named `storyFile` as CalculateStoryFile gives it, and the
  // record file named `recordFile` as read (and scaled) with the options the
  // arguments give it: held by a caller that runs many analyses of them, so
  // that each run need not read and calculate them again.
  const CalculatedStory* story = nullptr;
  std::string storyFile;
  const GroundMotion* record = nullptr;
  std::string recordFile;
  // Writes --report's PDF: calc::PdfReport for a program that links it (the
  // window); without it the writer module is loaded (pdf_writer.h).
  std::function<std::string(const calc::Document&)> pdfWriter;
};

// RunBatch with the hooks' additions to the run: what a window that holds
// its building and record in memory hands to a command such as --report,
// which passes them on to the analyses it runs.
int RunBatch(const std::vector<std::string>& args, const BatchHooks& hooks, std::ostream& out, std::ostream& err);

// A run stopped by the progress hook.
class Cancelled : public Error {
 public:
  Cancelled() : Error("The analysis was cancelled") {}
};

// Runs the command of `args` (the tool's arguments after the program name,
// without --format, which is json here) and returns the document it writes.
// Messages and the summary go to `err`. Every failure throws Error: a wrong
// call is a UsageFault (the one line RunBatch writes for it without the
// tool's name and the hint, or the command's own message).
nlohmann::ordered_json RunBatchJson(const std::vector<std::string>& args, const BatchHooks& hooks, std::ostream& err);

// An option of a command: its long name without "--", whether it is a flag
// (takes no value), what its value must be as a refusal says it ("a number",
// "a whole number from 0 to 3", "bilinear or clough"; empty for a text
// without a fixed set of values and for a flag), the name of its value in
// the usage text ("H|LIST", empty when none is set), its help and its
// default as the parser writes it (empty when it has none).
struct BatchOption {
  std::string name;
  bool flag = false;
  std::string takes;
  std::string typeName;
  std::string help;
  std::string defaultText;
};

// The options of the command that `selector` ("--nonlinear") selects, the
// selector included; none for a selector no command has.
std::vector<BatchOption> BatchOptions(const std::string& selector);

}  // namespace kelvora

#pragma once
// The batch tool: a story data file in, a results file out, exactly as the
// window's Open, Calculate and Save results commands would do it.
#include <iosfwd>
#include <string>
#include <vector>

namespace kelvora {

// Runs the tool with the arguments after the program name; writes results to
// `out` when no results file is named, messages and the summary to `err`.
// Returns the exit status: 0 success, 1 failure, 2 wrong usage.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelvora

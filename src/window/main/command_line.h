#pragma once
// The window program's command line: `kelvora [STORY_FILE]`, as a file
// manager's "Open with" and the desktop entry (Exec=kelvora %f) call it.
// Decided before the toolkit starts, so that help and usage errors need no
// display.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::optional<std::string> storyFile;  // Run: the file to open at start-up
  std::string problem;                   // Usage: what was wrong, one line
};

// `args` are the arguments after the program name. "--" ends the options,
// so a file whose name starts with '-' can be given after it.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Answers help, version and usage errors: the exit status (0, or 2 for wrong
// usage) when the program ends here, nothing when the window is to start.
// Help and version go to `out`, the one-line usage message to `err`.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace kelvora

#include "window/main/command_line.h"

#include <ostream>

namespace kelvora {

namespace {

constexpr const char* kUsage = "usage: kelvora [--help] [--version] [STORY_FILE]";

constexpr const char* kHelp =
    "Usage: kelvora [STORY_FILE]\n"
    "Natural periods, frequencies and mode shapes of a shear building.\n"
    "\n"
    "Without arguments the window opens with the built-in 12-story example\n"
    "calculated. With STORY_FILE, a story data file (.dat) or a building file\n"
    "(.csv, with the story heights and strengths), it opens with that file's\n"
    "data calculated instead; a file that cannot be read is reported and the\n"
    "example is used.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "  --             end of options: a file name starting with '-' follows\n"
    "\n"
    "The display and its platform come from the environment (DISPLAY,\n"
    "WAYLAND_DISPLAY, QT_QPA_PLATFORM). The batch tool kelvora-batch\n"
    "calculates and draws without a display.\n"
    "\n"
    "Exit status: 0 when the window is closed, 2 on wrong usage.\n";

CommandLine Usage(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::Usage;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options = true;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "-h" || arg == "--help")) {
      line.action = CommandLine::Action::Help;
    } else if (options && arg == "--version") {
      if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (line.action != CommandLine::Action::Run) return line;
  if (files.size() > 1) return Usage("more than one story file");
  if (!files.empty()) line.storyFile = files.front();
  return line;
}

std::optional<int> AnswerCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err) {
  switch (line.action) {
    case CommandLine::Action::Run:
      return std::nullopt;
    case CommandLine::Action::Help:
      out << kHelp;
      return 0;
    case CommandLine::Action::Version:
      out << "kelvora " << KELVORA_VERSION << '\n';
      return 0;
    case CommandLine::Action::Usage:
      err << "kelvora: " << line.problem << "; " << kUsage << '\n';
      return 2;
  }
  return 2;
}

}  // namespace kelvora

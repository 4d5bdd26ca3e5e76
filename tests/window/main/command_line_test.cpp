// The window program's command line, parsed and answered, also by the real
// program: help and usage errors need no display.
#include "window/main/command_line.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <sstream>

namespace kelvora::testing {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ParsesAFileTheOptionsAndTheMistakes) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> file;
    std::string problem;
  };
  const Case cases[] = {
      {{}, Action::Run, std::nullopt, ""},
      {{"/home/u/building.dat"}, Action::Run, "/home/u/building.dat", ""},
      {{"with space.dat"}, Action::Run, "with space.dat", ""},
      {{"-"}, Action::Run, "-", ""},
      {{"--", "-odd.dat"}, Action::Run, "-odd.dat", ""},
      {{"--", "--help"}, Action::Run, "--help", ""},
      {{"--help"}, Action::Help, std::nullopt, ""},
      {{"-h", "a.dat", "b.dat"}, Action::Help, std::nullopt, ""},
      {{"--version"}, Action::Version, std::nullopt, ""},
      {{"--version", "--help"}, Action::Help, std::nullopt, ""},
      {{"a.dat", "b.dat"}, Action::Usage, std::nullopt, "more than one story file"},
      {{"--", "a.dat", "b.dat"}, Action::Usage, std::nullopt, "more than one story file"},
      {{"--plot"}, Action::Usage, std::nullopt, "unknown option --plot"},
      {{"a.dat", "-x"}, Action::Usage, std::nullopt, "unknown option -x"},
      {{"-platform", "offscreen"}, Action::Usage, std::nullopt, "unknown option -platform"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << name;
    EXPECT_EQ(line.storyFile, c.file) << name;
    EXPECT_EQ(line.problem, c.problem) << name;
  }
}

TEST(CommandLine, AnswersHelpVersionAndUsageAndLetsTheWindowStartOtherwise) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    bool writesOut;
    bool writesErr;
  };
  const Case cases[] = {
      {{}, std::nullopt, false, false}, {{"a.dat"}, std::nullopt, false, false}, {{"--help"}, 0, true, false},
      {{"--version"}, 0, true, false},  {{"a.dat", "b.dat"}, 2, false, true},    {{"--nope"}, 2, false, true},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(AnswerCommandLine(ParseCommandLine(c.args), out, err), c.status) << ::testing::PrintToString(c.args);
    EXPECT_EQ(!out.str().empty(), c.writesOut);
    EXPECT_EQ(!err.str().empty(), c.writesErr);
    if (c.writesErr) {
      // One line, naming the program and its usage.
      EXPECT_EQ(err.str().find('\n'), err.str().size() - 1);
      EXPECT_EQ(err.str().rfind("kelvora: ", 0), 0u);
      EXPECT_NE(err.str().find("usage: kelvora"), std::string::npos);
    }
  }
}

struct ProgramRun {
  int status;
  QByteArray out;
  QByteArray err;
};

ProgramRun RunProgram(const QStringList& args) {
  QProcess process;
  // No display at all: these answers come before the toolkit starts.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(KELVORA_EXE), args);
  EXPECT_TRUE(process.waitForFinished(20000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}

TEST(CommandLine, TheProgramAnswersWithoutADisplay) {
  const ProgramRun usage = RunProgram({QStringLiteral("one.dat"), QStringLiteral("two.dat")});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "kelvora: more than one story file; usage: kelvora [--help] [--version] [STORY_FILE]\n");
  EXPECT_TRUE(usage.out.isEmpty());

  const ProgramRun unknown = RunProgram({QStringLiteral("--bogus")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.count('\n'), 1);

  const ProgramRun help = RunProgram({QStringLiteral("--help")});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.startsWith("Usage: kelvora [STORY_FILE]\n"));
  EXPECT_TRUE(help.err.isEmpty());

  const ProgramRun version = RunProgram({QStringLiteral("--version")});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.startsWith("kelvora "));
}

}  // namespace
}  // namespace kelvora::testing

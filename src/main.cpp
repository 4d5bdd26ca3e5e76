// Kelvora: application start. The command line is answered before the
// toolkit starts; the captions come in the language and the analysis
// windows in the unit system kept in the user's settings; the window does
// the rest when it is first shown.
#include <QApplication>
#include <QSettings>
#include <clocale>
#include <iostream>

#include "window/main/Unit1.h"
#include "window/main/command_line.h"
#include "window/text/language.h"
#include "window/text/unit_setting.h"

int main(int argc, char** argv) {
  const kelvora::CommandLine line = kelvora::ParseCommandLine({argv + 1, argv + argc});
  if (const auto status = kelvora::AnswerCommandLine(line, std::cout, std::cerr)) return *status;
  // The toolkit sees no arguments: they are all the program's own.
  static int toolkitArgc = 1;
  QApplication application(toolkitArgc, argv);
  // Numbers are read and written with the user's decimal separator, which the
  // engine takes from the C library's locale.
  std::setlocale(LC_ALL, "");
  QApplication::setOrganizationName(QString::fromUtf8(kelvora::kApplicationTitle));
  QApplication::setApplicationName(QString::fromUtf8(kelvora::kApplicationTitle));
  kelvora::ApplyLanguage(kelvora::SavedLanguage(QSettings()));
  kelvora::Units().Apply(kelvora::SavedUnitSystem(QSettings()));
  kelvora::TForm1 Form1;
  if (line.storyFile) Form1.OpenAtStart(*line.storyFile);
  Form1.show();
  return QApplication::exec();
}

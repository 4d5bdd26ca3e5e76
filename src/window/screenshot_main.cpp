// kelvora-screenshots OUTPUT_DIR: opens the main window with its built-in
// example, opens the analysis windows from the 分析 menu and writes each as
// a PNG (participation.png, spectrum.png) for the documentation. Not
// installed; scripts/screenshot-analysis.sh runs it on a virtual display.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "window/analyses/participation_window.h"
#include "window/analyses/spectrum_window.h"
#include "window/main/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::setlocale(LC_ALL, "");
  if (argc != 2) {
    std::fputs("Usage: kelvora-screenshots OUTPUT_DIR\n", stderr);
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  QApplication::setApplicationName(QString::fromUtf8(kelvora::kApplicationTitle));
  kelvora::TForm1 form;
  form.show();
  form.N12->trigger();
  form.N13->trigger();
  auto* participation = form.findChild<kelvora::ParticipationWindow*>();
  auto* spectrum = form.findChild<kelvora::SpectrumWindow*>();
  participation->move(20, 20);
  spectrum->move(40, 40);
  int status = 0;
  // Give the windows time to be mapped and painted.
  QTimer shot;
  shot.setSingleShot(true);
  QObject::connect(&shot, &QTimer::timeout, [&] {
    if (!participation->grab().save(output.filePath(QStringLiteral("participation.png")))) status = 1;
    if (!spectrum->grab().save(output.filePath(QStringLiteral("spectrum.png")))) status = 1;
    QApplication::quit();
  });
  shot.start(2000);
  QApplication::exec();
  return status;
}

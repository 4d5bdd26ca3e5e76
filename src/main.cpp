// Kelvora: application start. The program takes no arguments and reads no
// settings; the window does the rest when it is first shown.
#include <QApplication>
#include <clocale>

#include "window/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Numbers are read and written with the user's decimal separator, which the
  // engine takes from the C library's locale.
  std::setlocale(LC_ALL, "");
  QApplication::setApplicationName(QString::fromUtf8(kelvora::kApplicationTitle));
  kelvora::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}

#pragma once
// 导出图片… (Export image…) on the plots of the analysis windows: a right
// click on a plot offers it, asks for a file through the window's dialogs and
// writes the plot as shown, a PNG picture or an SVG vector drawing as the
// file's name says. One PlotExport per window serves all its plots; its
// handler runs inside the window's guard, so a file that cannot be written is
// reported in the window's error box.
#include <QObject>
#include <string>

#include "window/parts/dialogs.h"

class QPoint;
class QWidget;

namespace kelvora {

class HandlerGuard;

class PlotExport : public QObject {
  Q_OBJECT

 public:
  // A PNG has this many pixels per pixel of the plot on the screen, so that
  // it stays sharp in print.
  static constexpr int kPngScale = 2;

  // Gives every chart view that `window` holds now the menu; the PlotExport
  // is the window's child. `dialogs` and `guard` are the window's and outlive
  // it.
  PlotExport(QWidget* window, Dialogs& dialogs, HandlerGuard& guard);

  // Gives `plot` (any widget that paints a plot) the menu too.
  void Add(QWidget* plot);

  // Writes `plot` as shown to `path`: an SVG when the name ends in .svg, a PNG
  // of kPngScale times the plot's size when it ends in .png (either case).
  // Throws Error for another name, FileError when the file cannot be written;
  // the file is replaced only when the picture is complete.
  static void Write(QWidget* plot, const std::string& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowMenu(QWidget* plot, const QPoint& globalPosition);
  void Export(QWidget* plot);

  Dialogs& dialogs_;
  HandlerGuard& guard_;
  std::string lastFile_;  // the full path chosen last; empty at first
};

}  // namespace kelvora

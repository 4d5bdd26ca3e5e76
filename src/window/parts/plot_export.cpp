/*
 * Turns a right click on a plot into a PNG or SVG file. An event filter on each registered plot
 * catches the context menu event and opens a menu, whose action asks for a file name and passes it
 * to Write, which picks the encoder by the name's suffix. Both encoders draw through the same
 * Paint in the plot's screen coordinates and finish the picture in memory before the file is
 * touched. The path chosen last is kept between exports and decides the folder and the kind
 * offered next.
 */
#include "window/parts/plot_export.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSvgGenerator>
#include <QTextDocumentFragment>
#include <QtCharts/QChartView>

#include "files/file_io.h"
#include "platform/errors.h"
#include "window/parts/handler_guard.h"

namespace kelvora {

namespace {

// The file dialog's entries; the first is the kind chosen last.
constexpr const char* kPngFilter = "PNG 图片 (*.png)";
constexpr const char* kSvgFilter = "SVG 矢量图 (*.svg)";

// Compares what follows the last dot, without the dot and ignoring case: "a.b.SVG" matches "svg",
// while a name with no dot matches neither kind.
bool EndsWith(const std::string& path, const char* suffix) {
  return QFileInfo(QString::fromStdString(path)).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// What is painted: a chart view's viewport, or the whole of another widget.
QSize PlotSize(const QWidget* plot) {
  // The view's own size would include its frame; the viewport is the part that shows the chart.
  if (const auto* view = qobject_cast<const QGraphicsView*>(plot)) return view->viewport()->size();
  return plot->size();
}

// Paints `plot` as the screen shows it, in the plot's own pixels: as vectors
// onto any device, so that a scaled painter or an SVG loses nothing.
void Paint(QWidget* plot, QPainter& painter) {
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  if (auto* view = qobject_cast<QGraphicsView*>(plot)) {
    const QRect source = view->viewport()->rect();
    // Source and target have the same size, so ignoring the aspect ratio distorts nothing; any
    // enlargement comes from the painter's device.
    view->render(&painter, QRectF(QPointF(0.0, 0.0), QSizeF(source.size())), source, Qt::IgnoreAspectRatio);
  } else {
    plot->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
}

QByteArray Png(QWidget* plot) {
  QImage image(PlotSize(plot) * PlotExport::kPngScale, QImage::Format_ARGB32_Premultiplied);
  // With a scale of 2 a 400 x 300 plot gets an 800 x 600 image, and this ratio lets Paint go on
  // working in 400 x 300 coordinates. Without it the drawing would fill only the upper left
  // quarter.
  image.setDevicePixelRatio(PlotExport::kPngScale);
  // A new QImage holds uninitialised memory, so it must be filled before anything is painted on
  // it.
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is encoded.
    QPainter painter(&image);
    Paint(plot, painter);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw Error("Cannot encode the picture as PNG");
  return bytes;
}

QByteArray Svg(QWidget* plot) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QSize size = PlotSize(plot);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  // A view box equal to the size makes one SVG unit one plot pixel, the coordinates Paint uses.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  // A chart's title may hold a line break as HTML.
  if (const auto* view = qobject_cast<const QChartView*>(plot)) {
    generator.setTitle(QTextDocumentFragment::fromHtml(view->chart()->title()).toPlainText());
  }
  generator.setDescription(QStringLiteral("Kelvora"));
  {
    // The generator writes the document to the buffer when painting ends, so the bytes are
    // complete only after this scope. Size, title and description must be set before it.
    QPainter painter(&generator);
    Paint(plot, painter);
  }
  return bytes;
}

}  // namespace

PlotExport::PlotExport(QWidget* window, Dialogs& dialogs, HandlerGuard& guard)
    : QObject(window), dialogs_(dialogs), guard_(guard) {
  for (QChartView* view : window->findChildren<QChartView*>()) Add(view);
}

void PlotExport::Add(QWidget* plot) {
  plot->installEventFilter(this);
  // A scroll area's viewport receives the mouse and its context menu event.
  if (const auto* view = qobject_cast<const QGraphicsView*>(plot)) view->viewport()->installEventFilter(this);
}

// Consumes the context menu event, so that the plot's own handling doesn't follow; other events
// pass through untouched.
bool PlotExport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return QObject::eventFilter(watched, event);
  // The viewport's plot is its scroll area.
  if (auto* view = qobject_cast<QGraphicsView*>(widget->parentWidget());
      view != nullptr && view->viewport() == widget) {
    widget = view;
  }
  ShowMenu(widget, static_cast<QContextMenuEvent*>(event)->globalPos());
  return true;
}

void PlotExport::ShowMenu(QWidget* plot, const QPoint& globalPosition) {
  QMenu menu(plot);
  menu.setObjectName(QStringLiteral("PlotMenu"));
  QAction* exportImage = menu.addAction(tr("导出图片…"));
  exportImage->setObjectName(QStringLiteral("ExportImage"));
  exportImage->setToolTip(tr("Save the plot as shown: a PNG picture or an SVG vector drawing"));
  // The pointer turns null if the plot is destroyed, and the handler then exports nothing.
  const QPointer<QWidget> target(plot);
  connect(exportImage, &QAction::triggered, this, [this, target] {
    guard_.Run([this, target] {
      if (target) Export(target);
    });
  });
  menu.exec(globalPosition);
}

void PlotExport::Export(QWidget* plot) {
  // The name offered is the plot's, in the folder and of the kind chosen last.
  const bool svg = EndsWith(lastFile_, "svg");
  // With "/out/a.svg" chosen last, a plot named "Drift" is offered as "/out/Drift.svg" with the
  // SVG filter first; with nothing chosen yet it is plain "Drift.png".
  const QString folder = lastFile_.empty() ? QString() : QFileInfo(QString::fromStdString(lastFile_)).path();
  const QString name = plot->objectName() + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
  const FileDialogSettings dialog{"PlotImageDialog",
                                  svg ? kSvgFilter : kPngFilter,
                                  svg ? "svg" : "png",
                                  (folder.isEmpty() ? name : QDir(folder).filePath(name)).toStdString(),
                                  {svg ? kPngFilter : kSvgFilter}};
  std::optional<std::string> path;
  {
    const auto modal = guard_.Modal();
    path = dialogs_.SaveFile(dialog);
  }
  if (!path) return;
  // Remembered before writing, so that a failed write still offers this folder and kind next time.
  lastFile_ = *path;
  Write(plot, *path);
}

void PlotExport::Write(QWidget* plot, const std::string& path) {
  QByteArray bytes;
  if (EndsWith(path, "svg")) {
    bytes = Svg(plot);
  } else if (EndsWith(path, "png")) {
    bytes = Png(plot);
  } else {
    throw Error(tr("图片文件名须以 .png 或 .svg 结尾：“%1”").arg(QString::fromStdString(path)).toStdString());
  }
  // The size is passed explicitly because PNG data contains zero bytes.
  WriteWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace kelvora

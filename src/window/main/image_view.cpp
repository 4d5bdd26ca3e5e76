#include "window/main/image_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace kelvora {

ImageView::ImageView(int width, int height, QWidget* parent) : QWidget(parent), canvas_(width, height) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// A view of the canvas's pixels, valid while the canvas is unchanged.
QImage CanvasImage(const Canvas& canvas) {
  return {canvas.Bits(), canvas.Width(), canvas.Height(), canvas.BytesPerLine(), QImage::Format_RGB888};
}

}  // namespace

void ImageView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, CanvasImage(canvas_));
}

std::string ImageView::PngBytes() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CanvasImage(canvas_).save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace kelvora

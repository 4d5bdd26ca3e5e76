#include "window/image_view.h"

#include <QImage>
#include <QPainter>

namespace kelvora {

ImageView::ImageView(int width, int height, QWidget* parent) : QWidget(parent), canvas_(width, height) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
  const QImage image(canvas_.Bits(), canvas_.Width(), canvas_.Height(), canvas_.BytesPerLine(), QImage::Format_RGB888);
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace kelvora

#pragma once
// The drawing surface: shows the pixels of its canvas one to one. Drawing
// goes to the canvas; the view repaints from it when the event loop next
// runs.
#include <QWidget>
#include <string>

#include "platform/canvas.h"

namespace kelvora {

class ImageView : public QWidget {
  Q_OBJECT

 public:
  ImageView(int width, int height, QWidget* parent = nullptr);

  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }

  // The canvas as a PNG file's bytes, pixel for pixel.
  std::string PngBytes() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Canvas canvas_;
};

}  // namespace kelvora

#pragma once
// The story-count spinner: a number that changes only through its buttons and
// the arrow keys, one step at a time, never by typing, by page keys or by the
// mouse wheel, and that a value set from code is held within its range as
// well. valueChanged fires only when the value (and so its text) actually
// changes.
#include <QSpinBox>

namespace kelvora {

class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  SpinEdit(int minimum, int maximum, int value, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace kelvora

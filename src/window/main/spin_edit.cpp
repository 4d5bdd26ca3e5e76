#include "window/main/spin_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace kelvora {

SpinEdit::SpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(1);
  setValue(value);
  setKeyboardTracking(false);
  // The spinner itself stays steppable; only its text field refuses typing.
  lineEdit()->setReadOnly(true);
  // A wheel turn while the pointer passes over it must not even take the
  // focus.
  setFocusPolicy(Qt::StrongFocus);
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
    event->ignore();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

// An accidental wheel turn would silently hide stories.
void SpinEdit::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace kelvora

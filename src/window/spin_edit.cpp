#include "window/spin_edit.h"

#include <QLineEdit>

namespace kelvora {

SpinEdit::SpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(1);
  setValue(value);
  setKeyboardTracking(false);
  // The spinner itself stays steppable; only its text field refuses typing.
  lineEdit()->setReadOnly(true);
}

}  // namespace kelvora

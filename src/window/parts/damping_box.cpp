#include "window/parts/damping_box.h"

#include <QDoubleSpinBox>

#include "platform/locale_info.h"
#include "platform/number_text.h"
#include "window/parts/bounded_spin_box.h"
#include "window/text/shown_number.h"

namespace kelvora {

QDoubleSpinBox* MakeDampingBox(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(0.0, 99.99);
  box->setDecimals(2);
  box->setSingleStep(0.5);
  box->setValue(5.0);
  box->setSuffix(QStringLiteral(" %"));
  return box;
}

BoundedDoubleSpinBox* MakeBoundedDampingBox(QWidget* parent, const char* name) {
  auto* box = new BoundedDoubleSpinBox(parent, name, 2, 0.0, 99.99);
  box->setSingleStep(0.5);
  box->setValue(5.0);
  box->setSuffix(QStringLiteral(" %"));
  return box;
}

double DampingRatio(const QDoubleSpinBox* box) { return box->value() / 100.0; }

QString DampingPercentText(double ratio) {
  QString text = QString::fromStdString(FormatFixed(100.0 * ratio, 2, LocaleDecimalSeparator()));
  while (text.endsWith(QChar('0'))) text.chop(1);
  if (!text.isEmpty() && !text.back().isDigit()) text.chop(1);
  return text + QChar(kUnitSpace) + QChar('%');
}

}  // namespace kelvora

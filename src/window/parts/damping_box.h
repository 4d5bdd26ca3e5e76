#pragma once
// The damping ratio as every analysis window shows it: a percentage of
// critical damping with its % sign, 5 % at first. The analyses take a ratio
// below 1, so the box holds 0 to 99.99 %: MakeDampingBox refuses the keys
// that would make 100 % or more, MakeBoundedDampingBox takes them and its
// window refuses the value when it computes.
#include <QString>

class QDoubleSpinBox;
class QWidget;

namespace kelvora {

class BoundedDoubleSpinBox;

QDoubleSpinBox* MakeDampingBox(QWidget* parent, const char* name);
// The same box for a window that refuses an option outside its range when
// it computes (bounded_spin_box.h): it takes any percentage typed.
BoundedDoubleSpinBox* MakeBoundedDampingBox(QWidget* parent, const char* name);

// The ratio the box shows as a percentage.
double DampingRatio(const QDoubleSpinBox* box);

// A damping ratio as the windows write it in a text: the percentage with no
// trailing zeros and its sign, and a no-break space before the sign: "5 %",
// "2.5 %".
QString DampingPercentText(double ratio);

}  // namespace kelvora

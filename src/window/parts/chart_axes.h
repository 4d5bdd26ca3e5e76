#pragma once
// Value axes with round ticks in plain notation: a step of 1, 2, 2.5 or 5
// times a power of ten, the range widened to whole steps, labels with just
// the decimals the step needs (never "9.99" for 10, never "1.5e+03").
#include <QString>

class QValueAxis;

namespace kelvora {

struct NiceScale {
  double min = 0;
  double max = 1;
  double step = 1;
  int decimals = 0;  // of each label
};

// The round scale for data from `low` to `high` with at most `maxTicks`
// intervals (at least one). An empty or non-finite range gives 0 to 1.
NiceScale ChooseNiceScale(double low, double high, int maxTicks = 6);

// Sets `axis` to the round scale of `low`..`high`.
void SetNiceRange(QValueAxis* axis, double low, double high, int maxTicks = 6);

// As SetNiceRange on a horizontal axis whose plot is `plotWidth` pixels
// wide: the chart gives each label its share of that width and cuts it to
// its share, so it takes as many intervals (`maxTicks` at most, one at the
// least) as leave every label whole.
void SetNiceRangeToFit(QValueAxis* axis, double low, double high, double plotWidth, int maxTicks);

// A profile's story axis: 0 to `stories` (1 at the least), a tick at every
// 1st, 2nd, 5th, 10th, 20th … story, ten intervals at most, labels whole
// numbers. Single digits get spaces in front, a figure's width: the axis is as wide as
// its labels, and the chart cuts the upright title short when they are
// narrower than an ellipsis.
void SetStoryAxis(QValueAxis* axis, int stories);

// The printf format of the axis labels of `scale`, e.g. "%.2f".
QString LabelFormat(const NiceScale& scale);

}  // namespace kelvora

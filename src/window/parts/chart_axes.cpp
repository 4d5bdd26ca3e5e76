#include "window/parts/chart_axes.h"

#include <QFontMetrics>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace kelvora {

NiceScale ChooseNiceScale(double low, double high, int maxTicks) {
  NiceScale scale;
  if (!std::isfinite(low) || !std::isfinite(high)) return scale;
  if (low > high) std::swap(low, high);
  if (high - low <= 0) {
    // One value: a range of one unit of its size around it.
    const double size = low == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::fabs(low))));
    low -= size;
    high += size;
  }
  maxTicks = std::max(1, maxTicks);
  // The smallest round step whose whole-step range around the data has at
  // most maxTicks intervals.
  int exponent = static_cast<int>(std::floor(std::log10((high - low) / maxTicks)));
  for (;; ++exponent) {
    const double power = std::pow(10.0, exponent);
    for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
      const double step = mantissa * power;
      const double first = std::floor(low / step + 1e-9);
      const double last = std::ceil(high / step - 1e-9);
      if (last - first > maxTicks) continue;
      scale.step = step;
      scale.min = first * step;
      scale.max = last * step;
      // Whole multiples of the step print exactly with the step's decimals.
      scale.decimals = std::max(0, -exponent + (mantissa == 2.5 ? 1 : 0));
      return scale;
    }
  }
}

QString LabelFormat(const NiceScale& scale) { return QStringLiteral("%.%1f").arg(scale.decimals); }

void SetNiceRange(QValueAxis* axis, double low, double high, int maxTicks) {
  const NiceScale scale = ChooseNiceScale(low, high, maxTicks);
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setRange(scale.min, scale.max);
  axis->setTickCount(static_cast<int>(std::lround((scale.max - scale.min) / scale.step)) + 1);
  axis->setLabelFormat(LabelFormat(scale));
}

void SetNiceRangeToFit(QValueAxis* axis, double low, double high, double plotWidth, int maxTicks) {
  const QFontMetrics metrics(axis->labelsFont());
  int intervals = std::max(1, maxTicks);
  for (; intervals > 1; --intervals) {
    const NiceScale scale = ChooseNiceScale(low, high, intervals);
    const QByteArray format = LabelFormat(scale).toLatin1();
    const int labels = static_cast<int>(std::lround((scale.max - scale.min) / scale.step)) + 1;
    int widest = 0;
    for (const double end : {scale.min, scale.max}) {
      widest = std::max(widest, metrics.horizontalAdvance(QString::asprintf(format.constData(), end)));
    }
    if (widest + 8 <= plotWidth / labels) break;
  }
  SetNiceRange(axis, low, high, intervals);
}

void SetStoryAxis(QValueAxis* axis, int stories) {
  stories = std::max(stories, 1);
  int step = 1;
  for (int power = 1; stories > 10 * step; power *= 10) {
    for (const int mantissa : {1, 2, 5, 10}) {
      step = mantissa * power;
      if (stories <= 10 * step) break;
    }
  }
  axis->setRange(0.0, stories);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0.0);
  axis->setTickInterval(step);
  // Single digits are padded to two figures' width with no-break spaces. The
  // labels are rich text, where plain spaces collapse, and the format goes
  // through Latin-1, which turns a figure space into "?"; an entity survives
  // both.
  QString format = QStringLiteral("%.0f");
  if (stories < 10) {
    const QFontMetrics metrics(axis->labelsFont());
    const int space = std::max(metrics.horizontalAdvance(QChar(0x00A0)), 1);
    const int count = (metrics.horizontalAdvance(QLatin1Char('0')) + space - 1) / space;
    for (int i = 0; i < count; ++i) format.prepend(QStringLiteral("&nbsp;"));
  }
  axis->setLabelFormat(format);
}

}  // namespace kelvora

#include "window/parts/drift_ratio.h"

namespace kelvora {

std::optional<std::vector<double>> KnownHeights(const StoryProperties& properties, int stories) {
  if (properties.stories() != stories || !properties.HasHeights()) return std::nullopt;
  return properties.Heights("The drift ratios");
}

QString DriftRatioText(double ratio) {
  if (!(ratio > 0.0)) return QStringLiteral("0");
  if (ratio >= 1.0) return QString::number(ratio, 'g', 4);
  return QStringLiteral("1/%1").arg(std::llround(1.0 / ratio));
}

}  // namespace kelvora

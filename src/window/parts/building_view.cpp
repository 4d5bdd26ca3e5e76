#include "window/parts/building_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "window/text/shown_number.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

// Room kept free round the building, in pixels: the side margin is where
// the largest peak reaches; the top one holds the time.
constexpr double kSideMargin = 18.0;
constexpr double kTopMargin = 28.0;
constexpr double kBottomMargin = 36.0;
constexpr double kNodeRadius = 4.0;

}  // namespace

BuildingView::BuildingView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(tr("Floor displacements, scaled so that the largest peak of the record fills the drawing"));
  // The peak's line names the length unit of the moment.
  connect(&Units(), &UnitSetting::changed, this, [this] { update(); });
}

void BuildingView::SetBuilding(int stories, double peak) {
  displacement_.assign(static_cast<std::size_t>(std::max(stories, 0)), 0.0);
  peak_ = std::isfinite(peak) ? std::abs(peak) : 0.0;
  time_ = 0.0;
  yielded_.clear();
  update();
}

void BuildingView::Clear() {
  displacement_.clear();
  yielded_.clear();
  peak_ = 0.0;
  time_ = 0.0;
  update();
}

void BuildingView::SetYielded(std::vector<bool> yielded) {
  if (yielded == yielded_) return;
  yielded_ = std::move(yielded);
  update();
}

void BuildingView::SetDisplacements(std::span<const double> displacement, double time) {
  const std::size_t n = std::min(displacement.size(), displacement_.size());
  std::copy_n(displacement.begin(), n, displacement_.begin());
  time_ = time;
  update();
}

double BuildingView::AxisX() const { return width() / 2.0; }
double BuildingView::GroundY() const { return height() - kBottomMargin; }
double BuildingView::FloorY(int story) const {
  const double span = GroundY() - kTopMargin;
  return GroundY() - span * story / std::max(stories(), 1);
}

double BuildingView::Scale() const {
  // A building at rest for the whole record is drawn straight.
  if (!(peak_ > 0.0)) return 0.0;
  return std::max(AxisX() - kSideMargin, 1.0) / peak_;
}

std::vector<QPointF> BuildingView::NodeCentres() const {
  std::vector<QPointF> nodes;
  const double scale = Scale();
  for (int i = 1; i <= stories(); ++i) {
    // A positive displacement is drawn to the left, as the mode drawing
    // draws a positive shape component.
    nodes.emplace_back(AxisX() - scale * displacement_[static_cast<std::size_t>(i - 1)], FloorY(i));
  }
  return nodes;
}

void BuildingView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QPen(Qt::gray, 1));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));

  const double axis = AxisX();
  const double ground = GroundY();
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(QPointF(axis, kTopMargin - 8.0), QPointF(axis, ground));
  painter.drawLine(QPointF(axis - 30.0, ground), QPointF(axis + 30.0, ground));
  painter.setPen(QPen(Qt::black, 1));
  for (double x = axis - 30.0; x < axis + 30.0; x += 6.0)
    painter.drawLine(QPointF(x, ground + 6.0), QPointF(x + 6.0, ground));

  const std::vector<QPointF> nodes = NodeCentres();
  if (!nodes.empty()) {
    QPainterPath line(QPointF(axis, ground));
    for (const QPointF& node : nodes) line.lineTo(node);
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    for (const QPointF& node : nodes) painter.drawLine(QPointF(axis, node.y()), node);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.setPen(QPen(QColor(255, 140, 0), 6, Qt::SolidLine, Qt::FlatCap));
    for (std::size_t i = 0; i < nodes.size() && i < yielded_.size(); ++i) {
      if (yielded_[i]) painter.drawLine(i == 0 ? QPointF(axis, ground) : nodes[i - 1], nodes[i]);
    }
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.setBrush(QColor(255, 0, 0));
    for (const QPointF& node : nodes) painter.drawEllipse(node, kNodeRadius, kNodeRadius);
  }

  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  if (!nodes.empty()) {
    painter.drawText(QRectF(6, 4, width() - 12, kTopMargin - 8), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("t = %1 s").arg(FixedNumber(time_, 2)));
    const double scale = Scale();
    if (scale > 0.0) {
      painter.drawText(QRectF(6, ground + 10.0, width() - 12, kBottomMargin - 12), Qt::AlignLeft | Qt::AlignVCenter,
                       tr("峰值位移 %1 = 半宽").arg(ShownQuantity(peak_, LengthUnit(Units().current()))));
    }
  }
}

}  // namespace kelvora

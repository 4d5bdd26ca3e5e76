#pragma once
// The building in motion: drawn like the mode-shape scene (a black axis on a
// hatched ground line, a red node per floor on a red line from the ground,
// a blue bar from the axis to each node), the floors displaced sideways by
// the response at one instant, a positive displacement to the left as the
// mode-shape scene draws a positive shape component. The displacements are scaled so that the
// largest peak of the whole response reaches the drawing's side margin, so
// the motion fills the picture whatever its size in metres.
#include <QPointF>
#include <QWidget>
#include <span>
#include <vector>

namespace kelvora {

class BuildingView : public QWidget {
  Q_OBJECT

 public:
  explicit BuildingView(QWidget* parent = nullptr);

  // A new response: `stories` floors, `peak` the largest absolute floor
  // displacement over the record (the one that fills the drawing). Shows the
  // building at rest.
  void SetBuilding(int stories, double peak);
  // Nothing to show: the axis and ground alone.
  void Clear();
  // The floor displacements (story 1 first) at `time` seconds.
  void SetDisplacements(std::span<const double> displacement, double time);

  // Marks the stories of `yielded` (story 1 first) as past yield: their part
  // of the line from the ground is drawn thick in orange. Empty marks none;
  // SetBuilding and Clear clear the marks.
  void SetYielded(std::vector<bool> yielded);
  const std::vector<bool>& yielded() const { return yielded_; }

  int stories() const { return static_cast<int>(displacement_.size()); }
  double time() const { return time_; }
  // Pixels per unit of displacement in the current size.
  double Scale() const;
  // Where the nodes are drawn in the current size, story 1 first.
  std::vector<QPointF> NodeCentres() const;

  QSize sizeHint() const override { return {260, 420}; }
  QSize minimumSizeHint() const override { return {160, 240}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double AxisX() const;
  double GroundY() const;
  double FloorY(int story) const;

  std::vector<double> displacement_;
  std::vector<bool> yielded_;
  double peak_ = 0.0;
  double time_ = 0.0;
};

}  // namespace kelvora

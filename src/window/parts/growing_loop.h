#pragma once
// A force–deformation loop that grows while a response plays, in a group box
// "LoopBox": a row with a caption and a chooser (which story or damper) over
// an x-y plot whose line "loop" runs from the first frame to the one shown
// and whose mark "now" is that frame's point. The window tells the box what
// each frame's point is (SetSource) and which frame is shown (ShowFrame);
// the axes hold the chosen item's whole loop, so that it grows in a fixed
// frame. Choosing another item redraws the loop at the frame shown, in the
// window's guard.
#include <QColor>
#include <QGroupBox>
#include <QPointF>
#include <QStringList>
#include <cstddef>
#include <functional>

class QChartView;
class QComboBox;
class QLabel;

namespace kelvora {

class HandlerGuard;

class GrowingLoop : public QGroupBox {
  Q_OBJECT

 public:
  // `chooserName` and `chartName` are the object names of the chooser and
  // the plot, `chooserTip` and `chartTip` their tool tips, `colour` the
  // loop's. The chooser's handler runs in `guard`, which outlives the box.
  GrowingLoop(HandlerGuard& guard, const char* chooserName, const char* chartName, const QString& chooserTip,
              const QString& chartTip, const QColor& colour, QWidget* parent = nullptr);

  QLabel* caption() const { return caption_; }
  QComboBox* chooser() const { return chooser_; }
  QChartView* chart() const { return chart_; }

  // The point of frame `frame` (0 to frames − 1) of the chooser's item
  // `item`.
  using Point = std::function<QPointF(std::size_t frame, std::size_t item)>;

  // `items` in the chooser without telling its handler: the item chosen
  // before stays chosen while there are that many, else `preferred`. The
  // points come from `point` over `frames` frames; the axes are fitted to
  // the chosen item (ShowRange).
  void SetSource(const QStringList& items, int preferred, std::size_t frames, Point point);
  // Nothing to choose nor to draw.
  void Clear();
  // The axes fitted to the chosen item's whole loop.
  void ShowRange();
  // The loop up to frame `frame`; nothing for a frame outside the source.
  void ShowFrame(std::size_t frame);

 private:
  QLabel* caption_;
  QComboBox* chooser_;
  QChartView* chart_;
  std::size_t frames_ = 0;
  std::size_t shown_ = 0;  // the frame ShowFrame drew last
  Point point_;
};

}  // namespace kelvora

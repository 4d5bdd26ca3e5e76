#pragma once
// The building in motion over its play controls, in a group box "MotionBox"
// titled by its window: the BuildingView "BuildingView" draws the frame the
// PlaybackBar shows, which the window passes on (ShowFrame) when the bar
// says frameChanged.
#include <QGroupBox>
#include <cstddef>
#include <span>

namespace kelvora {

class BuildingView;
class HandlerGuard;
class PlaybackBar;

class MotionBox : public QGroupBox {
  Q_OBJECT

 public:
  // The bar's handlers run in the window's `guard`, which outlives the box.
  MotionBox(HandlerGuard& guard, QWidget* parent);

  BuildingView* building() const { return building_; }
  PlaybackBar* player() const { return player_; }

  // Nothing to play, nor to draw.
  void Clear();
  // A response of `stories` floors whose largest floor displacement is
  // `peak`, played in `frames` frames `frameInterval` seconds apart from the
  // first on.
  void Show(int stories, double peak, std::size_t frames, double frameInterval);
  // The floors displaced by `floors` (story 1 first) at frame `frame`, `time`
  // seconds.
  void ShowFrame(int frame, std::span<const double> floors, double time);

 private:
  BuildingView* building_;
  PlaybackBar* player_;
};

}  // namespace kelvora

#pragma once
// The controls that play a computed response: 播放/暂停, the speed, the
// instant shown and a slider over the frames, driving a Playback. The
// window draws the frame the playback shows (frameChanged) and tells the bar
// the time of that frame (ShowInstant).
#include <QWidget>
#include <cstddef>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kelvora {

class HandlerGuard;
class Playback;

class PlaybackBar : public QWidget {
  Q_OBJECT

 public:
  // The bar's handlers run in the window's `guard`, which outlives it.
  PlaybackBar(HandlerGuard& guard, QWidget* parent);

  Playback* playback() const { return playback_; }
  // A new response of `frames` frames `frameInterval` seconds apart; with
  // fewer than two there is nothing to play and the controls are disabled.
  // Emits frameChanged(0) when there is a frame.
  void Load(std::size_t frames, double frameInterval);
  // The slider and the time label at `frame`, `time` seconds; the slider
  // moved here emits nothing.
  void ShowInstant(int frame, double time);

  // The controls in the order Tab visits them.
  std::vector<QWidget*> tabOrder() const;

 signals:
  void frameChanged(int frame);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void NamePlayButton();

  HandlerGuard& guard_;
  Playback* playback_;
  QPushButton* PlayButton;
  QComboBox* SpeedBox;
  QSlider* TimeSlider;
  QLabel* TimeLabel;
};

}  // namespace kelvora

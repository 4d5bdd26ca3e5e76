#pragma once
// The playing of a computed response: a position in record time that a timer
// advances at the chosen speed, stepping through the kept frames. Each tick
// advances the position by the speed times the tick interval, so a tick moves
// the picture by the same record time however late the event loop delivers
// it, and playing never holds the event loop.
#include <QObject>
#include <cstddef>

class QTimer;

namespace kelvora {

class Playback : public QObject {
  Q_OBJECT

 public:
  // Milliseconds between two ticks of the timer.
  static constexpr int kTickMilliseconds = 40;

  explicit Playback(QObject* parent = nullptr);

  // A new response to play: `frames` frames, `frameInterval` seconds of
  // record time apart (> 0). Stops and shows frame 0; with no frames there is
  // nothing to play.
  void Load(std::size_t frames, double frameInterval);

  std::size_t frameCount() const { return frames_; }
  std::size_t frame() const { return frame_; }
  bool playing() const;
  double speed() const { return speed_; }
  QTimer* timer() const { return timer_; }

  // Starts from the current frame, or from the first when the last is shown.
  void Play();
  void Pause();
  void Toggle();
  // Shows frame `frame` (clamped to the last); playing goes on from there.
  void Seek(std::size_t frame);
  // Record seconds per second of playing: 1 plays in real time.
  void SetSpeed(double speed);
  // One tick: advances by speed × kTickMilliseconds of record time; at the
  // last frame the playing stops there.
  void Tick();

 signals:
  void frameChanged(int frame);
  void playingChanged(bool playing);

 private:
  void Show(std::size_t frame);

  QTimer* timer_;
  std::size_t frames_ = 0;
  double frameInterval_ = 1.0;
  double speed_ = 1.0;
  // Record time since frame 0; kept apart from the frame so that slow speeds
  // advance by fractions of a frame.
  double position_ = 0.0;
  std::size_t frame_ = 0;
};

}  // namespace kelvora

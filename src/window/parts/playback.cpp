#include "window/parts/playback.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kelvora {

Playback::Playback(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setObjectName(QStringLiteral("PlaybackTimer"));
  timer_->setInterval(kTickMilliseconds);
  connect(timer_, &QTimer::timeout, this, &Playback::Tick);
}

bool Playback::playing() const { return timer_->isActive(); }

void Playback::Load(std::size_t frames, double frameInterval) {
  Pause();
  frames_ = frames;
  frameInterval_ = frameInterval > 0.0 ? frameInterval : 1.0;
  position_ = 0.0;
  frame_ = 0;
  if (frames_ > 0) emit frameChanged(0);
}

void Playback::Play() {
  if (frames_ < 2 || playing()) return;
  if (frame_ + 1 >= frames_) Seek(0);
  timer_->start();
  emit playingChanged(true);
}

void Playback::Pause() {
  if (!playing()) return;
  timer_->stop();
  emit playingChanged(false);
}

void Playback::Toggle() {
  if (playing()) {
    Pause();
  } else {
    Play();
  }
}

void Playback::Seek(std::size_t frame) {
  if (frames_ == 0) return;
  frame = std::min(frame, frames_ - 1);
  position_ = static_cast<double>(frame) * frameInterval_;
  Show(frame);
}

void Playback::SetSpeed(double speed) {
  if (speed > 0.0 && std::isfinite(speed)) speed_ = speed;
}

void Playback::Tick() {
  if (frames_ == 0) return;
  position_ += speed_ * kTickMilliseconds / 1000.0;
  // The frame at or just before the position; a hair of tolerance keeps a
  // position that lands on a frame from rounding down to the one before.
  const double at = std::floor(position_ / frameInterval_ + 1e-9);
  const double last = static_cast<double>(frames_ - 1);
  if (at >= last) {
    position_ = last * frameInterval_;
    Show(frames_ - 1);
    Pause();
    return;
  }
  Show(static_cast<std::size_t>(at));
}

void Playback::Show(std::size_t frame) {
  if (frame == frame_) return;
  frame_ = frame;
  emit frameChanged(static_cast<int>(frame));
}

}  // namespace kelvora

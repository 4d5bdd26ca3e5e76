#include "window/parts/playback_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <array>

#include "window/parts/handler_guard.h"
#include "window/parts/playback.h"
#include "window/text/shown_number.h"

namespace kelvora {

namespace {

constexpr std::array<double, 5> kSpeeds = {0.25, 0.5, 1.0, 2.0, 4.0};
constexpr int kRealTimeSpeed = 2;  // index of 1× in kSpeeds

}  // namespace

PlaybackBar::PlaybackBar(HandlerGuard& guard, QWidget* parent)
    : QWidget(parent), guard_(guard), playback_(new Playback(this)) {
  PlayButton = new QPushButton(this);
  PlayButton->setObjectName(QStringLiteral("PlayButton"));
  PlayButton->setToolTip(tr("Play or pause the building's motion"));
  SpeedBox = new QComboBox(this);
  SpeedBox->setObjectName(QStringLiteral("SpeedBox"));
  for (double speed : kSpeeds) SpeedBox->addItem(tr("%1×").arg(speed));
  SpeedBox->setCurrentIndex(kRealTimeSpeed);
  SpeedBox->setToolTip(tr("Playing speed: record seconds per second"));
  TimeSlider = new QSlider(Qt::Horizontal, this);
  TimeSlider->setObjectName(QStringLiteral("TimeSlider"));
  TimeSlider->setToolTip(tr("The instant shown"));
  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  TimeLabel->setMinimumWidth(90);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PlayButton, 0, 0);
  layout->addWidget(SpeedBox, 0, 1);
  layout->addWidget(TimeLabel, 0, 2);
  layout->addWidget(TimeSlider, 1, 0, 1, 3);

  connect(PlayButton, &QPushButton::clicked, this, [this] { guard_.Run([this] { playback_->Toggle(); }); });
  connect(SpeedBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    guard_.Run([&] {
      if (index >= 0 && index < static_cast<int>(kSpeeds.size())) {
        playback_->SetSpeed(kSpeeds[static_cast<std::size_t>(index)]);
      }
    });
  });
  connect(TimeSlider, &QSlider::valueChanged, this,
          [this](int value) { guard_.Run([&] { playback_->Seek(static_cast<std::size_t>(std::max(value, 0))); }); });
  connect(playback_, &Playback::frameChanged, this, &PlaybackBar::frameChanged);
  connect(playback_, &Playback::playingChanged, this, [this] { NamePlayButton(); });
  Load(0, 1.0);
  NamePlayButton();
}

void PlaybackBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) NamePlayButton();
  QWidget::changeEvent(event);
}

std::vector<QWidget*> PlaybackBar::tabOrder() const { return {PlayButton, SpeedBox, TimeSlider}; }

void PlaybackBar::Load(std::size_t frames, double frameInterval) {
  TimeSlider->setRange(0, static_cast<int>(frames > 0 ? frames - 1 : 0));
  TimeSlider->setEnabled(frames > 1);
  // A page of the slider is a twentieth of the response.
  TimeSlider->setPageStep(static_cast<int>(std::max<std::size_t>(frames / 20, 1)));
  PlayButton->setEnabled(frames > 1);
  if (frames == 0) TimeLabel->clear();
  playback_->Load(frames, frameInterval);
}

void PlaybackBar::ShowInstant(int frame, double time) {
  {
    const QSignalBlocker blocker(TimeSlider);
    TimeSlider->setValue(frame);
  }
  TimeLabel->setText(tr("t = %1 s").arg(FixedNumber(time, 3)));
}

void PlaybackBar::NamePlayButton() { PlayButton->setText(playback_->playing() ? tr("暂停") : tr("播放")); }

}  // namespace kelvora

#include "window/parts/motion_box.h"

#include <QVBoxLayout>

#include "window/parts/building_view.h"
#include "window/parts/playback_bar.h"

namespace kelvora {

MotionBox::MotionBox(HandlerGuard& guard, QWidget* parent)
    : QGroupBox(parent), building_(new BuildingView(this)), player_(new PlaybackBar(guard, this)) {
  setObjectName(QStringLiteral("MotionBox"));
  building_->setObjectName(QStringLiteral("BuildingView"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(building_, 1);
  layout->addWidget(player_);
}

void MotionBox::Clear() {
  player_->Load(0, 1.0);
  building_->Clear();
}

void MotionBox::Show(int stories, double peak, std::size_t frames, double frameInterval) {
  building_->SetBuilding(stories, peak);
  player_->Load(frames, frameInterval);
}

void MotionBox::ShowFrame(int frame, std::span<const double> floors, double time) {
  building_->SetDisplacements(floors, time);
  player_->ShowInstant(frame, time);
}

}  // namespace kelvora

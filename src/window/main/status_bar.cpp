#include "window/main/status_bar.h"

#include "window/text/captions.h"

namespace kelvora {

StatusBar::StatusBar(const std::vector<Panel>& panels, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // The panels are the bar's own children, placed by hand: the bar's layout
  // would add its margins and spacing to every panel's position.
  for (const Panel& panel : panels) {
    auto* label = new QLabel(this);
    // Fixed texts are captions; the others are written by the window.
    if (*panel.text != '\0') SetCaption(label, panel.text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedWidth(panel.width);
    label->setObjectName(QStringLiteral("StatusBar1.Panel%1").arg(panels_.size()));
    panels_.push_back(label);
  }
  PlacePanels();
  // A note is painted by the bar itself, under the panels: they step aside
  // while it shows.
  connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
    for (QLabel* label : panels_) label->setVisible(message.isEmpty());
  });
}

void StatusBar::PlacePanels() {
  int left = 0;
  for (QLabel* label : panels_) {
    label->setGeometry(left, 0, label->width(), height());
    left += label->width();
  }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  PlacePanels();
}

std::string StatusBar::PanelText(int index) const {
  if (index < 0 || index >= PanelCount()) return {};
  return panels_[static_cast<std::size_t>(index)]->text().toStdString();
}

void StatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
}

void StatusBar::ShowNote(const QString& text, int milliseconds) { showMessage(text, milliseconds); }

}  // namespace kelvora

#include "window/status_bar.h"

namespace kelvora {

StatusBar::StatusBar(const std::vector<Panel>& panels, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setStyleSheet("QStatusBar::item { border: none; }");
  for (const Panel& panel : panels) {
    auto* label = new QLabel(QString::fromUtf8(panel.text), this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedWidth(panel.width);
    label->setObjectName(QStringLiteral("StatusBar1.Panel%1").arg(panels_.size()));
    addWidget(label);
    panels_.push_back(label);
  }
}

std::string StatusBar::PanelText(int index) const {
  if (index < 0 || index >= PanelCount()) return {};
  return panels_[static_cast<std::size_t>(index)]->text().toStdString();
}

void StatusBar::SetPanelText(int index, const std::string& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
}

}  // namespace kelvora

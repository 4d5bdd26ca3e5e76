#pragma once
// A status bar of fixed-width text panels addressed by index.
#include <QLabel>
#include <QStatusBar>
#include <string>
#include <vector>

namespace kelvora {

class StatusBar : public QStatusBar {
  Q_OBJECT

 public:
  struct Panel {
    int width;
    const char* text;
  };
  StatusBar(const std::vector<Panel>& panels, QWidget* parent = nullptr);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);

 private:
  std::vector<QLabel*> panels_;
};

}  // namespace kelvora

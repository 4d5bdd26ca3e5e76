#pragma once
// A status bar of fixed-width text panels addressed by index. The panels sit
// side by side from the bar's left edge, each exactly its width, with no
// margins or gaps between them. A passing note (ShowNote) covers the panels
// for a few seconds and then gives them back unchanged.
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
  void ShowNote(const QString& text, int milliseconds = 4000);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlacePanels();
  std::vector<QLabel*> panels_;
};

}  // namespace kelvora

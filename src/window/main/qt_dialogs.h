#pragma once
// The toolkit's own boxes and file dialogs, modal to the window. Their
// message loops keep dispatching timer events, so the animation goes on
// while one of them is open.
#include <map>
#include <memory>

#include "window/parts/dialogs.h"

class QWidget;

namespace kelvora {

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}

  void Message(const std::string& text) override;
  void Error(const std::string& text) override;
  std::optional<std::string> OpenFile(const FileDialogSettings& dialog) override;
  std::vector<std::string> OpenFiles(const FileDialogSettings& dialog) override;
  std::optional<std::string> SaveFile(const FileDialogSettings& dialog) override;
  std::optional<double> AskNumber(const std::string& caption, const std::string& prompt, double value, double minimum,
                                  double maximum, int decimals) override;
  std::optional<int> AskChoice(const std::string& caption, const std::string& prompt,
                               const std::vector<std::string>& items) override;
  SaveChoice AskSaveChanges(const std::string& text) override;
  PropertiesChoice AskDropProperties(const std::string& text, const std::string& buildingFileButton,
                                     const std::string& storyDataButton) override;

  Dialogs& OwnedBy(QWidget* window) override;

 private:
  QWidget* parent_;
  std::map<const QWidget*, std::unique_ptr<QtDialogs>> owned_;
};

}  // namespace kelvora

#include "window/main/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "window/main/file_type_by_name.h"
#include "window/text/captions.h"

namespace kelvora {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
  // Lines of a message are joined by a lone carriage return; the label breaks
  // lines only at line feeds.
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), shown, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The files chosen; none when the user cancelled.
QStringList RunFileDialog(QWidget* parent, const FileDialogSettings& settings, QFileDialog::AcceptMode mode,
                          QFileDialog::FileMode files = QFileDialog::AnyFile) {
  // Shared by every dialog for the whole run; it keeps no state.
  static FileTypeByName fileTypes;
  QFileDialog dialog(parent);
  dialog.setObjectName(QString::fromStdString(settings.name));
  // The toolkit's own dialog, so that its listing goes through the provider
  // above: a platform dialog would guess types by reading files.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&fileTypes);
  dialog.setAcceptMode(mode);
  // Neither single-file dialog insists that the file exists: a name that
  // cannot be opened is reported when the file is read.
  dialog.setFileMode(files);
  // The filters' display texts are captions: they follow the language. A
  // caption may hold several entries separated by ";;", each one an entry of
  // the list.
  QStringList filters = TranslatedCaption(settings.filter.c_str()).split(QStringLiteral(";;"));
  for (const std::string& more : settings.moreFilters) {
    filters << TranslatedCaption(more.c_str()).split(QStringLiteral(";;"));
  }
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.front());
  dialog.setDefaultSuffix(QString::fromStdString(settings.defaultSuffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &settings, filters](const QString& chosen) {
                     if (chosen == filters.front()) {
                       dialog.setDefaultSuffix(QString::fromStdString(settings.defaultSuffix));
                       return;
                     }
                     // "建筑文件 (*.csv)" adds "csv"; an entry of every file adds none.
                     static const QRegularExpression kSuffix(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
                     const QRegularExpressionMatch match = kSuffix.match(chosen);
                     dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : QString());
                   });
  if (!settings.fileName.empty()) dialog.selectFile(QString::fromStdString(settings.fileName));
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<std::string> FirstFile(const QStringList& chosen) {
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

}  // namespace

void QtDialogs::Message(const std::string& text) { ShowBox(parent_, QMessageBox::NoIcon, text); }

void QtDialogs::Error(const std::string& text) { ShowBox(parent_, QMessageBox::Critical, text); }

std::optional<std::string> QtDialogs::OpenFile(const FileDialogSettings& dialog) {
  return FirstFile(RunFileDialog(parent_, dialog, QFileDialog::AcceptOpen));
}

std::vector<std::string> QtDialogs::OpenFiles(const FileDialogSettings& dialog) {
  std::vector<std::string> paths;
  for (const QString& path : RunFileDialog(parent_, dialog, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles)) {
    paths.push_back(path.toStdString());
  }
  return paths;
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogSettings& dialog) {
  return FirstFile(RunFileDialog(parent_, dialog, QFileDialog::AcceptSave));
}

std::optional<double> QtDialogs::AskNumber(const std::string& caption, const std::string& prompt, double value,
                                           double minimum, double maximum, int decimals) {
  bool accepted = false;
  const double number =
      QInputDialog::getDouble(parent_, QString::fromStdString(caption), QString::fromStdString(prompt), value, minimum,
                              maximum, decimals, &accepted);
  if (!accepted) return std::nullopt;
  return number;
}

std::optional<int> QtDialogs::AskChoice(const std::string& caption, const std::string& prompt,
                                        const std::vector<std::string>& items) {
  QStringList texts;
  for (const std::string& item : items) texts.push_back(QString::fromStdString(item));
  bool accepted = false;
  const QString chosen = QInputDialog::getItem(parent_, QString::fromStdString(caption), QString::fromStdString(prompt),
                                               texts, 0, false, &accepted);
  if (!accepted) return std::nullopt;
  const auto index = texts.indexOf(chosen);
  if (index < 0) return std::nullopt;
  return static_cast<int>(index);
}

Dialogs& QtDialogs::OwnedBy(QWidget* window) {
  if (window == parent_) return *this;
  std::unique_ptr<QtDialogs>& owned = owned_[window];
  if (!owned) owned = std::make_unique<QtDialogs>(window);
  return *owned;
}

SaveChoice QtDialogs::AskSaveChanges(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), QString::fromStdString(text),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    default:
      return SaveChoice::Cancel;
  }
}

PropertiesChoice QtDialogs::AskDropProperties(const std::string& text, const std::string& buildingFileButton,
                                              const std::string& storyDataButton) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), QString::fromStdString(text),
                  QMessageBox::NoButton, parent_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* building = box.addButton(QString::fromStdString(buildingFileButton), QMessageBox::AcceptRole);
  building->setObjectName(QStringLiteral("BuildingFileButton"));
  QPushButton* storyData = box.addButton(QString::fromStdString(storyDataButton), QMessageBox::DestructiveRole);
  storyData->setObjectName(QStringLiteral("StoryDataButton"));
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(building);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == building) return PropertiesChoice::BuildingFile;
  if (box.clickedButton() == storyData) return PropertiesChoice::StoryDataOnly;
  return PropertiesChoice::Cancel;
}

}  // namespace kelvora

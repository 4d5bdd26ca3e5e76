#pragma once
// The story data files last opened or saved, newest first, at most eight,
// kept in the user's settings (key kRecentFilesKey, absolute paths) and
// offered in a submenu of the File menu. Choosing an entry asks the window to
// open it; the window removes an entry whose file has gone away.
#include <QObject>
#include <QStringList>
#include <string>

class QAction;
class QMenu;

namespace kelvora {

inline constexpr const char* kRecentFilesKey = "recentFiles";

class RecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxEntries = 8;

  // Inserts the submenu into `parent` before `before` (at the end without it).
  RecentFiles(QMenu* parent, QAction* before);

  QMenu* menu() const { return menu_; }

  // The list as the settings hold it now, newest first.
  QStringList Files() const;

  // Puts `path` (made absolute) first, dropping an older entry of the same
  // file and the ninth one.
  void Add(const std::string& path);
  void Remove(const QString& path);

 signals:
  void openRequested(const QString& path);

 private:
  void Store(QStringList files);
  void Rebuild();

  QMenu* menu_;
};

}  // namespace kelvora

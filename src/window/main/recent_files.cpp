#include "window/main/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "window/text/captions.h"

namespace kelvora {

namespace {

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

RecentFiles::RecentFiles(QMenu* parent, QAction* before) : QObject(parent), menu_(new QMenu(parent)) {
  menu_->setObjectName(QStringLiteral("RecentFilesMenu"));
  SetCaption(menu_, "最近的文件");
  parent->insertMenu(before, menu_);
  // Another window of the program may have changed the list since.
  connect(menu_, &QMenu::aboutToShow, this, &RecentFiles::Rebuild);
  Rebuild();
}

QStringList RecentFiles::Files() const {
  QStringList files = QSettings().value(QString::fromLatin1(kRecentFilesKey)).toStringList();
  files.removeAll(QString());
  if (files.size() > kMaxEntries) files = files.mid(0, kMaxEntries);
  return files;
}

void RecentFiles::Add(const std::string& path) {
  const QString file = Absolute(QString::fromStdString(path));
  QStringList files = Files();
  files.removeAll(file);
  files.prepend(file);
  Store(files.mid(0, kMaxEntries));
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  files.removeAll(path);
  Store(files);
}

void RecentFiles::Store(QStringList files) {
  QSettings().setValue(QString::fromLatin1(kRecentFilesKey), files);
  Rebuild();
}

void RecentFiles::Rebuild() {
  // The entry being chosen may be the one that asks for this rebuild: its
  // action is deleted only once its signal has returned.
  for (QAction* old : menu_->actions()) {
    menu_->removeAction(old);
    old->deleteLater();
  }
  const QStringList files = Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    // "&1 /home/user/tower.dat": the number is the key in the open menu.
    QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file));
    text.replace(QStringLiteral("&"), QStringLiteral("&&")).replace(0, 2, QStringLiteral("&"));
    QAction* action = menu_->addAction(text);
    action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    action->setData(file);
    connect(action, &QAction::triggered, this, [this, file] { emit openRequested(file); });
  }
  menu_->setEnabled(!files.isEmpty());
}

}  // namespace kelvora

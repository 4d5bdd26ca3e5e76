#include "window/main/file_type_by_name.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace kelvora {

namespace {

// Only the name, never the contents; a name that says nothing gives the
// generic type of unknown data.
QMimeType TypeOfName(const QFileInfo& info) {
  return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon FileTypeByName::icon(const QFileInfo& info) const {
  if (info.isDir() || info.isRoot()) return QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
  const QMimeType type = TypeOfName(info);
  const QIcon generic = QFileIconProvider::icon(QAbstractFileIconProvider::File);
  return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
}

QString FileTypeByName::type(const QFileInfo& info) const {
  if (info.isDir() || info.isRoot()) return QFileIconProvider::type(info);
  return TypeOfName(info).comment();
}

}  // namespace kelvora

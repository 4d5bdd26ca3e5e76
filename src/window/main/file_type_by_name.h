#pragma once
// The icon provider of the file dialogs. It tells a file's type and icon from
// its name alone: the toolkit's own provider reads a file's first bytes to
// guess its type, and a file that never answers a read (/proc/kmsg, a device)
// would block the dialog, and with it the window, for good.
#include <QFileIconProvider>

namespace kelvora {

class FileTypeByName : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

}  // namespace kelvora

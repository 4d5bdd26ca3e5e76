#include "window/parts/record_store.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include "window/text/shown_number.h"

namespace kelvora {

void RecordStore::Add(const LoadedRecord& record) {
  std::erase_if(records_, [&record](const LoadedRecord& kept) {
    return kept.record == record.record || (!record.path.isEmpty() && kept.path == record.path);
  });
  records_.insert(records_.begin(), record);
  if (records_.size() > kMaxRecords) records_.resize(kMaxRecords);
  emit changed();
}

RecordStore& LoadedRecords() {
  static RecordStore store;
  return store;
}

RecentRecordButton::RecentRecordButton(QWidget* parent, const char* name)
    : QToolButton(parent), menu_(new QMenu(this)) {
  setObjectName(QString::fromLatin1(name));
  menu_->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
  setMenu(menu_);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(&LoadedRecords(), &RecordStore::changed, this, [this] { Rebuild(); });
  Rebuild();
}

void RecentRecordButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Rebuild();
  QToolButton::changeEvent(event);
}

void RecentRecordButton::Rebuild() {
  setText(tr("最近的记录"));
  setToolTip(tr("A record loaded before in this or another analysis window, without reading its file again"));
  // The actions go later: this may run while one of them is being handled.
  for (QAction* old : menu_->actions()) {
    menu_->removeAction(old);
    old->deleteLater();
  }
  for (const LoadedRecord& loaded : LoadedRecords().records()) {
    QAction* action = menu_->addAction(tr("%1 · %n 点 · dt = %3 s", nullptr, static_cast<int>(loaded.record->steps()))
                                           .arg(loaded.name)
                                           .arg(WithLocaleSeparator(QString::number(loaded.record->dt, 'g', 6))));
    action->setToolTip(loaded.path);
    // A copy: the store may change while the choice is handled.
    connect(action, &QAction::triggered, this, [this, loaded] { emit chosen(loaded); });
  }
  menu_->setToolTipsVisible(true);
  setEnabled(!LoadedRecords().records().empty());
}

}  // namespace kelvora

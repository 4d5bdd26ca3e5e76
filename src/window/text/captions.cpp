#include "window/text/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>

namespace kelvora {

namespace {

// Dynamic properties: the Chinese source of the caption and, for labels, the
// designed width.
constexpr const char* kSourceProperty = "kelvoraCaptionSource";
constexpr const char* kDesignWidthProperty = "kelvoraDesignWidth";

void Remember(QObject* object, const char* source) { object->setProperty(kSourceProperty, QString::fromUtf8(source)); }

void ApplyLabel(QLabel* label, const QString& text) {
  QVariant design = label->property(kDesignWidthProperty);
  if (!design.isValid()) {
    design = label->width();
    label->setProperty(kDesignWidthProperty, design);
  }
  label->setText(text);
  const int wanted = std::max(design.toInt(), label->sizeHint().width());
  if (wanted != label->width()) label->resize(wanted, label->height());
}

void Apply(QObject* object, const QString& source) {
  const QString text = TranslatedCaption(source);
  if (auto* label = qobject_cast<QLabel*>(object)) {
    ApplyLabel(label, text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
    box->setTitle(text);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  }
}

template <class Control>
void Set(Control* control, const char* source) {
  Remember(control, source);
  Apply(control, QString::fromUtf8(source));
}

}  // namespace

QString TranslatedCaption(const char* source) { return QCoreApplication::translate(kCaptionContext, source); }

QString TranslatedCaption(const QString& source) { return TranslatedCaption(source.toUtf8().constData()); }

QString TranslatedCaption(const char* source, int n) {
  return QCoreApplication::translate(kCaptionContext, source, nullptr, n);
}

void SetCaption(QLabel* label, const char* source) { Set(label, source); }
void SetCaption(QAbstractButton* button, const char* source) { Set(button, source); }
void SetCaption(QGroupBox* box, const char* source) { Set(box, source); }
void SetCaption(QMenu* menu, const char* source) { Set(menu, source); }
void SetCaption(QAction* action, const char* source) { Set(action, source); }

void RetranslateCaptions(QObject* root) {
  QList<QObject*> objects = root->findChildren<QObject*>();
  objects.prepend(root);
  for (QObject* object : objects) {
    const QVariant source = object->property(kSourceProperty);
    if (source.isValid()) Apply(object, source.toString());
  }
}

}  // namespace kelvora

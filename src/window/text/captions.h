#pragma once
// Captions are written in the source as their Chinese text, which is also
// what the window shows by default. The catalogue of the chosen language
// (context kCaptionContext in translations/kelvora_*.ts) supplies the text
// shown instead. A control given its caption through SetCaption remembers the
// Chinese source, so a change of language re-translates it at once
// (RetranslateCaptions); windows created later translate when they are built.
//
// Only captions go through here: menus, labels, buttons, group boxes, status
// panels and the file dialogs' filters. Messages of the system (error texts,
// the About text, the mode list, grid headings) never do.
//
// The analysis windows translate their own captions with tr(), in the context
// of their class, where the same Chinese word may want other English (楼层 is
// "Stories" here, "Story" over a table column); each gives them again in its
// Retranslate on QEvent::LanguageChange.
#include <QString>

class QAction;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QMenu;
class QObject;
class QWidget;

namespace kelvora {

// The translation context of the captions given here.
inline constexpr const char* kCaptionContext = "Kelvora";

// The caption for a UTF-8 Chinese source in the current language.
QString TranslatedCaption(const char* source);
QString TranslatedCaption(const QString& source);
// The same for a source that counts `n` things with %n, in the form of the
// language for that count ("1 cell", "2 cells").
QString TranslatedCaption(const char* source, int n);

// Sets the caption and remembers its source. A label whose translated text
// is wider than its designed box widens to the right for that language; it
// gets its designed width back when the text fits again.
void SetCaption(QLabel* label, const char* source);
void SetCaption(QAbstractButton* button, const char* source);
void SetCaption(QGroupBox* box, const char* source);
void SetCaption(QMenu* menu, const char* source);
void SetCaption(QAction* action, const char* source);

// Re-applies the current language to `root` and every object below it that
// got its caption through SetCaption.
void RetranslateCaptions(QObject* root);

}  // namespace kelvora

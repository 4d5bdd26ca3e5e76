#pragma once
// The language of the captions: Chinese, the language the captions are
// written in, or English from the catalogue translations/kelvora_en.ts, which
// the build compiles into the program. The choice is kept in the user's
// settings under kLanguageKey and applies to every window at once.
#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QSettings;

namespace kelvora {

enum class Language { Chinese, English };

// Settings key; its values are "zh" and "en". Anything else means Chinese.
inline constexpr const char* kLanguageKey = "language";

Language SavedLanguage(const QSettings& settings);

// The language whose captions the application shows now.
Language CurrentLanguage();

// Installs the catalogue of `language` for the whole application (removes it
// for Chinese; for Chinese the toolkit's own catalogue qtbase_zh_CN instead,
// when the system has it) and re-translates the captions of every open window before it
// returns: the SetCaption captions and, through QEvent::LanguageChange, those
// a window names itself.
void ApplyLanguage(Language language);

// Applies `language` and remembers it in `settings`.
void ChooseLanguage(Language language, QSettings& settings);

// The submenu Language with the two choices, each named in its own
// language; the current one is checked. Choosing one applies it and keeps it
// in the user's settings.
class LanguageMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the submenu at the end of `parent`.
  explicit LanguageMenu(QMenu* parent);

  QMenu* menu() const { return menu_; }
  QAction* chinese() const { return chinese_; }
  QAction* english() const { return english_; }

 private:
  QMenu* menu_;
  QActionGroup* group_;
  QAction* chinese_;
  QAction* english_;
};

}  // namespace kelvora

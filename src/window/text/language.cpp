#include "window/text/language.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QSettings>
#include <QTranslator>
#include <QWidget>
#include <memory>

#include "window/text/captions.h"

namespace kelvora {

namespace {

// The catalogue compiled from translations/kelvora_en.ts.
constexpr const char* kEnglishCatalogue = ":/i18n/kelvora_en.qm";
// The toolkit's own texts (file dialogs, standard buttons) are English in
// the toolkit; in Chinese they come from its catalogue, which the system
// installs (Debian: qt6-translations-l10n).
constexpr const char* kToolkitChineseCatalogue = "qtbase_zh_CN";

struct LanguageState {
  Language current = Language::Chinese;
  std::unique_ptr<QTranslator> translator;
  std::unique_ptr<QTranslator> toolkit;
};

LanguageState& State() {
  static LanguageState state;
  return state;
}

const char* SettingValue(Language language) { return language == Language::English ? "en" : "zh"; }

}  // namespace

Language SavedLanguage(const QSettings& settings) {
  return settings.value(QString::fromLatin1(kLanguageKey)).toString() == QLatin1String("en") ? Language::English
                                                                                             : Language::Chinese;
}

Language CurrentLanguage() { return State().current; }

void ApplyLanguage(Language language) {
  LanguageState& state = State();
  if (state.translator) {
    QCoreApplication::removeTranslator(state.translator.get());
    state.translator.reset();
  }
  if (state.toolkit) {
    QCoreApplication::removeTranslator(state.toolkit.get());
    state.toolkit.reset();
  }
  state.current = Language::Chinese;
  if (language == Language::Chinese) {
    auto toolkit = std::make_unique<QTranslator>();
    // Without the system's catalogue the toolkit's texts stay English.
    if (toolkit->load(QString::fromLatin1(kToolkitChineseCatalogue),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(toolkit.get())) {
      state.toolkit = std::move(toolkit);
    }
  }
  if (language == Language::English) {
    auto translator = std::make_unique<QTranslator>();
    // The catalogue is part of the program; without it the captions stay
    // Chinese.
    if (translator->load(QString::fromLatin1(kEnglishCatalogue)) &&
        QCoreApplication::installTranslator(translator.get())) {
      state.translator = std::move(translator);
      state.current = Language::English;
    }
  }
  for (QWidget* window : QApplication::topLevelWidgets()) RetranslateCaptions(window);
  // Installing or removing a catalogue posts QEvent::LanguageChange to the
  // windows; those that compose captions from what they show (the analysis
  // windows) name them again on it. Delivered now, so that every open window
  // speaks the new language when this returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void ChooseLanguage(Language language, QSettings& settings) {
  ApplyLanguage(language);
  settings.setValue(QString::fromLatin1(kLanguageKey), QString::fromLatin1(SettingValue(language)));
}

LanguageMenu::LanguageMenu(QMenu* parent) : QObject(parent), menu_(new QMenu(parent)), group_(new QActionGroup(this)) {
  menu_->setObjectName(QStringLiteral("LanguageMenu"));
  // Named in both languages, so that it can be found by someone who reads
  // only one of them.
  SetCaption(menu_, "语言 (Language)");
  parent->addMenu(menu_);
  // Each language is named in its own language, never translated.
  chinese_ = menu_->addAction(QString::fromUtf8("中文"));
  chinese_->setObjectName(QStringLiteral("LanguageChinese"));
  english_ = menu_->addAction(QStringLiteral("English"));
  english_->setObjectName(QStringLiteral("LanguageEnglish"));
  for (QAction* action : {chinese_, english_}) {
    action->setCheckable(true);
    group_->addAction(action);
  }
  (CurrentLanguage() == Language::English ? english_ : chinese_)->setChecked(true);
  connect(chinese_, &QAction::triggered, this, [] {
    QSettings settings;
    ChooseLanguage(Language::Chinese, settings);
  });
  connect(english_, &QAction::triggered, this, [] {
    QSettings settings;
    ChooseLanguage(Language::English, settings);
  });
}

}  // namespace kelvora

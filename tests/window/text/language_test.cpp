// The language choice: kept in the settings, applied at once from the menu.
#include "window/text/language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QWidget>

#include "window/text/captions.h"

namespace kelvora::testing {
namespace {

// Checks how the stored language is read back, how a menu choice reaches texts already on screen,
// and how the toolkit's own texts follow. The language in force outlives a single test, so the
// teardown switches back to Chinese, which the menu test expects to find checked. Settings are
// emptied both before and after a test, the last time after that switch, so no stored choice
// carries over.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { QSettings().clear(); }
  void TearDown() override {
    ApplyLanguage(Language::Chinese);
    QSettings().clear();
  }
};

TEST_F(LanguageTest, TheSettingReadsAsChineseUnlessItSaysEnglish) {
  // Only the exact lower-case "en" selects English; "EN", an unknown code, an empty value and an
  // absent key all fall back to Chinese.
  const std::pair<const char*, Language> cases[] = {
      {nullptr, Language::Chinese}, {"zh", Language::Chinese}, {"en", Language::English},
      {"EN", Language::Chinese},    {"fr", Language::Chinese}, {"", Language::Chinese},
  };
  for (const auto& [value, expected] : cases) {
    QSettings settings;
    settings.remove(QString::fromLatin1(kLanguageKey));
    // A null row leaves the key absent, while "" stores an empty value, so the two cases stay
    // distinct.
    if (value) settings.setValue(QString::fromLatin1(kLanguageKey), QString::fromLatin1(value));
    EXPECT_EQ(SavedLanguage(settings), expected) << (value ? value : "(unset)");
  }
}

TEST_F(LanguageTest, TheMenuAppliesTheChoiceAtOnceAndRemembersIt) {
  QWidget window;
  auto* label = new QLabel(&window);
  SetCaption(label, "周期");
  QMenu help;
  LanguageMenu languages(&help);
  window.show();

  ASSERT_TRUE(help.actions().contains(languages.menu()->menuAction()));
  EXPECT_EQ(languages.chinese()->text(), QString::fromUtf8("中文"));
  EXPECT_EQ(languages.english()->text(), QStringLiteral("English"));
  EXPECT_TRUE(languages.chinese()->isChecked());
  EXPECT_EQ(languages.menu()->title(), QString::fromUtf8("语言 (Language)"));

  // No events are processed before the checks below, so the label and menu title must have changed
  // by the time trigger() returns.
  languages.english()->trigger();
  EXPECT_EQ(label->text(), QStringLiteral("Period"));
  EXPECT_EQ(languages.menu()->title(), QStringLiteral("Language"));
  EXPECT_TRUE(languages.english()->isChecked());
  EXPECT_FALSE(languages.chinese()->isChecked());
  // The names of the languages themselves are never translated.
  EXPECT_EQ(languages.chinese()->text(), QString::fromUtf8("中文"));
  EXPECT_EQ(SavedLanguage(QSettings()), Language::English);

  // A menu built later shows the language in force.
  QMenu another;
  LanguageMenu again(&another);
  EXPECT_TRUE(again.english()->isChecked());

  languages.chinese()->trigger();
  EXPECT_EQ(label->text(), QString::fromUtf8("周期"));
  EXPECT_EQ(SavedLanguage(QSettings()), Language::Chinese);
  // The raw value is checked too, because SavedLanguage would also report Chinese if the key were
  // missing.
  EXPECT_EQ(QSettings().value(QString::fromLatin1(kLanguageKey)).toString(), QStringLiteral("zh"));
}

// The toolkit's own texts (standard buttons, file dialogs) follow the
// language: Chinese from the system's catalogue, English without it.
TEST_F(LanguageTest, TheToolkitsOwnTextsFollowTheLanguage) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFile::exists(folder + QStringLiteral("/qtbase_zh_CN.qm"))) {
    GTEST_SKIP() << "the toolkit's Chinese catalogue (qt6-translations-l10n) is not installed";
  }
  // Builds a new button box on each call, so the text is looked up under the language then in
  // force.
  const auto cancelText = [] {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
  };
  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
  EXPECT_EQ(cancelText(), QString::fromUtf8("取消"));
  ApplyLanguage(Language::English);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  // The button text may carry an & marking its shortcut letter, as in "&Cancel", so it is stripped
  // before comparing.
  EXPECT_EQ(cancelText().remove(QChar('&')), QStringLiteral("Cancel"));
  ApplyLanguage(Language::Chinese);
}

}  // namespace
}  // namespace kelvora::testing

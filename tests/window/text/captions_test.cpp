// Captions given through SetCaption follow the language at once; the
// compiled catalogue holds every entry of its source, each translated.
#include "window/text/captions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QWidget>
#include <QXmlStreamReader>
#include <utility>
#include <vector>

#include "han_text.h"
#include "window/text/language.h"

namespace kelvora::testing {
namespace {

// Restores the default language after each test.
class CaptionsTest : public ::testing::Test {
 protected:
  void TearDown() override { ApplyLanguage(Language::Chinese); }
};

struct CatalogueEntry {
  QString context;
  QString source;
  QString translation;
  bool finished;
  QString disambiguation;  // the entry's <comment>, tr()'s second argument
  // An entry that counts with %n: its forms for one and for more.
  std::vector<QString> numerus;
};

std::vector<CatalogueEntry> ReadCatalogue(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::vector<CatalogueEntry> entries;
  QString context;
  bool numerus = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("message"))
      numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) entries.push_back({context, xml.readElementText(), {}, false, {}, {}});
    if (xml.name() == QLatin1String("comment") && !entries.empty())
      entries.back().disambiguation = xml.readElementText();
    if (xml.name() == QLatin1String("translation") && !entries.empty()) {
      entries.back().finished = !xml.attributes().hasAttribute(QStringLiteral("type"));
      // A counting entry's forms follow as elements of their own.
      if (!numerus) entries.back().translation = xml.readElementText();
    }
    if (xml.name() == QLatin1String("numerusform") && !entries.empty()) {
      entries.back().numerus.push_back(xml.readElementText());
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return entries;
}

TEST_F(CaptionsTest, TheBuiltEnglishCatalogueTranslatesEveryEntryOfItsSource) {
  const std::vector<CatalogueEntry> entries =
      ReadCatalogue(QDir(QStringLiteral(KELVORA_TRANSLATIONS_DIR)).filePath(QStringLiteral("kelvora_en.ts")));
  ASSERT_FALSE(entries.empty());
  // The main window's captions share one context; windows that translate
  // with their own class's tr() have theirs.
  EXPECT_EQ(entries.front().context, QLatin1String(kCaptionContext));
  QTranslator compiled;
  ASSERT_TRUE(compiled.load(QStringLiteral(":/i18n/kelvora_en.qm")));
  for (const CatalogueEntry& entry : entries) {
    const std::string name = entry.source.toStdString();
    EXPECT_TRUE(entry.finished) << name;
    const QByteArray disambiguation = entry.disambiguation.toUtf8();
    const auto translate = [&](int n) {
      return compiled.translate(entry.context.toUtf8().constData(), entry.source.toUtf8().constData(),
                                entry.disambiguation.isEmpty() ? nullptr : disambiguation.constData(), n);
    };
    if (entry.numerus.empty()) {
      EXPECT_FALSE(entry.translation.isEmpty()) << name;
      EXPECT_FALSE(HasHan(entry.translation)) << name;
      EXPECT_EQ(translate(-1), entry.translation) << name;
      continue;
    }
    // English has a form for one and one for more, each counting with %n.
    ASSERT_EQ(entry.numerus.size(), 2U) << name;
    EXPECT_TRUE(entry.source.contains(QStringLiteral("%n"))) << name;
    for (const QString& form : entry.numerus) {
      EXPECT_FALSE(HasHan(form)) << name;
      EXPECT_TRUE(form.contains(QStringLiteral("%n"))) << name;
    }
    EXPECT_EQ(translate(1), entry.numerus[0]) << name;
    EXPECT_EQ(translate(2), entry.numerus[1]) << name;
    EXPECT_EQ(translate(0), entry.numerus[1]) << name;
  }
}

// A count of things that can be one is said in the English form for its
// count: no "1 records". Counts of stories and modes (two or more in every
// building) and counts written after a colon ("stories: 12") need no forms.
TEST_F(CaptionsTest, EveryCountThatCanBeOneHasItsEnglishFormsForOneAndMore) {
  static const QRegularExpression kCounted(
      QStringLiteral("%\\d (?:[a-z-]+ )?(?:records|steps|points|samples|cells|dampers|iterations|histories|levels|"
                     "runs|lines|files|values)\\b"));
  int counting = 0;
  for (const CatalogueEntry& entry :
       ReadCatalogue(QDir(QStringLiteral(KELVORA_TRANSLATIONS_DIR)).filePath(QStringLiteral("kelvora_en.ts")))) {
    EXPECT_FALSE(entry.translation.contains(kCounted)) << entry.translation.toStdString();
    if (!entry.numerus.empty()) ++counting;
  }
  EXPECT_GT(counting, 20);
  // Through the installed catalogue, as the windows ask it.
  ApplyLanguage(Language::English);
  EXPECT_EQ(QCoreApplication::translate("kelvora::IsolationPage", "完成：%n 条记录。", nullptr, 1),
            QStringLiteral("Done: 1 record."));
  EXPECT_EQ(QCoreApplication::translate("kelvora::IsolationPage", "完成：%n 条记录。", nullptr, 7),
            QStringLiteral("Done: 7 records."));
  EXPECT_EQ(TranslatedCaption("已粘贴 %n 个单元格", 1), QStringLiteral("Pasted 1 cell"));
  // In Chinese the count is put in as it is.
  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(TranslatedCaption("已粘贴 %n 个单元格", 1), QString::fromUtf8("已粘贴 1 个单元格"));
}

// Every entry of the catalogue is a text the window's sources still write: an
// entry whose text the code no longer has is one to remove with the code.
TEST_F(CaptionsTest, EveryEntryOfTheCatalogueIsATextTheSourcesWrite) {
  QString sources;
  QDirIterator files(QStringLiteral(KELVORA_SOURCE_DIR "/src/window"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    sources += QString::fromUtf8(file.readAll());
  }
  // Literals written on several lines are one text.
  sources.remove(QRegularExpression(QStringLiteral("\"\\s+\"")));
  const std::vector<CatalogueEntry> entries =
      ReadCatalogue(QDir(QStringLiteral(KELVORA_TRANSLATIONS_DIR)).filePath(QStringLiteral("kelvora_en.ts")));
  ASSERT_FALSE(entries.empty());
  for (const CatalogueEntry& entry : entries) {
    QString literal = entry.source;
    literal.replace(QChar('\\'), QStringLiteral("\\\\"))
        .replace(QChar('"'), QStringLiteral("\\\""))
        .replace(QChar('\n'), QStringLiteral("\\n"));
    EXPECT_TRUE(sources.contains(QChar('"') + literal + QChar('"'))) << entry.source.toStdString();
  }
}

TEST_F(CaptionsTest, EveryKindOfCaptionFollowsTheLanguageBackAndForth) {
  QWidget window;
  auto* label = new QLabel(&window);
  label->setGeometry(64, 48, 24, 14);
  auto* button = new QPushButton(&window);
  auto* box = new QGroupBox(&window);
  auto* menu = new QMenu(&window);
  auto* action = menu->addAction(QString());
  SetCaption(label, "频率");
  SetCaption(button, "计算");
  SetCaption(box, "结果");
  SetCaption(menu, "文件");
  SetCaption(action, "打开");
  window.show();

  const auto captions = [&] {
    return std::vector<QString>{label->text(), button->text(), box->title(), menu->title(), action->text()};
  };
  const std::vector<QString> chinese = {QString::fromUtf8("频率"), QString::fromUtf8("计算"), QString::fromUtf8("结果"),
                                        QString::fromUtf8("文件"), QString::fromUtf8("打开")};
  EXPECT_EQ(captions(), chinese);
  EXPECT_EQ(label->width(), 24);

  ApplyLanguage(Language::English);
  EXPECT_EQ(CurrentLanguage(), Language::English);
  const std::vector<QString> english = {QStringLiteral("Freq."), QStringLiteral("Calculate"), QStringLiteral("Results"),
                                        QStringLiteral("File"), QStringLiteral("Open")};
  EXPECT_EQ(captions(), english);
  // A wider text widens its label to the right; it shrinks back with Chinese.
  EXPECT_GE(label->width(), label->sizeHint().width());
  EXPECT_EQ(label->x(), 64);

  ApplyLanguage(Language::Chinese);
  EXPECT_EQ(CurrentLanguage(), Language::Chinese);
  EXPECT_EQ(captions(), chinese);
  EXPECT_EQ(label->geometry(), QRect(64, 48, 24, 14));
}

TEST_F(CaptionsTest, ACaptionSetWhileEnglishIsShownComesInEnglishAndUnknownSourcesStayAsWritten) {
  ApplyLanguage(Language::English);
  QGroupBox box;
  SetCaption(&box, "楼层信息");
  EXPECT_EQ(box.title(), QStringLiteral("Stories"));
  EXPECT_EQ(TranslatedCaption("数据文件 (*.dat)"), QStringLiteral("Data files (*.dat)"));
  // A text that is not in the catalogue is shown as written, never lost.
  EXPECT_EQ(TranslatedCaption("没有这个"), QString::fromUtf8("没有这个"));
}

}  // namespace
}  // namespace kelvora::testing

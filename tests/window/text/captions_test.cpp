// Captions given through SetCaption follow the language at once; the
// compiled catalogue holds every entry of its source, each translated.
#include "window/text/captions.h"

#include <gtest/gtest.h>

#include <QAction>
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
};

std::vector<CatalogueEntry> ReadCatalogue(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::vector<CatalogueEntry> entries;
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) entries.push_back({context, xml.readElementText(), {}, false, {}});
    if (xml.name() == QLatin1String("comment") && !entries.empty())
      entries.back().disambiguation = xml.readElementText();
    if (xml.name() == QLatin1String("translation") && !entries.empty()) {
      const bool unfinished = xml.attributes().hasAttribute(QStringLiteral("type"));
      entries.back().translation = xml.readElementText();
      entries.back().finished = !unfinished;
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
    EXPECT_FALSE(entry.translation.isEmpty()) << name;
    EXPECT_FALSE(HasHan(entry.translation)) << name;
    const QByteArray disambiguation = entry.disambiguation.toUtf8();
    EXPECT_EQ(compiled.translate(entry.context.toUtf8().constData(), entry.source.toUtf8().constData(),
                                 entry.disambiguation.isEmpty() ? nullptr : disambiguation.constData()),
              entry.translation)
        << name;
  }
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

// 文件 > 最近的文件: the last eight story files opened or saved, kept in the
// user's settings; an entry whose file has gone away leaves with a message.
#include "window/main/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

QStringList EntryTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { QSettings().clear(); }
  void TearDown() override { QSettings().clear(); }
};

TEST_F(RecentFilesTest, KeepsTheEightNewestFirstWithoutRepeatsAsAbsolutePaths) {
  QMenu file;
  QAction* exit = file.addAction(QStringLiteral("exit"));
  RecentFiles recent(&file, exit);
  EXPECT_EQ(file.actions().indexOf(recent.menu()->menuAction()), 0);
  EXPECT_EQ(recent.menu()->title(), QString::fromUtf8("最近的文件"));
  EXPECT_FALSE(recent.menu()->isEnabled());

  for (int i = 1; i <= 10; ++i) recent.Add("/data/b" + std::to_string(i) + ".dat");
  QStringList expected;
  for (int i = 10; i >= 3; --i) expected << QStringLiteral("/data/b%1.dat").arg(i);
  EXPECT_EQ(recent.Files(), expected);
  EXPECT_TRUE(recent.menu()->isEnabled());

  // Opening a listed file again moves it to the top; a relative or untidy
  // name is the same file.
  recent.Add("/data/./b5.dat");
  EXPECT_EQ(recent.Files().size(), 8);
  EXPECT_EQ(recent.Files().front(), QStringLiteral("/data/b5.dat"));
  EXPECT_EQ(recent.Files().count(QStringLiteral("/data/b5.dat")), 1);
  recent.Add("relative.dat");
  EXPECT_EQ(recent.Files().front(), QDir::current().absoluteFilePath(QStringLiteral("relative.dat")));

  // The menu lists them numbered, an ampersand in a name shown as itself.
  recent.Add("/data/R&D tower.dat");
  QCoreApplication::processEvents();
  const QStringList texts = EntryTexts(recent.menu());
  ASSERT_EQ(texts.size(), 8);
  EXPECT_EQ(texts[0], QStringLiteral("&1 /data/R&&D tower.dat"));
  EXPECT_EQ(texts[2], QStringLiteral("&3 /data/b5.dat"));

  // Another list on the same settings (a later run) sees the same files.
  QMenu other;
  RecentFiles again(&other, nullptr);
  EXPECT_EQ(again.Files(), recent.Files());
  EXPECT_EQ(EntryTexts(again.menu()), texts);

  QSignalSpy asked(&recent, &RecentFiles::openRequested);
  recent.menu()->actions()[2]->trigger();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0][0].toString(), QStringLiteral("/data/b5.dat"));

  recent.Remove(QStringLiteral("/data/b5.dat"));
  EXPECT_FALSE(recent.Files().contains(QStringLiteral("/data/b5.dat")));
  EXPECT_EQ(recent.Files().size(), 7);
}

TEST_F(RecentFilesTest, IgnoresEmptyAndSurplusEntriesInTheSettings) {
  QStringList stored;
  for (int i = 1; i <= 12; ++i) stored << (i == 2 ? QString() : QStringLiteral("/s/%1.dat").arg(i));
  QSettings().setValue(QString::fromLatin1(kRecentFilesKey), stored);
  QMenu file;
  RecentFiles recent(&file, nullptr);
  ASSERT_EQ(recent.Files().size(), 8);
  EXPECT_EQ(recent.Files().front(), QStringLiteral("/s/1.dat"));
  EXPECT_EQ(recent.Files()[1], QStringLiteral("/s/3.dat"));
  EXPECT_EQ(recent.menu()->actions().size(), 8);
}

class WindowRecentFilesTest : public WindowTest, public ScratchFolder {
 protected:
  QMenu* Recent() const { return Find<QMenu>("RecentFilesMenu"); }
  QStringList Listed() const {
    QStringList files;
    for (const QAction* action : Recent()->actions()) files << action->data().toString();
    return files;
  }
  void Run(const char* action, std::optional<std::string> answer) {
    dialogs_->answers.push_back(std::move(answer));
    Find<QAction>(action)->trigger();
  }
};

TEST_F(WindowRecentFilesTest, SitsInTheFileMenuBeforeExportAndExitAndListsWhatWasSavedOrOpened) {
  const QList<QAction*> file = Find<QMenu>("N1")->actions();
  const int recentAt = static_cast<int>(file.indexOf(Recent()->menuAction()));
  EXPECT_EQ(recentAt, static_cast<int>(file.indexOf(Find<QAction>("N7"))) + 1);
  EXPECT_LT(recentAt, file.indexOf(Find<QAction>("N8")));
  EXPECT_TRUE(Listed().isEmpty());

  Run("N7", Path("saved.dat"));
  WriteBytes(Path("other.dat"), "2\n1\n2\n3\n4\n");
  Run("N6", Path("other.dat"));
  // Cancelled dialogs and files that do not open add nothing.
  Run("N6", std::nullopt);
  Run("N7", std::nullopt);
  Run("N6", Path("missing.dat"));
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_EQ(Listed(),
            QStringList({QString::fromStdString(Path("other.dat")), QString::fromStdString(Path("saved.dat"))}));

  // Choosing an entry opens it as 打开 does, without a dialog.
  const std::size_t asked = dialogs_->asked.size();
  Recent()->actions()[1]->trigger();
  EXPECT_EQ(dialogs_->asked.size(), asked);
  EXPECT_EQ(Spinner()->value(), 12);
  EXPECT_EQ(StoryTable()->Cell(1, 12), kDefaultStoryData[11].mass);
  EXPECT_EQ(Listed().front(), QString::fromStdString(Path("saved.dat")));
  EXPECT_EQ(dialogs_->errors.size(), 1u);
}

TEST_F(WindowRecentFilesTest, AnEntryWhoseFileWentAwayLeavesWithTheOpenMessageAndABadFileStays) {
  WriteBytes(Path("gone.dat"), "3\n1\n1\n1\n1\n1\n1\n");
  WriteBytes(Path("bad.dat"), "3\n1\n1\n1\n1\n1\n1\n");
  Run("N6", Path("bad.dat"));
  Run("N6", Path("gone.dat"));
  ASSERT_TRUE(dialogs_->errors.empty());
  ASSERT_EQ(Listed().size(), 2);
  WriteBytes(Path("bad.dat"), "three\n");
  ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("gone.dat"))));
  // What 打开 shows for the same missing file.
  Run("N6", Path("gone.dat"));
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  const std::string openMessage = dialogs_->errors[0];
  EXPECT_NE(openMessage.find("gone.dat"), std::string::npos);

  StoryTable()->SetCell(1, 1, "kept");
  Recent()->actions()[0]->trigger();  // gone.dat
  ASSERT_EQ(dialogs_->errors.size(), 2u);
  EXPECT_EQ(dialogs_->errors[1], openMessage);
  EXPECT_EQ(Listed(), QStringList({QString::fromStdString(Path("bad.dat"))}));
  EXPECT_EQ(StoryTable()->Cell(1, 1), "kept");
  EXPECT_EQ(Spinner()->value(), 3);

  // A file that is there but does not read stays listed; its error is shown.
  Recent()->actions()[0]->trigger();
  ASSERT_EQ(dialogs_->errors.size(), 3u);
  EXPECT_EQ(dialogs_->errors[2], "'three' is not a valid integer value.");
  EXPECT_EQ(Listed(), QStringList({QString::fromStdString(Path("bad.dat"))}));
}

}  // namespace
}  // namespace kelvora::testing

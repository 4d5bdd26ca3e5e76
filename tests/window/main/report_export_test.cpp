// 文件 > 导出计算书…: the dialog's choices reach the batch tool's report,
// which is written for the building the window holds; cancel writes nothing;
// a spectrum the report refuses is shown as an error.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

class ReportExportTest : public WindowTest, public ScratchFolder {
 protected:
  // Runs `fill` on the report dialog once it is open, then presses `button`.
  void Export(const std::function<void(QDialog*)>& fill, bool accept = true) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), QStringLiteral("ReportExportDialog"));
      seen = true;
      fill(dialog);
      if (accept) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReportOk")), Qt::LeftButton);
      } else {
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    Find<QAction>("ExportReport")->trigger();
    EXPECT_TRUE(seen);
  }
  template <class T>
  static T* Child(QDialog* dialog, const char* name) {
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
};

TEST_F(ReportExportTest, WritesTheChosenSectionsInTheChosenLanguageAndType) {
  QAction* action = Find<QAction>("ExportReport");
  EXPECT_EQ(action->text(), QString::fromUtf8("导出计算书…"));
  const QList<QAction*> file = Find<QMenu>("N1")->actions();
  EXPECT_LT(file.indexOf(action), file.indexOf(Find<QAction>("N8")));

  const std::string path = Path("report.html");
  dialogs_->answers.push_back(path);
  Export([](QDialog* dialog) {
    Retype(Child<QLineEdit>(dialog, "ReportHeights"), QStringLiteral("3.5"));
    Retype(Child<QLineEdit>(dialog, "ReportTitle"), QStringLiteral("Tower A"));
    Child<QComboBox>(dialog, "ReportLanguage")->setCurrentIndex(1);
    Child<QComboBox>(dialog, "ReportType")->setCurrentIndex(1);
  });
  EXPECT_TRUE(dialogs_->errors.empty()) << (dialogs_->errors.empty() ? "" : dialogs_->errors[0]);
  ASSERT_EQ(dialogs_->asked.size(), 1u);
  EXPECT_EQ(dialogs_->asked[0].filter, "HTML (*.html)");
  const std::string html = ReadBytes(path);
  EXPECT_NE(html.find("<title>Tower A</title>"), std::string::npos);
  EXPECT_NE(html.find("Response spectrum analysis"), std::string::npos);
  EXPECT_NE(html.find("Design checks"), std::string::npos);
  // The window's 12-story example, held in memory under its name.
  EXPECT_NE(html.find("example12.csv"), std::string::npos);
  EXPECT_NE(html.find("<td>Stories</td><td>12</td>"), std::string::npos);
}

TEST_F(ReportExportTest, DefaultsToAPdfAndTheSpectrumCanBeLeftOut) {
  const std::string path = Path("report.pdf");
  dialogs_->answers.push_back(path);
  Export([](QDialog* dialog) {
    QTest::mouseClick(Child<QCheckBox>(dialog, "ReportSpectrum"), Qt::LeftButton);
    EXPECT_FALSE(Child<QCheckBox>(dialog, "ReportChecks")->isEnabled());
  });
  EXPECT_TRUE(dialogs_->errors.empty());
  ASSERT_EQ(dialogs_->asked.size(), 1u);
  EXPECT_EQ(dialogs_->asked[0].filter, "PDF (*.pdf)");
  EXPECT_EQ(ReadBytes(path).rfind("%PDF-", 0), 0u);
}

TEST_F(ReportExportTest, CancelWritesNothingAndARefusedSpectrumIsReported) {
  Export([](QDialog*) {}, false);
  EXPECT_TRUE(dialogs_->asked.empty());
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());

  dialogs_->answers.push_back(Path("report.pdf"));
  Export([](QDialog* dialog) {
    Retype(Child<QLineEdit>(dialog, "ReportSpectrumText"), QStringLiteral("gb50011:intensity=11,site=II,group=1"));
  });
  ASSERT_EQ(dialogs_->errors.size(), 1u);
  EXPECT_NE(dialogs_->errors[0].find("intensity '11'"), std::string::npos) << dialogs_->errors[0];
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

}  // namespace
}  // namespace kelvora::testing

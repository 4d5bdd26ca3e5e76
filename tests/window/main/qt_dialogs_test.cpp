// The window on the toolkit's own boxes and file dialogs: what they show,
// and that the animation keeps ticking inside their modal loops.
#include "window/main/qt_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtCharts/QChartView>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>

#include "window/main/Unit1.h"
#include "window/main/file_type_by_name.h"
#include "window/parts/string_grid.h"

namespace kelvora::testing {
namespace {

// Waits for the modal widget that `open` brings up, hands it to `answer`
// (which must close it), and gives up after a few seconds by closing it, so
// a fault never hangs the run.
template <class Widget>
bool AnswerModal(const std::function<void()>& open, const std::function<void(Widget*)>& answer) {
  bool answered = false;
  std::function<void()> poll = [&] {
    auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget());
    if (widget == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    answered = true;
    answer(widget);
  };
  QTimer::singleShot(0, poll);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  watchdog.start(10000);
  open();
  return answered;
}

// Waits for a window of the program's other than the one active to become
// active, as a window opened by a menu is.
bool WaitUntilActive(QWidget*& window) {
  QWidget* const before = QApplication::activeWindow();
  QDeadlineTimer deadline(5000);
  while (QApplication::activeWindow() == before || QApplication::activeWindow() == nullptr) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  window = QApplication::activeWindow();
  return true;
}

// Lets the open box's own loop run for a while before `then`.
void After(int milliseconds, const std::function<void()>& then) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  then();
}

TEST(WindowOnToolkitDialogs, AboutBoxIsPlainAndTheAnimationTicksWhileItIsOpen) {
  TForm1 form;
  form.show();
  form.Button3Click();
  int amplitudeAtOpen = 0;
  int amplitudeAtClose = 0;
  const bool answered = AnswerModal<QMessageBox>(
      [&] { form.N10->trigger(); },
      [&](QMessageBox* box) {
        amplitudeAtOpen = form.animAmplitude;
        EXPECT_EQ(box->windowTitle(), "Kelvora");
        EXPECT_EQ(box->text(), "Kelvora\nBased On Jacobi,by Varnholt\nhttps://kelvora.example.org");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->buttons().size(), 1);
        After(300, [&] {
          amplitudeAtClose = form.animAmplitude;
          box->button(QMessageBox::Ok)->click();
        });
      });
  form.Button3Click();
  EXPECT_TRUE(answered);
  EXPECT_LT(amplitudeAtClose, amplitudeAtOpen);
}

TEST(WindowOnToolkitDialogs, ErrorBoxShowsTheStopIconAndTheFullStop) {
  TForm1 form;
  form.show();
  form.StringGrid1->SetCell(2, 4, "");
  const bool answered = AnswerModal<QMessageBox>([&] { form.Button2->click(); },
                                                 [&](QMessageBox* box) {
                                                   EXPECT_EQ(box->windowTitle(), "Kelvora");
                                                   EXPECT_EQ(box->text(), "'' is not a valid floating point value.");
                                                   EXPECT_EQ(box->icon(), QMessageBox::Critical);
                                                   box->button(QMessageBox::Ok)->click();
                                                 });
  EXPECT_TRUE(answered);
}

// The story files' dialogs: story data files first, then building files.
const QStringList kStoryFilters{QString::fromUtf8("数据文件 (*.dat)"), QString::fromUtf8("建筑文件 (*.csv)")};

TEST(WindowOnToolkitDialogs, SaveDialogAsksBeforeReplacingAndOffersTheLastName) {
  QTemporaryDir dir;
  const QString path = dir.filePath("saved.dat");
  TForm1 form;
  form.show();
  const bool answered = AnswerModal<QFileDialog>([&] { form.N7->trigger(); },
                                                 [&](QFileDialog* dialog) {
                                                   EXPECT_EQ(dialog->objectName(), "SaveDialog1");
                                                   EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                                                   EXPECT_EQ(dialog->nameFilters(), kStoryFilters);
                                                   EXPECT_EQ(dialog->selectedNameFilter(), kStoryFilters.front());
                                                   EXPECT_EQ(dialog->defaultSuffix(), "dat");
                                                   // Choosing the building files names a typed file .csv.
                                                   dialog->selectNameFilter(kStoryFilters[1]);
                                                   emit dialog->filterSelected(kStoryFilters[1]);
                                                   EXPECT_EQ(dialog->defaultSuffix(), "csv");
                                                   dialog->selectNameFilter(kStoryFilters[0]);
                                                   emit dialog->filterSelected(kStoryFilters[0]);
                                                   EXPECT_EQ(dialog->defaultSuffix(), "dat");
                                                   EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
                                                   dialog->selectFile(path);
                                                   static_cast<QDialog*>(dialog)->accept();  // as the Save button does
                                                 });
  ASSERT_TRUE(answered);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(form.lineBuffer().Count(), 25u);

  // Offered again; cancelling changes nothing.
  form.StringGrid1->SetCell(1, 1, "changed");
  const bool again = AnswerModal<QFileDialog>([&] { form.N7->trigger(); },
                                              [&](QFileDialog* dialog) {
                                                EXPECT_EQ(dialog->selectedFiles(), QStringList{path});
                                                dialog->reject();
                                              });
  EXPECT_TRUE(again);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("\r\n473.900\r\n"));
}

TEST(WindowOnToolkitDialogs, ResultsDialogHasTheOutputFilter) {
  TForm1 form;
  form.show();
  const bool answered =
      AnswerModal<QFileDialog>([&] { form.N4->trigger(); },
                               [&](QFileDialog* dialog) {
                                 EXPECT_EQ(dialog->objectName(), "SaveDialog2");
                                 EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("输出文件 (*.out)")});
                                 EXPECT_EQ(dialog->defaultSuffix(), "out");
                                 dialog->reject();
                               });
  EXPECT_TRUE(answered);
  const bool opened = AnswerModal<QFileDialog>([&] { form.N6->trigger(); },
                                               [&](QFileDialog* dialog) {
                                                 EXPECT_EQ(dialog->objectName(), "OpenDialog1");
                                                 EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
                                                 EXPECT_EQ(dialog->nameFilters(), kStoryFilters);
                                                 dialog->reject();
                                               });
  EXPECT_TRUE(opened);
  EXPECT_EQ(form.lineBuffer().Count(), 0u);
}

// Listing a folder must never read its files: a file that never answers a
// read (/proc/kmsg) blocked the dialog and the window for good. A file whose
// name says nothing but whose bytes are those of a PNG picture shows that the
// type comes from the name; the FIFO beside it shows that listing returns.
TEST(WindowOnToolkitDialogs, FileDialogsTellTypesByNameOnly) {
  QTemporaryDir dir;
  const QString sniffed = dir.filePath(QStringLiteral("kmsg.dat"));
  {
    QFile file(sniffed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
  }
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.dat"))).constData(), 0600), 0);
  const QMimeDatabase types;
  const QString byName = types.mimeTypeForFile(QStringLiteral("kmsg.dat"), QMimeDatabase::MatchExtension).comment();
  const QString png = types.mimeTypeForName(QStringLiteral("image/png")).comment();
  ASSERT_EQ(types.mimeTypeForFile(sniffed).comment(), png);  // what reading the file tells

  TForm1 form;
  form.show();
  const bool answered =
      AnswerModal<QFileDialog>([&] { form.N6->trigger(); },
                               [&](QFileDialog* dialog) {
                                 EXPECT_NE(dynamic_cast<const FileTypeByName*>(dialog->iconProvider()), nullptr);
                                 EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                                 auto* model = dialog->findChild<QFileSystemModel*>();
                                 ASSERT_NE(model, nullptr);
                                 bool loaded = false;
                                 QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
                                   if (QFileInfo(path) == QFileInfo(dir.path())) loaded = true;
                                 });
                                 dialog->setDirectory(dir.path());
                                 for (int i = 0; i < 500 && !loaded; ++i) After(10, [] {});
                                 EXPECT_TRUE(loaded);
                                 const QModelIndex kmsg = model->index(sniffed);
                                 EXPECT_EQ(model->type(kmsg), byName);
                                 EXPECT_EQ(model->data(kmsg.siblingAtColumn(2)).toString(), byName);
                                 EXPECT_NE(model->type(kmsg), png);
                                 dialog->reject();
                               });
  EXPECT_TRUE(answered);
}

// The dialog for several records at once: existing files only, all of them
// returned; nothing on cancel.
TEST(WindowOnToolkitDialogs, OpenFilesReturnsEveryFileChosenOrNoneOnCancel) {
  QTemporaryDir dir;
  for (const char* name : {"a.AT2", "b.AT2"}) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QWidget parent;
  QtDialogs dialogs(&parent);
  const FileDialogSettings settings{"RecordDialog", "地震记录 (*.AT2);;所有文件 (*)", "", {}};
  std::vector<std::string> chosen;
  EXPECT_TRUE(AnswerModal<QFileDialog>(
      [&] { chosen = dialogs.OpenFiles(settings); },
      [&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "RecordDialog");
        // Two entries to choose from, not one holding both.
        EXPECT_EQ(dialog->nameFilters(),
                  QStringList({QString::fromUtf8("地震记录 (*.AT2)"), QString::fromUtf8("所有文件 (*)")}));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("\"a.AT2\" \"b.AT2\""));
        // The dialog's own accept, as its Open button runs it.
        static_cast<QDialog*>(dialog)->accept();
      }));
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (std::vector<std::string>{dir.filePath(QStringLiteral("a.AT2")).toStdString(),
                                              dir.filePath(QStringLiteral("b.AT2")).toStdString()}));
  EXPECT_TRUE(AnswerModal<QFileDialog>([&] { chosen = dialogs.OpenFiles(settings); },
                                       [](QFileDialog* dialog) { dialog->reject(); }));
  EXPECT_TRUE(chosen.empty());
}

TEST(WindowOnToolkitDialogs, NumberInputAndChoiceGiveWhatIsEnteredOrNothingOnCancel) {
  QWidget parent;
  QtDialogs dialogs(&parent);
  std::optional<double> number;
  EXPECT_TRUE(AnswerModal<QInputDialog>([&] { number = dialogs.AskNumber("Step", "dt (s):", 0.01, 1e-6, 100.0, 6); },
                                        [](QInputDialog* input) {
                                          EXPECT_EQ(input->windowTitle(), "Step");
                                          EXPECT_EQ(input->labelText(), "dt (s):");
                                          EXPECT_EQ(input->doubleValue(), 0.01);
                                          EXPECT_EQ(input->doubleDecimals(), 6);
                                          input->setDoubleValue(0.005);
                                          input->accept();
                                        }));
  EXPECT_EQ(number, 0.005);
  EXPECT_TRUE(AnswerModal<QInputDialog>([&] { number = dialogs.AskNumber("Step", "dt (s):", 0.01, 1e-6, 100.0, 6); },
                                        [](QInputDialog* input) { input->reject(); }));
  EXPECT_EQ(number, std::nullopt);

  std::optional<int> choice;
  EXPECT_TRUE(AnswerModal<QInputDialog>(
      [&] {
        choice = dialogs.AskChoice("Format", "Which?", {"PEER", "one", "two"});
      },
      [](QInputDialog* input) {
        EXPECT_EQ(input->comboBoxItems(), QStringList({"PEER", "one", "two"}));
        EXPECT_FALSE(input->isComboBoxEditable());
        input->setTextValue("two");
        input->accept();
      }));
  EXPECT_EQ(choice, 2);
  EXPECT_TRUE(AnswerModal<QInputDialog>(
      [&] {
        choice = dialogs.AskChoice("Format", "Which?", {"PEER", "one"});
      },
      [](QInputDialog* input) { input->reject(); }));
  EXPECT_EQ(choice, std::nullopt);
}

// The question before edits are lost: Save, Discard and Cancel, Cancel also
// for Escape; the window closes only when told to discard.
TEST(WindowOnToolkitDialogs, UnsavedEditsAskSaveDiscardOrCancel) {
  TForm1 form;
  form.show();
  form.StringGrid1->SetCell(1, 2, "1");
  const auto answer = [&form](const std::function<void(QMessageBox*)>& reply) {
    return AnswerModal<QMessageBox>([&] { form.close(); },
                                    [&](QMessageBox* box) {
                                      EXPECT_EQ(box->windowTitle(), "Kelvora");
                                      EXPECT_EQ(box->text().toStdString(), "楼层数据已修改，是否保存？");
                                      EXPECT_EQ(box->standardButtons(),
                                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
                                      reply(box);
                                    });
  };
  EXPECT_TRUE(answer([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(answer([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); }));
  EXPECT_FALSE(form.isVisible());
}

// The boxes an analysis window opens belong to it, not to the main window,
// which a window manager would otherwise raise over it: 导出图片… on a plot
// (a right click, the entry chosen with the keyboard) opens the save dialog
// over the analysis window, and a file that cannot be written is reported in
// an error box over it.
TEST(WindowOnToolkitDialogs, AnAnalysisWindowsDialogsAndErrorBoxesBelongToIt) {
  TForm1 form;
  form.show();
  struct Opened {
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
  };
  // Answers the plot's menu, then the save dialog with `path` (cancelling it
  // when empty), then an error box; each one's owners as it opened.
  const auto exportPlot = [](QWidget* window, const QString& path, Opened& dialog, Opened& box) {
    // The first plot in view, on the first page that shows one.
    const auto plotShown = [window]() -> QChartView* {
      for (QChartView* view : window->findChildren<QChartView*>()) {
        if (!view->viewport()->visibleRegion().isEmpty()) return view;
      }
      return nullptr;
    };
    QChartView* plot = plotShown();
    if (auto* tabs = window->findChild<QTabWidget*>(); plot == nullptr && tabs != nullptr) {
      for (int page = 0; page < tabs->count() && plot == nullptr; ++page) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
        plot = plotShown();
      }
    }
    ASSERT_NE(plot, nullptr);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("ExportImage")));
        // Outside this handler: the dialog the entry opens has a loop of
        // its own, in which this poll goes on.
        QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
      } else if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        dialog = {files->parentWidget(), files->windowHandle()->transientParent()};
        if (path.isEmpty()) {
          files->reject();
        } else {
          files->selectFile(path);
          static_cast<QDialog*>(files)->accept();  // as the Save button does
        }
      } else if (auto* error = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box = {error->parentWidget(), error->windowHandle()->transientParent()};
        error->button(QMessageBox::Ok)->click();
      }
    });
    poll.start();
    const QRect shown = plot->viewport()->visibleRegion().boundingRect();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, plot->viewport()->mapTo(window, shown.center()));
    poll.stop();
  };
  const auto check = [&](QAction* item, const QString& path, bool errorBox) {
    SCOPED_TRACE(item->objectName().toStdString());
    item->trigger();
    QWidget* window = nullptr;
    ASSERT_TRUE(WaitUntilActive(window));
    ASSERT_NE(window, &form);
    ASSERT_EQ(window->parentWidget(), &form);
    Opened dialog;
    Opened box;
    exportPlot(window, path, dialog, box);
    EXPECT_EQ(dialog.parent, window);
    EXPECT_EQ(dialog.transientParent, window->windowHandle());
    if (errorBox) {
      EXPECT_EQ(box.parent, window);
      EXPECT_EQ(box.transientParent, window->windowHandle());
    }
    window->close();
  };
  QTemporaryDir dir;
  // A folder that does not exist: the picture cannot be written.
  const QString unwritable = dir.filePath(QStringLiteral("missing/plot.png"));
  check(form.N12, {}, false);
  check(form.N13, unwritable, true);
  check(form.N14, {}, false);
  check(form.N15, {}, false);
  check(form.N16, unwritable, true);
  check(form.N17, {}, false);
  check(form.N18, unwritable, true);
}

}  // namespace
}  // namespace kelvora::testing

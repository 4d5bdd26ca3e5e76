// The window as it opens: controls, layout, the example calculated and
// mode 1 on show.
#include <QAbstractItemView>
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "window_fixture.h"

namespace kelvora::testing {
namespace {

TEST_F(WindowTest, ControlsHaveTheirNamesPlacesAndCaptions) {
  struct Control {
    const char* name;
    int left, top, width, height;
  };
  const Control controls[] = {
      {"GroupBox1", 8, 8, 209, 345},    {"Label1", 16, 24, 24, 14},     {"SpinEdit1", 72, 16, 129, 23},
      {"StringGrid1", 8, 48, 192, 289}, {"GroupBox2", 224, 8, 185, 97}, {"Label2", 64, 24, 24, 14},
      {"Label3", 64, 48, 24, 14},       {"Label4", 64, 68, 24, 14},     {"ComboBox1", 96, 16, 81, 20},
      {"Edit1", 96, 40, 81, 22},        {"Edit2", 96, 64, 81, 22},      {"Memo1", 8, 32, 41, 25},
      {"Panel1", 416, 16, 182, 302},    {"Image1", 1, 1, 180, 300},     {"StringGrid2", 224, 112, 185, 241},
      {"Button2", 440, 328, 75, 25},    {"Button3", 520, 328, 75, 25},
  };
  for (const Control& c : controls) {
    QWidget* widget = Find<QWidget>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(c.left, c.top, c.width, c.height)) << c.name;
  }
  EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("Kelvora (Jacobi)"));
  EXPECT_EQ(form_->centralWidget()->size(), QSize(647, 391));
  EXPECT_EQ(Find<QWidget>("StatusBar1")->height(), 19);
  EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());

  EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), QString::fromUtf8("楼层信息"));
  EXPECT_EQ(Find<QGroupBox>("GroupBox2")->title(), QString::fromUtf8("结果"));
  EXPECT_EQ(Find<QLabel>("Label1")->text(), QString::fromUtf8("楼层"));
  EXPECT_EQ(Find<QLabel>("Label2")->text(), QString::fromUtf8("振型"));
  EXPECT_EQ(Find<QLabel>("Label3")->text(), QString::fromUtf8("周期"));
  EXPECT_EQ(Find<QLabel>("Label4")->text(), QString::fromUtf8("频率"));
  EXPECT_EQ(Find<QPushButton>("Button2")->text(), QString::fromUtf8("计算"));
  EXPECT_EQ(Find<QPushButton>("Button3")->text(), QString::fromUtf8("动画"));
  EXPECT_FALSE(Find<QPlainTextEdit>("Memo1")->isVisible());
  EXPECT_EQ(Find<QFrame>("Panel1")->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(Find<QTimer>("Timer1")->interval(), 50);
  EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());
  EXPECT_FALSE(ModeList()->isEditable());

  const char* panels[] = {"楼层", "12", "周期", "1.408", "迭代数", "366", ""};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Panel(i), panels[i]) << "panel " << i;
  // Panels abut from the bar's left edge, each exactly its width.
  const int lefts[] = {0, 50, 100, 160, 210, 300, 350};
  const int widths[] = {50, 50, 60, 50, 90, 50, 50};
  for (int i = 0; i < 7; ++i) {
    const auto* label = Find<QLabel>(QStringLiteral("StatusBar1.Panel%1").arg(i).toLatin1().constData());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(lefts[i], 0, widths[i], 19)) << "panel " << i;
    EXPECT_TRUE(label->isVisible()) << "panel " << i;
  }
  // The mode list's drop-down rows are 14 pixels high.
  ModeList()->showPopup();
  QAbstractItemView* popup = ModeList()->view();
  EXPECT_EQ(popup->visualRect(popup->model()->index(0, 0)).height(), 14);
  EXPECT_EQ(popup->visualRect(popup->model()->index(1, 0)).top(),
            popup->visualRect(popup->model()->index(0, 0)).top() + 14);
  ModeList()->hidePopup();

  struct Item {
    const char* name;
    const char* caption;
    const char* menu;
  };
  const Item items[] = {{"N6", "打开", "N1"}, {"N7", "保存", "N1"},     {"N8", "退出", "N1"},     {"N3", "计算", "N2"},
                        {"N5", "动画", "N2"}, {"N4", "保存结果", "N2"}, {"N10", "关于程序", "N9"}};
  for (const Item& item : items) {
    QAction* action = Find<QAction>(item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
    EXPECT_TRUE(Find<QMenu>(item.menu)->actions().contains(action)) << item.name;
  }
  EXPECT_EQ(Find<QMenu>("N1")->title(), QString::fromUtf8("文件"));
  EXPECT_EQ(Find<QMenu>("N2")->title(), QString::fromUtf8("计算"));
  EXPECT_EQ(Find<QMenu>("N9")->title(), QString::fromUtf8("帮助"));
  // The analysis menu sits between Calculate and Help.
  QList<QAction*> top = Find<QMenuBar>("MainMenu1")->actions();
  ASSERT_EQ(top.size(), 4);
  EXPECT_EQ(top[1]->menu(), Find<QMenu>("N2"));
  EXPECT_EQ(top[2]->menu(), Find<QMenu>("N11"));
  EXPECT_EQ(top[2]->text(), QString::fromUtf8("分析"));
  EXPECT_EQ(top[3]->menu(), Find<QMenu>("N9"));
}

TEST_F(WindowTest, TabOrderFollowsTheForm) {
  const std::vector<std::string> order = {"SpinEdit1", "StringGrid1", "ComboBox1", "Edit1",
                                          "Edit2",     "StringGrid2", "Button2",   "Button3"};
  std::vector<std::string> chain;
  QWidget* widget = Find<QWidget>("SpinEdit1");
  for (int step = 0; step < 500 && chain.size() < order.size(); ++step) {
    const std::string name = widget->objectName().toStdString();
    if (std::find(order.begin(), order.end(), name) != order.end() && (chain.empty() || chain.back() != name)) {
      chain.push_back(name);
    }
    widget = widget->nextInFocusChain();
  }
  EXPECT_EQ(chain, order);
}

TEST_F(WindowTest, OpensWithTheExampleCalculatedAndModeOneShown) {
  EXPECT_TRUE(dialogs_->errors.empty());
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_EQ(form_->data().storyCount, 12);
  EXPECT_EQ(Spinner()->value(), 12);

  StringGrid* stories = StoryTable();
  EXPECT_EQ(stories->RowCount(), 13);
  EXPECT_EQ(stories->Cell(1, 0), "Mass");
  EXPECT_EQ(stories->Cell(2, 0), "Stiff");
  EXPECT_EQ(stories->Cell(0, 0), "");
  for (int r = 1; r <= 12; ++r) {
    EXPECT_EQ(stories->Cell(0, r), "Story_" + std::to_string(r));
    EXPECT_EQ(stories->Cell(1, r), kDefaultStoryData[static_cast<std::size_t>(r - 1)].mass);
    EXPECT_EQ(stories->Cell(2, r), kDefaultStoryData[static_cast<std::size_t>(r - 1)].stiff);
  }

  std::vector<std::string> modes;
  for (int k = 1; k <= 12; ++k) modes.push_back("mode " + std::to_string(k));
  EXPECT_EQ(ModeEntries(), modes);
  EXPECT_EQ(ModeList()->currentIndex(), 0);
  EXPECT_EQ(Text("Edit1"), "1.408");
  EXPECT_EQ(Text("Edit2"), "0.710");

  // The fundamental mode of a shear building rises from the ground to 1 at
  // the top.
  StringGrid* modeTable = ModeTable();
  EXPECT_EQ(modeTable->RowCount(), 13);
  EXPECT_EQ(modeTable->Cell(1, 0), "Mode");
  EXPECT_EQ(modeTable->Cell(1, 12), "1.000");
  EXPECT_EQ(modeTable->Cell(0, 12), "Story_12");
  for (int r = 2; r <= 12; ++r) {
    EXPECT_LT(std::stod(modeTable->Cell(1, r - 1)), std::stod(modeTable->Cell(1, r))) << r;
  }
  EXPECT_GT(std::stod(modeTable->Cell(1, 1)), 0.0);
}

TEST_F(WindowTest, OpeningDrawingShowsFrameAxisGroundAndModeOne) {
  // A black border one pixel wide around a white field.
  for (const auto& [x, y] :
       {std::pair{0, 0}, {179, 0}, {0, 299}, {179, 299}, {0, 150}, {179, 150}, {60, 0}, {60, 299}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
  }
  EXPECT_EQ(Pixel(1, 1), kWhite);
  EXPECT_EQ(Pixel(178, 298), kWhite);
  EXPECT_EQ(Pixel(170, 150), kWhite);
  // The axis, two pixels wide, and the ground line below the first story.
  EXPECT_EQ(Pixel(90, 275), kBlack);
  EXPECT_EQ(Pixel(80, 280), kBlack);
  EXPECT_EQ(Pixel(99, 280), kBlack);
  EXPECT_EQ(Pixel(101, 280), kWhite);
  // The top node, shape value 1: a red disc 8 pixels across at (40, 20) with
  // the blue bar back to the axis.
  EXPECT_EQ(Pixel(40, 20), kRed);
  EXPECT_EQ(Pixel(36, 20), kRed);
  EXPECT_EQ(Pixel(40, 16), kRed);
  EXPECT_EQ(Pixel(40, 23), kRed);
  EXPECT_EQ(Pixel(36, 24), kWhite);
  EXPECT_EQ(Pixel(35, 20), kWhite);
  EXPECT_EQ(Pixel(60, 20), kBlue);
  EXPECT_EQ(Pixel(88, 20), kBlue);

  // The view shows the raster one to one.
  const QImage shown = Find<ImageView>("Image1")->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(180, 300));
  EXPECT_EQ(shown.pixelColor(40, 20), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(60, 20), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(shown.pixelColor(1, 1), QColor(255, 255, 255));
}

TEST_F(WindowTest, AboutShowsThreeLinesInTheMessageBox) {
  Find<QAction>("N10")->trigger();
  ASSERT_EQ(dialogs_->messages.size(), 1u);
  EXPECT_EQ(dialogs_->messages[0], "Kelvora\rBased On Jacobi,by Varnholt\rhttps://kelvora.example.org");
  EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(WindowTest, ExitClosesTheWindowWithoutAQuestion) {
  ASSERT_TRUE(form_->isVisible());
  Find<QAction>("N8")->trigger();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(dialogs_->messages.empty());
}

}  // namespace
}  // namespace kelvora::testing

// The story properties: their texts and the numbers derived from them, and
// the window 楼层属性 driven by mouse and keys.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "han_text.h"
#include "window/analyses/story_properties_window.h"
#include "window/text/language.h"
#include "window/text/story_property_texts.h"
#include "window_fixture.h"

namespace kelvora::testing {
namespace {

TEST(StoryPropertyTextsTest, EachColumnTakesItsOwnRangeAndTheStoryTableSyntax) {
  struct Case {
    PropertyColumn column;
    const char* text;
    const char* sep;
    PropertyState state;
  };
  using C = PropertyColumn;
  using S = PropertyState;
  const Case cases[] = {
      {C::Height, "3.3", ".", S::Given},
      {C::Height, " 3.3 ", ".", S::Given},
      {C::Height, "3,3", ",", S::Given},
      {C::Height, "3,3", ".", S::NotANumber},
      {C::Height, "", ".", S::Empty},
      {C::Height, "   ", ".", S::Empty},
      {C::Height, "abc", ".", S::NotANumber},
      {C::Height, "1E400", ".", S::NotANumber},  // beyond the double range
      {C::Height, "0", ".", S::OutOfRange},
      {C::Height, "-3", ".", S::OutOfRange},
      {C::YieldShear, "1.5E+03", ".", S::Given},
      {C::YieldShear, "0", ".", S::OutOfRange},
      {C::PostYieldRatio, "0", ".", S::Given},
      {C::PostYieldRatio, "0.999", ".", S::Given},
      {C::PostYieldRatio, "1", ".", S::OutOfRange},
      {C::PostYieldRatio, "-0.01", ".", S::OutOfRange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPropertyText(c.column, c.text, c.sep), c.state) << c.text << " sep " << c.sep;
  }
}

TEST(StoryPropertyTextsTest, NewStoriesCopyTheOneBelowAndStoriesThatComeBackKeepTheirTexts) {
  StoryPropertyTexts texts;
  texts.Resize(2);
  texts.Apply({{PropertyColumn::Height, 1, "4.5"},
               {PropertyColumn::Height, 2, "3.3"},
               {PropertyColumn::YieldShear, 2, "900"},
               {PropertyColumn::PostYieldRatio, 2, "x"}});
  texts.Resize(4);
  for (int s : {3, 4}) {
    EXPECT_EQ(texts.Text(PropertyColumn::Height, s), "3.3");
    EXPECT_EQ(texts.Text(PropertyColumn::YieldShear, s), "900");
    EXPECT_EQ(texts.Text(PropertyColumn::PostYieldRatio, s), "x");
  }
  texts.Apply({{PropertyColumn::Height, 4, "2.8"}, {PropertyColumn::Height, 9, "ignored"}});
  texts.Resize(2);
  texts.Resize(5);
  EXPECT_EQ(texts.Text(PropertyColumn::Height, 4), "2.8");
  EXPECT_EQ(texts.Text(PropertyColumn::Height, 5), "2.8");

  const StoryProperties p = texts.Properties(".");
  ASSERT_EQ(p.stories(), 5);
  EXPECT_EQ(p.height[0], 4.5);
  EXPECT_EQ(p.yieldShear[0], std::nullopt);
  EXPECT_EQ(p.yieldShear[1], 900.0);
  EXPECT_EQ(p.postYieldRatio[1], std::nullopt);  // "x" is no ratio
}

class StoryPropertiesWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Find<QAction>("StoryPropertiesItem")->trigger();
    window_ = form_->findChild<StoryPropertiesWindow*>(QStringLiteral("StoryPropertiesWindow"));
    ASSERT_NE(window_, nullptr);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }
  StringGrid* Table() const { return window_->table(); }
  void ClickCell(int column, int story) {
    const QPoint at = Table()->visualRect(Table()->model()->index(story - 1, column - 1)).center();
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, at);
  }
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  QVariant CellData(int column, int story, int role) const {
    return Table()->model()->index(story - 1, column - 1).data(role);
  }
  const StoryProperties& Properties() const { return form_->storyProperties(); }

  StoryPropertiesWindow* window_ = nullptr;
};

TEST_F(StoryPropertiesWindowTest, TypingAPropertyIsAnUnsavedEditThatLeavesTheResultsCurrent) {
  QSignalSpy changed(form_.get(), &TForm1::storyPropertiesChanged);
  QSignalSpy storyEdits(form_.get(), &TForm1::storyDataEdited);
  ASSERT_FALSE(form_->hasUnsavedEdits());
  ClickCell(1, 2);
  Type("3.6");
  EXPECT_EQ(Table()->Cell(1, 2), "3.6");
  ASSERT_EQ(Properties().stories(), 12);
  EXPECT_EQ(Properties().height[1], 3.6);
  EXPECT_TRUE(form_->hasUnsavedEdits());
  EXPECT_NE(form_->windowTitle().indexOf(QLatin1Char('*')), -1);
  EXPECT_EQ(storyEdits.count(), 0);
  // "3" and "3.6" change the value; "3." reads as 3 and does not.
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(StoryPropertiesWindowTest, TheTableFollowsTheStoryCountAndANewStoryTakesTheOneBelow) {
  ClickCell(1, 12);
  Type("3.1");
  ClickCell(2, 12);
  Type("1500");
  Spinner()->setFocus();
  QTest::keyClick(Spinner(), Qt::Key_Up);
  QTest::keyClick(Spinner(), Qt::Key_Up);
  EXPECT_EQ(Table()->RowCount(), 15);
  EXPECT_EQ(Table()->Cell(0, 14), "Story_14");
  EXPECT_EQ(Table()->Cell(1, 14), "3.1");
  EXPECT_EQ(Table()->Cell(2, 14), "1500");
  ASSERT_EQ(Properties().stories(), 14);
  EXPECT_EQ(Properties().height[13], 3.1);
  EXPECT_EQ(Properties().yieldShear[13], 1500.0);

  Spinner()->setValue(3);
  EXPECT_EQ(Table()->RowCount(), 4);
  EXPECT_EQ(Properties().stories(), 3);
}

TEST_F(StoryPropertiesWindowTest, FillColumnPutsTheCurrentTextIntoEveryStory) {
  QSignalSpy changed(form_.get(), &TForm1::storyPropertiesChanged);
  ClickCell(3, 4);
  Type("0.05");
  const int typed = changed.count();
  QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("FillButton")), Qt::LeftButton);
  EXPECT_EQ(changed.count(), typed + 1);  // one change for the whole column
  for (int s = 1; s <= 12; ++s) {
    EXPECT_EQ(Table()->Cell(3, s), "0.05") << s;
    EXPECT_EQ(Properties().postYieldRatio[static_cast<std::size_t>(s - 1)], 0.05) << s;
  }
  // The key does the same while the cell's editor has the keyboard.
  ClickCell(1, 7);
  Type("2,9");
  Key(Qt::Key_D, Qt::ControlModifier);
  for (int s = 1; s <= 12; ++s) EXPECT_EQ(form_->storyPropertyTexts().Text(PropertyColumn::Height, s), "2,9") << s;
  EXPECT_EQ(Properties().height[0], std::nullopt);  // not a number with the point as separator
}

TEST_F(StoryPropertiesWindowTest, ABlockPastedFromASpreadsheetFillsRowsAndColumns) {
  Spinner()->setValue(3);
  ClickCell(1, 2);
  QApplication::clipboard()->setText(QStringLiteral("4.5\t1200\t0.1\r\n3.3\t900\t0.02\r\n3.0\t800\t0\r\n"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form_->storyPropertyTexts().Text(PropertyColumn::Height, 2), "4.5");
  EXPECT_EQ(Properties().yieldShear[2], 900.0);
  EXPECT_EQ(Properties().postYieldRatio[2], 0.02);
  EXPECT_EQ(Properties().height[0], std::nullopt);
  // The third line fell below story 3, and the line under the table says so.
  const QString summary = window_->findChild<QLabel*>(QStringLiteral("Summary"))->text();
  EXPECT_TRUE(summary.endsWith(QString::fromUtf8("已粘贴 6 个单元格，3 个超出表格未粘贴。"))) << summary.toStdString();
  EXPECT_TRUE(form_->hasUnsavedEdits());

  // Ctrl+C copies the selection as the story table does.
  ClickCell(1, 2);
  QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    Table()->visualRect(Table()->model()->index(2, 1)).center());
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "4.5\t1200\n3.3\t900\n");
}

TEST_F(StoryPropertiesWindowTest, CellsAnAnalysisCannotUseAreTintedWithTheReason) {
  // Every height is missing at first; a yield shear left out means elastic,
  // which is no fault.
  EXPECT_TRUE(CellData(1, 5, Qt::BackgroundRole).isValid());
  EXPECT_FALSE(CellData(1, 5, Qt::ToolTipRole).toString().isEmpty());
  EXPECT_FALSE(CellData(2, 5, Qt::BackgroundRole).isValid());
  EXPECT_EQ(CellData(2, 5, kPlaceholderRole).toString(), QString::fromUtf8("弹性"));
  EXPECT_FALSE(CellData(3, 5, Qt::BackgroundRole).isValid());

  ClickCell(1, 5);
  Type("3");
  EXPECT_FALSE(CellData(1, 5, Qt::BackgroundRole).isValid());
  EXPECT_TRUE(CellData(1, 4, Qt::BackgroundRole).isValid());

  // A wrong text is marked in every column, and so is a ratio missing
  // beside a yield shear.
  const QVariant missing = CellData(1, 4, Qt::BackgroundRole);
  for (const auto& [column, text] : {std::pair{1, "-3"}, std::pair{2, "abc"}, std::pair{3, "1"}}) {
    ClickCell(column, 6);
    Type(text);
    EXPECT_TRUE(CellData(column, 6, Qt::BackgroundRole).isValid()) << text;
    EXPECT_NE(CellData(column, 6, Qt::BackgroundRole), missing) << text;
  }
  ClickCell(2, 7);
  Type("800");
  EXPECT_EQ(CellData(3, 7, Qt::BackgroundRole), missing);
  EXPECT_FALSE(CellData(3, 7, Qt::ToolTipRole).toString().isEmpty());
}

TEST_F(StoryPropertiesWindowTest, InEnglishNoCaptionMarkOrTooltipIsLeftInChinese) {
  ClickCell(1, 1);
  Type("x");
  ClickCell(2, 2);
  Type("800");
  QSettings settings;
  ChooseLanguage(Language::English, settings);
  std::vector<QString> texts{window_->windowTitle()};
  for (int c = 1; c <= 3; ++c) texts.push_back(QString::fromStdString(Table()->Cell(c, 0)));
  for (const QLabel* label : window_->findChildren<QLabel*>()) texts.push_back(label->text());
  for (QPushButton* button : window_->findChildren<QPushButton*>()) {
    texts.push_back(button->text());
    texts.push_back(button->toolTip());
  }
  for (int c = 1; c <= 3; ++c) {
    for (int s = 1; s <= 3; ++s) {
      texts.push_back(CellData(c, s, Qt::ToolTipRole).toString());
      texts.push_back(CellData(c, s, kPlaceholderRole).toString());
    }
  }
  ChooseLanguage(Language::Chinese, settings);
  EXPECT_EQ(texts[1], QStringLiteral("Height (m)"));
  for (const QString& text : texts) EXPECT_FALSE(HasHan(text)) << text.toStdString();
}

}  // namespace
}  // namespace kelvora::testing

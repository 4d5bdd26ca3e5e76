#pragma once
// The analysis windows opened from the 分析 menu of a real main window: the
// menu is clicked with the mouse, and the charts' series are found by their
// object names.
#include <QAbstractScrollArea>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QXYSeries>
#include <cstddef>
#include <string>
#include <vector>

#include "window/parts/copyable_table.h"
#include "window/parts/message_line.h"
#include "window_fixture.h"

namespace kelvora::testing {

class AnalysisWindowTest : public WindowTest {
 protected:
  // Opens the 分析 menu on the menu bar and clicks `item` in it.
  void ClickAnalysisMenu(const char* item) const {
    auto* bar = Find<QMenuBar>("MainMenu1");
    auto* menu = Find<QMenu>("N11");
    auto* action = Find<QAction>(item);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }

  template <class Window>
  Window* Open(const char* item) {
    ClickAnalysisMenu(item);
    auto* window = form_->findChild<Window*>();
    EXPECT_NE(window, nullptr) << item;
    if (window != nullptr) {
      EXPECT_TRUE(WaitUntil([window] { return window->isVisible(); }));
    }
    return window;
  }

  template <class T>
  static T* In(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  static QXYSeries* Series(QWidget* window, const char* chart, const char* name) {
    for (QAbstractSeries* series : In<QChartView>(window, chart)->chart()->series()) {
      if (series->objectName() == QLatin1String(name)) return qobject_cast<QXYSeries*>(series);
    }
    ADD_FAILURE() << chart << " has no series " << name;
    return nullptr;
  }

  // A message line shows something; another label is shown at all.
  static bool BannerShown(QWidget* window, const char* name) {
    if (const auto* line = window->findChild<MessageLine*>(QString::fromLatin1(name))) {
      return line->isVisible() && !line->message().isEmpty();
    }
    return In<QLabel>(window, name)->isVisible();
  }
  // The whole message of a message line, the text of another label.
  static std::string BannerText(QWidget* window, const char* name) {
    if (const auto* line = window->findChild<MessageLine*>(QString::fromLatin1(name))) {
      return line->message().toStdString();
    }
    return In<QLabel>(window, name)->text().toStdString();
  }

  // Lets the layouts of every window catch up with what changed.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // Where each of `widgets` lies in `window`.
  static std::vector<QRect> Places(QWidget* window, const QList<QWidget*>& widgets) {
    Settle();
    std::vector<QRect> places;
    for (const QWidget* widget : widgets) places.emplace_back(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return places;
  }

  // Every cell and heading of `table` has room for its whole text.
  static void ExpectWholeTexts(const QTableWidget* table) {
    Settle();
    for (int c = 0; c < table->columnCount(); ++c) {
      const int width = table->columnWidth(c);
      const QTableWidgetItem* heading = table->horizontalHeaderItem(c);
      EXPECT_GE(width, QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance(heading->text()))
          << table->objectName().toStdString() << " heading " << c;
      for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* cell = table->item(r, c);
        if (cell == nullptr) continue;
        EXPECT_GE(width, QFontMetrics(cell->font()).horizontalAdvance(cell->text()))
            << table->objectName().toStdString() << " " << r << "," << c << ": " << cell->text().toStdString();
      }
    }
  }

  // The window lies wholly on the usable area of its screen.
  static void ExpectOnScreen(QWidget* window) {
    Settle();
    ASSERT_NE(window->screen(), nullptr);
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << "window " << window->frameGeometry().width() << "x" << window->frameGeometry().height() << "+"
        << window->frameGeometry().x() << "+" << window->frameGeometry().y() << ", screen " << area.width() << "x"
        << area.height();
  }

  // `widget` lies wholly in the part of the scroll area `scroll` shown.
  static bool WhollyShown(const QWidget* widget, const QAbstractScrollArea* scroll) {
    const QWidget* viewport = scroll->viewport();
    return viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
  }

  // No title, axis label or legend entry of the chart is cut short.
  static void ExpectWholeChartTexts(QChartView* view) {
    Settle();
    int texts = 0;
    for (const QGraphicsItem* item : view->scene()->items()) {
      const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
      if (text == nullptr || !text->isVisible()) continue;
      ++texts;
      const QString shown = text->toPlainText();
      for (const char* cut : {"…", "...", "⋮"}) {
        EXPECT_FALSE(shown.contains(QString::fromUtf8(cut)))
            << view->objectName().toStdString() << ": " << shown.toStdString();
      }
    }
    EXPECT_GT(texts, 3) << view->objectName().toStdString();
  }

  // Sets `stories` stories of equal mass and stiffness and calculates.
  void CalculateUniform(int stories) {
    Spinner()->setValue(stories);
    for (int r = 1; r <= stories; ++r) {
      StoryTable()->SetCell(1, r, "500");
      StoryTable()->SetCell(2, r, "7.0E+05");
    }
    Find<QPushButton>("Button2")->click();
    ASSERT_TRUE(dialogs_->errors.empty());
  }

  // The clipboard's text as lines of tab-separated fields.
  static std::vector<std::vector<std::string>> ClipboardTable() {
    std::vector<std::vector<std::string>> rows;
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.endsWith(QChar('\n')));
    for (const QString& line : text.split(QChar('\n'), Qt::SkipEmptyParts)) {
      std::vector<std::string> fields;
      for (const QString& field : line.split(QChar('\t'))) fields.push_back(field.toStdString());
      rows.push_back(fields);
    }
    return rows;
  }

  static std::string Cell(const CopyableTable* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
  }

  // Multiplies the mass of every story by `factor` and calculates.
  void ScaleMassesAndCalculate(double factor) {
    for (int r = 1; r <= form_->data().storyCount; ++r) {
      const double mass = std::stod(StoryTable()->Cell(1, r));
      StoryTable()->SetCell(1, r, std::to_string(mass * factor));
    }
    Find<QPushButton>("Button2")->click();
    ASSERT_TRUE(dialogs_->errors.empty());
  }
};

}  // namespace kelvora::testing

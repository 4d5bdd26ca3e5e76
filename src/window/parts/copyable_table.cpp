#include "window/parts/copyable_table.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>

#include "window/text/shown_number.h"
#include "window/text/tab_text.h"

namespace kelvora {

namespace {

// The part of `rect` (in the viewport's coordinates) that the viewport
// shows, and which way the text in it is shortened: towards the edge that
// cuts it.
struct Shown {
  QRect rect;
  std::optional<Qt::TextElideMode> elide;
};

Shown ShownPart(const QRect& rect, const QWidget* viewport) {
  const QRect visible = rect & viewport->rect();
  if (visible.isEmpty() || visible.width() == rect.width()) return {rect, std::nullopt};
  return {visible, visible.right() < rect.right() ? Qt::ElideRight : Qt::ElideLeft};
}

// A cell that the viewport's edge cuts shows its text shortened to the part
// shown, with an ellipsis on the side cut; a whole cell its whole text.
class CutCellDelegate : public QStyledItemDelegate {
 public:
  explicit CutCellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const Shown shown = ShownPart(option.rect, view_->viewport());
    if (!shown.elide) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem cut = option;
    initStyleOption(&cut, index);
    // The room the style leaves the text: a margin on either side.
    const QStyle* style = view_->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    cut.rect = shown.rect;
    cut.text = cut.fontMetrics.elidedText(cut.text, *shown.elide, shown.rect.width() - 2 * margin);
    style->drawControl(QStyle::CE_ItemViewItem, &cut, painter, view_);
  }

 private:
  QAbstractItemView* view_;
};

// The headings likewise.
class CutHeadingHeader : public QHeaderView {
 public:
  explicit CutHeadingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // As the table's own header is.
    setSectionsClickable(true);
    setHighlightSections(true);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    cut_ = ShownPart(rect, viewport());
    QHeaderView::paintSection(painter, cut_.rect, logicalIndex);
    cut_ = {};
  }
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!cut_.elide) return;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    option->text = option->fontMetrics.elidedText(option->text, *cut_.elide, cut_.rect.width() - 2 * margin);
  }

 private:
  // The section being painted, while it is.
  mutable Shown cut_;
};

}  // namespace

CopyableTable::CopyableTable(const QStringList& headings, QWidget* parent) : QTableWidget(0, 0, parent) {
  setHorizontalHeader(new CutHeadingHeader(this));
  setItemDelegate(new CutCellDelegate(this));
  setColumnCount(static_cast<int>(headings.size()));
  setHorizontalHeaderLabels(headings);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(20);
  // A number cut short reads as another number: every column is as wide as
  // its widest text, and a table wider than its place scrolls instead.
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setAlternatingRowColors(true);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setToolTip(tr("Ctrl+C copies the selected cells (the whole table when nothing is selected) as tab-separated text"));
}

void CopyableTable::SetRows(const std::vector<QStringList>& rows) { SetRows(rows, {}); }

void CopyableTable::SetRows(const std::vector<QStringList>& rows, const std::vector<QStringList>& copied) {
  clearSelection();
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const auto row = static_cast<std::size_t>(r);
    const QStringList& fields = rows[row];
    for (int c = 0; c < columnCount(); ++c) {
      auto* cell = new QTableWidgetItem(c < fields.size() ? fields[c] : QString());
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (row < copied.size() && c < copied[row].size() && !copied[row][c].isNull()) {
        cell->setData(kCopiedTextRole, copied[row][c]);
      }
      setItem(r, c, cell);
    }
  }
  FitColumns();
}

void CopyableTable::MarkRow(int row) {
  for (int c = 0; c < columnCount(); ++c) {
    if (QTableWidgetItem* cell = item(row, c)) cell->setForeground(QColor(0xb0, 0x00, 0x00));
  }
}

void CopyableTable::EmphasiseRow(int row) {
  for (int c = 0; c < columnCount(); ++c) {
    if (QTableWidgetItem* cell = item(row, c)) {
      QFont font = cell->font();
      font.setBold(true);
      cell->setFont(font);
    }
  }
}

void CopyableTable::SetNumber(int row, int column, double value) {
  if (QTableWidgetItem* cell = item(row, column)) cell->setData(kCopiedTextRole, CopiedNumber(value));
}

void CopyableTable::CopyTextBeside(int column, const QString& heading) {
  for (auto& [c, text] : textBeside_) {
    if (c == column) {
      text = heading;
      return;
    }
  }
  textBeside_.emplace_back(column, heading);
}

void CopyableTable::SetUnits(const QStringList& units) { units_ = units; }

void CopyableTable::KeepColumnsWhole() {
  keepColumnsWhole_ = true;
  connect(model(), &QAbstractItemModel::headerDataChanged, this, &CopyableTable::FitColumns);
  FitColumns();
}

void CopyableTable::FitColumns() {
  if (!keepColumnsWhole_) return;
  // What the columns will take once sized to their contents, which the
  // header lays out only later.
  int width = 0;
  for (int c = 0; c < columnCount(); ++c) {
    width += std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
  }
  setMinimumWidth(width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
}

QString CopyableTable::CopiedText(int row, int column) const { return CopiedCellText(item(row, column)); }

QString CopyableTable::AllText() const {
  const auto beside = [this](int column) -> const QString* {
    for (const auto& [c, heading] : textBeside_) {
      if (c == column) return &heading;
    }
    return nullptr;
  };
  QStringList headings;
  QStringList units;
  for (int c = 0; c < columnCount(); ++c) {
    headings << horizontalHeaderItem(c)->text();
    units << units_.value(c);
    if (const QString* heading = beside(c)) {
      headings << *heading;
      units << QString();
    }
  }
  QString text = TabLine(headings);
  if (!units_.isEmpty()) text += TabLine(units);
  for (int r = 0; r < rowCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < columnCount(); ++c) {
      fields << CopiedText(r, c);
      if (beside(c) != nullptr) fields << (item(r, c) != nullptr ? item(r, c)->text() : QString());
    }
    text += TabLine(fields);
  }
  return text;
}

QString CopyableTable::SelectedText() const {
  if (selectedRanges().isEmpty()) return AllText();
  return SelectionAsTabText(selectionModel()->selection(),
                            [this](int row, int column) { return CopiedText(row, column); });
}

void CopyableTable::CopyAll() const { QApplication::clipboard()->setText(AllText()); }

void CopyableTable::CopySelection() const { QApplication::clipboard()->setText(SelectedText()); }

void CopyableTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void CopyableTable::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  // A cell's text depends on where the edges cut it: the pixels moved by
  // the scroll would keep a cell shortened, or cut, where it no longer is.
  if (dx != 0) {
    viewport()->update();
    horizontalHeader()->viewport()->update();
  }
}

void CopyableTable::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* selection = menu.addAction(tr("复制选中单元格"), this, &CopyableTable::CopySelection);
  selection->setObjectName(QStringLiteral("CopySelection"));
  selection->setToolTip(tr("Copy the selected cells as tab-separated text"));
  QAction* all = menu.addAction(tr("复制整个表格"), this, &CopyableTable::CopyAll);
  all->setObjectName(QStringLiteral("CopyAll"));
  all->setToolTip(tr("Copy the whole table with its headings as tab-separated text"));
  menu.exec(event->globalPos());
}

}  // namespace kelvora

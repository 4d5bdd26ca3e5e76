#include "window/parts/string_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "window/text/tab_text.h"

namespace kelvora {

StringGridModel::StringGridModel(int colCount, int rowCount, bool editable, QObject* parent)
    : QAbstractTableModel(parent), colCount_(colCount), rowCount_(rowCount), editable_(editable) {}

void StringGridModel::SetRowCount(int rows) {
  rows = std::max(rows, 1);
  if (rows == rowCount_) return;
  // Only the view's rows come and go; the texts stay in cells_.
  if (rows > rowCount_) {
    beginInsertRows(QModelIndex(), rowCount_ - 1, rows - 2);
    rowCount_ = rows;
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), rows - 1, rowCount_ - 2);
    rowCount_ = rows;
    endRemoveRows();
  }
}

QString StringGridModel::Cell(int col, int row) const {
  const auto it = cells_.find({col, row});
  return it == cells_.end() ? QString() : it->second;
}

void StringGridModel::SetCell(int col, int row, const QString& text) {
  if (col < 0 || row < 0) return;
  cells_[{col, row}] = text;
  if (row == 0 && col > 0) {
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
  } else if (col == 0 && row > 0) {
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
  } else if (col > 0 && row > 0 && col < colCount_ && row < rowCount_) {
    const QModelIndex at = index(row - 1, col - 1);
    emit dataChanged(at, at);
  }
}

void StringGridModel::SetBlock(int col, int row, const std::vector<QStringList>& texts) {
  int lastCol = col - 1;
  int lastRow = row - 1;
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    const QStringList& fields = texts[static_cast<std::size_t>(i)];
    for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
      if (row + i >= rowCount_ || col + j >= colCount_) continue;
      cells_[{col + j, row + i}] = fields[j];
      lastCol = std::max(lastCol, col + j);
      lastRow = std::max(lastRow, row + i);
    }
  }
  if (col < 1 || row < 1 || lastCol < col || lastRow < row) return;
  emit dataChanged(index(row - 1, col - 1), index(lastRow - 1, lastCol - 1));
}

void StringGridModel::SetLooks(std::function<CellLook(int col, int row)> looks) {
  looks_ = std::move(looks);
  if (rowCount_ > 1 && colCount_ > 1) emit dataChanged(index(0, 0), index(rowCount_ - 2, colCount_ - 2));
}

int StringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCount_ - 1; }

int StringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount_ - 1; }

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return Cell(index.column() + 1, index.row() + 1);
  if (!looks_ || (role != Qt::BackgroundRole && role != Qt::ToolTipRole && role != kPlaceholderRole)) return {};
  const CellLook look = looks_(index.column() + 1, index.row() + 1);
  if (role == Qt::BackgroundRole) return look.background.isValid() ? QVariant(look.background) : QVariant();
  if (role == Qt::ToolTipRole) return look.toolTip.isEmpty() ? QVariant() : QVariant(look.toolTip);
  return look.placeholder.isEmpty() ? QVariant() : QVariant(look.placeholder);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
}

bool IsBlockText(const QString& text) {
  return text.contains(QChar('\n')) || text.contains(QChar('\r')) || text.contains(QChar('\t'));
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!editable_ || !index.isValid() || role != Qt::EditRole) return false;
  // A cell is one line: a line break or tab that reaches it by a way other
  // than a paste (which fills a block of cells) becomes a space, so a story
  // file line can never be split.
  QString text = value.toString();
  for (QChar& c : text) {
    if (c == QChar('\n') || c == QChar('\r') || c == QChar('\t')) c = QChar(' ');
  }
  if (Cell(index.column() + 1, index.row() + 1) == text) return true;
  SetCell(index.column() + 1, index.row() + 1, text);
  return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) flags |= Qt::ItemIsEditable;
  return flags;
}

namespace {

// The one-line cell editor. Text with line breaks or tabs, however it
// arrives (paste key, context menu, middle button, drop), fills the table as
// a block instead of entering this cell; a single line edits the cell as in
// any line edit. With a range of cells selected, copy takes the range.
class CellEditor : public QLineEdit {
 public:
  CellEditor(StringGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste) && PastedAsBlock(QApplication::clipboard()->text())) return;
    if (event->matches(QKeySequence::Copy) && grid_->selectionModel()->selectedIndexes().size() > 1) {
      QApplication::clipboard()->setText(grid_->SelectedText());
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::MiddleButton && PastedAsBlock(QApplication::clipboard()->text(QClipboard::Selection))) {
      return;
    }
    QLineEdit::mouseReleaseEvent(event);
  }
  void dropEvent(QDropEvent* event) override {
    if (event->mimeData()->hasText() && PastedAsBlock(event->mimeData()->text())) {
      event->acceptProposedAction();
      return;
    }
    QLineEdit::dropEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto actions = menu->actions();
    for (QAction* action : actions) {
      if (action->objectName() != QLatin1String("edit-paste")) continue;
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, [this] {
        const QString text = QApplication::clipboard()->text();
        if (!PastedAsBlock(text)) insert(text);
      });
    }
    menu->popup(event->globalPos());
  }

 private:
  bool PastedAsBlock(const QString& text) {
    if (!IsBlockText(text)) return false;
    grid_->PasteBlock(text);
    return true;
  }
  StringGrid* grid_;
};

// Cells draw their text like a string grid: two pixels in from the left,
// cut at the cell's edge rather than shortened with an ellipsis, so a long
// number shows its leading digits. The editor of an editable grid writes
// every change into the cell as it is typed.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  explicit GridCellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    painter->save();
    painter->setClipRect(cell.rect);
    const bool selected = (cell.state & QStyle::State_Selected) != 0;
    painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QString shown = text;
    if (shown.isEmpty()) {
      shown = index.data(kPlaceholderRole).toString();
      if (!selected) painter->setPen(cell.palette.color(QPalette::PlaceholderText));
    }
    painter->drawText(cell.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& /*index*/) const override {
    auto* line = new CellEditor(grid_, parent);
    line->setFrame(false);
    QObject::connect(line, &QLineEdit::textEdited, this,
                     [this, line] { emit const_cast<GridCellDelegate*>(this)->commitData(line); });
    return line;
  }

 private:
  StringGrid* grid_;
};

}  // namespace

StringGrid::StringGrid(int colCount, int rowCount, bool editable, int colWidth, int rowHeight, QWidget* parent)
    : QTableView(parent), model_(new StringGridModel(colCount, rowCount, editable, this)) {
  setModel(model_);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setCornerButtonEnabled(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  horizontalHeader()->setDefaultSectionSize(colWidth);
  horizontalHeader()->setMinimumSectionSize(8);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setFixedHeight(rowHeight);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  verticalHeader()->setMinimumSectionSize(8);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(colWidth);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setHighlightSections(false);
  setItemDelegate(new GridCellDelegate(this));
  if (editable) {
    // A click on the current cell opens its editor at once (mouseReleaseEvent)
    // rather than after the double-click interval, during which a typed key
    // would find no editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers &
                    ~QAbstractItemView::EditTriggers(QAbstractItemView::SelectedClicked));
  } else {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
}

std::string StringGrid::Cell(int col, int row) const { return model_->Cell(col, row).toStdString(); }

void StringGrid::SetCell(int col, int row, const std::string& text) {
  model_->SetCell(col, row, QString::fromStdString(text));
}

int StringGrid::PasteBlock(const QString& text) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !(model_->flags(current) & Qt::ItemIsEditable)) return 0;
  // The open editor holds the cell's old text: it goes without writing back,
  // and a fresh one shows what was pasted.
  QWidget* editor = indexWidget(current);
  const bool editing = editor != nullptr;
  if (editing) closeEditor(editor, QAbstractItemDelegate::NoHint);
  QString block = text;
  block.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  if (block.endsWith(QChar('\n'))) block.chop(1);
  const QStringList lines = block.split(QChar('\n'));
  std::vector<QStringList> fields;
  int filled = 0;
  int leftOut = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    fields.push_back(lines[i].split(QChar('\t')));
    for (int j = 0; j < static_cast<int>(fields.back().size()); ++j) {
      const bool inside = current.row() + 1 + i < RowCount() && current.column() + 1 + j < ColCount();
      ++(inside ? filled : leftOut);
    }
  }
  model_->SetBlock(current.column() + 1, current.row() + 1, fields);
  if (editing) QTableView::edit(current);
  emit cellsPasted(filled, leftOut);
  return filled;
}

QString StringGrid::SelectedText() const {
  QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty() && currentIndex().isValid()) selection.select(currentIndex(), currentIndex());
  return SelectionAsTabText(selection, [this](int row, int column) { return model_->Cell(column + 1, row + 1); });
}

void StringGrid::keyboardSearch(const QString& /*search*/) {}

bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // An editor opened because the current cell moved would take the keyboard;
  // that is only right while the grid has it. (A smaller story count removes
  // the current row while the user steps the spinner.)
  if (trigger == CurrentChanged) {
    // The window's focus widget, also while the window is not active.
    const QWidget* focus = window()->focusWidget();
    if (focus == nullptr || (focus != this && !isAncestorOf(focus))) return false;
  }
  return QTableView::edit(index, trigger, event);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(SelectedText());
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    const QString text = QApplication::clipboard()->text();
    if (IsBlockText(text)) {
      PasteBlock(text);
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || state() == EditingState) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && index == currentIndex() && (model_->flags(index) & Qt::ItemIsEditable)) {
    QTableView::edit(index);
  }
}

}  // namespace kelvora

#include "window/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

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

int StringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCount_ - 1; }

int StringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount_ - 1; }

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Cell(index.column() + 1, index.row() + 1);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!editable_ || !index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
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

// Cells draw their text like a string grid: two pixels in from the left,
// cut at the cell's edge rather than shortened with an ellipsis, so a long
// number shows its leading digits. The editor of an editable grid writes
// every change into the cell as it is typed.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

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
    painter->drawText(cell.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      QObject::connect(line, &QLineEdit::textEdited, this,
                       [this, line] { emit const_cast<GridCellDelegate*>(this)->commitData(line); });
    }
    return editor;
  }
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
    setEditTriggers(QAbstractItemView::AllEditTriggers);
  } else {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
}

std::string StringGrid::Cell(int col, int row) const { return model_->Cell(col, row).toStdString(); }

void StringGrid::SetCell(int col, int row, const std::string& text) {
  model_->SetCell(col, row, QString::fromStdString(text));
}

}  // namespace kelvora

#pragma once
// A text grid addressed (column, row) like the form's string grids: row 0 and
// column 0 are the fixed heading row and label column, shown as the view's
// headers so they stay in place while the cells scroll. The grid keeps the
// text of every cell it was ever given, also of rows beyond the current row
// count, so lowering the story count and raising it again brings the former
// texts back.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelvora {

// How a cell looks beyond its text: a tint and a tooltip saying why, and a
// grey text shown in place of an empty cell's (what the emptiness means).
struct CellLook {
  QColor background;  // invalid: the view's own
  QString toolTip;
  QString placeholder;
};

// The model's role for CellLook::placeholder.
inline constexpr int kPlaceholderRole = Qt::UserRole + 1;

class StringGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  StringGridModel(int colCount, int rowCount, bool editable, QObject* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetRowCount(int rows);
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  // Sets the cells of a block, announcing the change once for the block.
  // `texts[i][j]` goes to (col + j, row + i); cells outside the table are
  // not set.
  void SetBlock(int col, int row, const std::vector<QStringList>& texts);
  // The looks of the cells (column and row as Cell's); none by default.
  void SetLooks(std::function<CellLook(int col, int row)> looks);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  int colCount_;
  int rowCount_;
  bool editable_;
  std::map<std::pair<int, int>, QString> cells_;  // (column, row) -> text
  std::function<CellLook(int col, int row)> looks_;
};

class StringGrid : public QTableView {
  Q_OBJECT

 public:
  // colCount and rowCount include the fixed column and row. An editable grid
  // opens its editor on the current cell as soon as it becomes current and
  // hands every keystroke to the cell at once, so a command that reads the
  // grid always sees what is typed.
  StringGrid(int colCount, int rowCount, bool editable, int colWidth, int rowHeight, QWidget* parent = nullptr);

  int ColCount() const { return model_->ColCount(); }
  int RowCount() const { return model_->RowCount(); }
  void SetRowCount(int rows) { model_->SetRowCount(rows); }
  // Cell texts in UTF-8.
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  void SetBlock(int col, int row, const std::vector<QStringList>& texts) { model_->SetBlock(col, row, texts); }
  void SetLooks(std::function<CellLook(int col, int row)> looks) { model_->SetLooks(std::move(looks)); }

  // Fills the cells from the current one down and to the right with the
  // lines and tab-separated fields of `text`, as a spreadsheet pastes; what
  // falls outside the table is dropped. Returns the number of cells filled
  // and announces it with cellsPasted, with the number of fields dropped.
  int PasteBlock(const QString& text);
  // The selected cells as tab-separated lines, each ended by a line feed.
  QString SelectedText() const;

 signals:
  void cellsPasted(int count, int leftOut);

 protected:
  // Every key typed goes into the current cell's editor: the view has no
  // type-to-search.
  void keyboardSearch(const QString& search) override;
  using QTableView::edit;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  StringGridModel* model_;
};

// Whether a text holds a line break or a tab, and so must be pasted as a block
// rather than into one cell.
bool IsBlockText(const QString& text);

}  // namespace kelvora

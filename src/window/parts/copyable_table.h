#pragma once
// A read-only result table of the analysis windows whose contents go to the
// clipboard as tab-separated lines, ready to paste into a spreadsheet or a
// report: Ctrl+C copies the selected block (the whole table with its
// headings when nothing is selected), the context menu offers both. Its
// columns are always wide enough for their texts; it scrolls sideways when
// it is narrower than they are, and a cell or heading that the edge of the
// part shown cuts is shortened to that part with an ellipsis on the side
// cut, so that no number reads as a shorter one.
//
// What a spreadsheet reads: a cell may carry the number it shows (SetNumber),
// copied at full precision in place of its text (a drift ratio shown as
// "1/404" copies as 0.002475…); a column may copy its shown texts beside
// those numbers (CopyTextBeside); a units row (SetUnits) follows the
// headings in the whole table's copy.
#include <QStringList>
#include <QTableWidget>
#include <utility>
#include <vector>

namespace kelvora {

class CopyableTable : public QTableWidget {
  Q_OBJECT

 public:
  explicit CopyableTable(const QStringList& headings, QWidget* parent = nullptr);

  // Replaces every row; each row has one text per heading.
  void SetRows(const std::vector<QStringList>& rows);
  // As above, each cell copied as the text of `copied` in its place (a
  // number shown rounded, copied with every digit; see shown_number.h). A
  // null text, or a cell `copied` does not reach, copies the text shown.
  void SetRows(const std::vector<QStringList>& rows, const std::vector<QStringList>& copied);
  // Marks the cells of row `row` as a shortfall (red text).
  void MarkRow(int row);
  // Sets the cells of row `row` in bold.
  void EmphasiseRow(int row);
  // The number behind cell (row, column), copied in place of its text.
  void SetNumber(int row, int column, double value);
  // The whole table's copy gives column `column` twice: its numbers (or
  // texts where a cell has none), then its texts under `heading`.
  void CopyTextBeside(int column, const QString& heading);
  // One unit per column ("" for none), copied as the line after the
  // headings; none when empty.
  void SetUnits(const QStringList& units);
  // From now on the table is never narrower than its columns (and the
  // vertical scroll bar): for a narrow table beside a plot, whose headings
  // a sideways scroll would cut.
  void KeepColumnsWhole();

  // The headings and every row as copied, each line ended by a line feed.
  QString AllText() const;
  // The bounding block of the selection, without headings; the whole table
  // (AllText) when nothing is selected.
  QString SelectedText() const;

  void CopyAll() const;
  void CopySelection() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QString CopiedText(int row, int column) const;
  void FitColumns();

  QStringList units_;
  std::vector<std::pair<int, QString>> textBeside_;
  bool keepColumnsWhole_ = false;
};

}  // namespace kelvora

#pragma once
// A read-only result table of the analysis windows whose contents go to the
// clipboard as tab-separated lines, ready to paste into a spreadsheet or a
// report: Ctrl+C copies the selected block (the whole table with its
// headings when nothing is selected), the context menu offers both. Its
// columns are always wide enough for their texts; it scrolls sideways when
// it is narrower than they are.
#include <QStringList>
#include <QTableWidget>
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
};

}  // namespace kelvora

#include "window/text/tab_text.h"

#include <algorithm>
#include <climits>

namespace kelvora {

QString TabLine(const QStringList& fields) { return fields.join(QChar('\t')) + QChar('\n'); }

QString SelectionAsTabText(const QItemSelection& selection, const std::function<QString(int row, int column)>& cell) {
  if (selection.isEmpty()) return {};
  int top = INT_MAX;
  int bottom = -1;
  int left = INT_MAX;
  int right = -1;
  for (const QItemSelectionRange& range : selection) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
    left = std::min(left, range.left());
    right = std::max(right, range.right());
  }
  QString text;
  for (int row = top; row <= bottom; ++row) {
    QStringList fields;
    for (int column = left; column <= right; ++column) fields << cell(row, column);
    text += TabLine(fields);
  }
  return text;
}

}  // namespace kelvora

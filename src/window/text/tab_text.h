#pragma once
// Table cells as a spreadsheet copies and pastes them: lines of
// tab-separated fields, each line ended by a line feed.
#include <QItemSelection>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvora {

// One line of fields.
QString TabLine(const QStringList& fields);

// The rows of the selection's bounding rectangle (view rows and columns),
// each cell's text given by `cell`. Empty when nothing is selected.
QString SelectionAsTabText(const QItemSelection& selection, const std::function<QString(int row, int column)>& cell);

}  // namespace kelvora

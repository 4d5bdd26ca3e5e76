# Precompiled headers for the targets whose translation units spend much of
# their time reading the same large third-party headers (Qt, GoogleTest,
# nlohmann-json). Only headers that these targets' sources include anyway
# belong in the lists. A source that forgets one of them still compiles with
# them; the GCC build, which goes without, is the check for that.
#
# On by default with clang only: its precompiled header is the parsed AST and
# changes nothing else, and clang-tidy reads it too. GCC 12's changes how the
# standard library's inline code is optimised, and -Warray-bounds then sees
# false out-of-bounds copies in std::string concatenations.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(kelvora_pch_default ON)
else()
  set(kelvora_pch_default OFF)
endif()
option(KELVORA_PCH "Precompile the large third-party headers" ${kelvora_pch_default})

set(KELVORA_PCH_STANDARD
  <algorithm> <array> <cmath> <cstddef> <functional> <memory> <optional>
  <string> <string_view> <utility> <vector>)
set(KELVORA_PCH_QT
  <QAction> <QApplication> <QClipboard> <QComboBox> <QDoubleSpinBox> <QEvent>
  <QFileInfo> <QGroupBox> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit>
  <QMenu> <QObject> <QPushButton> <QScrollArea> <QSpinBox> <QString>
  <QStringList> <QTableWidget> <QTimer> <QVBoxLayout> <QWidget>
  <QtCharts/QChart> <QtCharts/QChartView> <QtCharts/QLineSeries> <QtCharts/QValueAxis>)

# kelvora_precompile(TARGET HEADER...): TARGET's sources start from HEADERs
# read once, when KELVORA_PCH is on.
function(kelvora_precompile target)
  if(KELVORA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

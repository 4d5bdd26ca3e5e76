// A message line shows what its room holds: a message that fits is shown
// whole in its lines; one that does not ends, in its last line, in an
// ellipsis, with the whole message as its tooltip. At every width, as the
// label itself lays out its text, nothing falls below the reserved lines.
#include "window/parts/message_line.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>

namespace kelvora::testing {
namespace {

// The lines the label's own layout gives its text at its width.
int LinesShown(const MessageLine& line) {
  const int spacing = QFontMetrics(line.font()).lineSpacing();
  return (line.heightForWidth(line.width()) - (line.height() - MessageLine::kLines * spacing)) / spacing;
}

TEST(MessageLineTest, AMessageTooLongForItsRoomEndsInAnEllipsisAtEveryWidth) {
  const QString messages[] = {
      QStringLiteral("The nonlinear history overflowed at t = 0.0100 s, in step 2 of 1000: the response is beyond the "
                     "range of numbers (is the record, or its scale, far too large?)."),
      QString::fromUtf8("弹塑性时程分析在 t = 0.0100 s（第 2 步，共 1000 "
                        "步）溢出：响应超出数值范围（地震记录或其比例系数是否过大？）。"),
  };
  for (const QString& message : messages) {
    MessageLine line(MessageLine::Kind::Failure);
    line.SetMessage(message);
    line.show();
    int cut = 0;
    for (int width = 120; width <= 1400; width += 7) {
      SCOPED_TRACE(width);
      line.resize(width, line.height());
      QCoreApplication::processEvents();
      const QString shown = line.text();
      // Nothing is hidden below the reserved lines.
      EXPECT_LE(LinesShown(line), MessageLine::kLines) << shown.toStdString();
      if (shown != message) {
        ++cut;
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_EQ(line.toolTip(), message);
        // What is shown is the message's beginning, in its order.
        QString bare = shown;
        bare.chop(1);
        EXPECT_TRUE(message.startsWith(bare)) << bare.toStdString();
      }
    }
    // The sweep went from too narrow to wide enough.
    EXPECT_GT(cut, 0);
    line.resize(1400, line.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(line.text(), message);
  }
}

}  // namespace
}  // namespace kelvora::testing

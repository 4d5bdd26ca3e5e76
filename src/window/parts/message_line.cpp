#include "window/parts/message_line.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

namespace kelvora {

namespace {

constexpr int kPadding = 4;  // pixels inside the border, each side

QString StyleOf(MessageLine::Kind kind, bool shown) {
  // The border stays, transparent, so that every kind and state has the
  // same height.
  if (!shown || kind == MessageLine::Kind::Plain)
    return QStringLiteral("QLabel { background: transparent; border: 1px solid transparent; padding: 4px; }");
  return kind == MessageLine::Kind::Failure
             ? QStringLiteral(
                   "QLabel { background: #fde2e2; color: #8b0000; border: 1px solid #e09090; padding: 4px; }")
             : QStringLiteral(
                   "QLabel { background: #fff3c4; color: #6b4e00; border: 1px solid #e0c060; padding: 4px; }");
}

// `text` cut to at most `lines` lines of `width` pixels, the last one ending
// in an ellipsis when something was left out.
QString Fit(const QString& text, const QFont& font, int width, int lines) {
  if (width <= 0) return text;
  const QFontMetrics metrics(font);
  QTextLayout layout(text, font);
  layout.beginLayout();
  QString fitted;
  for (int line = 0; line < lines; ++line) {
    QTextLine textLine = layout.createLine();
    if (!textLine.isValid()) break;
    textLine.setLineWidth(width);
    const QString piece = text.mid(textLine.textStart(), textLine.textLength());
    if (line + 1 == lines && textLine.textStart() + textLine.textLength() < text.size()) {
      fitted += metrics.elidedText(text.mid(textLine.textStart()), Qt::ElideRight, width);
    } else {
      fitted += piece;
    }
  }
  layout.endLayout();
  return fitted;
}

}  // namespace

MessageLine::MessageLine(Kind kind, QWidget* parent, int lines) : QLabel(parent), kind_(kind), lines_(lines) {
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A framed label indents its text by half an x unless told otherwise, and
  // the text is fitted to the whole width inside the border and padding.
  setIndent(0);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Layout();
}

void MessageLine::SetMessage(const QString& text) {
  message_ = text;
  Layout();
}

void MessageLine::SetIdleToolTip(const QString& tip) {
  idleTip_ = tip;
  Layout();
}

void MessageLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Layout();
}

void MessageLine::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Layout();
}

void MessageLine::Layout() {
  const bool shown = !message_.isEmpty();
  const QString style = StyleOf(kind_, shown);
  if (styleSheet() != style) setStyleSheet(style);
  setFixedHeight(QFontMetrics(font()).lineSpacing() * lines_ + 2 * (kPadding + 1) + 2);
  const QString fitted = Fit(message_, font(), contentsRect().width(), lines_);
  if (text() != fitted) setText(fitted);
  const bool cut = fitted != message_;
  setToolTip(shown && (cut || idleTip_.isEmpty()) ? message_ : idleTip_);
}

}  // namespace kelvora

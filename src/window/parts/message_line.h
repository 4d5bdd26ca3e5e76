#pragma once
// A line for a window's messages (a refusal in red, a notice in yellow, a
// summary of results untinted) that keeps its place: its height is reserved
// for its lines of text whether or not it shows anything, so that nothing
// below it moves when a message comes or goes. A message longer than the
// reserved lines is cut with an ellipsis and shown whole in the tooltip.
#include <QLabel>
#include <QString>

namespace kelvora {

class MessageLine : public QLabel {
  Q_OBJECT

 public:
  enum class Kind { Failure, Notice, Plain };
  static constexpr int kLines = 2;

  // Room for `lines` lines of text.
  explicit MessageLine(Kind kind, QWidget* parent = nullptr, int lines = kLines);

  // Shows `text`; an empty text leaves the reserved space blank.
  void SetMessage(const QString& text);
  QString message() const { return message_; }
  // The tooltip shown while the line is blank or its message is whole (a
  // message cut short shows itself whole instead).
  void SetIdleToolTip(const QString& tip);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Layout();

  Kind kind_;
  int lines_;
  QString message_;
  QString idleTip_;
};

}  // namespace kelvora

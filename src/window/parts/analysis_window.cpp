#include "window/parts/analysis_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "window/parts/message_line.h"
#include "window/parts/screen_fit.h"
#include "window/text/engine_messages.h"

namespace kelvora {

AnalysisWindow::AnalysisWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs,
                               bool stale, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(results),
      properties_(properties),
      dialogs_(dialogs.OwnedBy(this)),
      guard_([this](const std::string& text) { ShowError(text); }),
      banners_(new QWidget(this)),
      staleBanner_(new MessageLine(MessageLine::Kind::Notice, banners_)),
      failureBanner_(new MessageLine(MessageLine::Kind::Failure, banners_)),
      stale_(stale) {
  staleBanner_->setObjectName(QStringLiteral("StaleBanner"));
  staleBanner_->SetIdleToolTip(
      tr("The story table has changed since these results were computed; run Calculate to bring them up to date."));
  failureBanner_->setObjectName(QStringLiteral("FailureBanner"));
  failureBanner_->SetIdleToolTip(tr("The analysis could not be computed; the reason is shown here."));
  auto* layout = new QHBoxLayout(banners_);
  layout->setContentsMargins(0, 0, 0, 0);
  // The refusal usually says more than the notice.
  layout->addWidget(staleBanner_, 2);
  layout->addWidget(failureBanner_, 3);
  UpdateBanners();
}

void AnalysisWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    UpdateBanners();
    Retranslate();
  }
  QWidget::changeEvent(event);
}

void AnalysisWindow::CalculationCompleted() {
  guard_.Run([this] {
    stale_ = false;
    UpdateBanners();
    Refresh();
  });
}

void AnalysisWindow::StoryDataEdited() {
  guard_.Run([this] {
    stale_ = true;
    UpdateBanners();
  });
}

void AnalysisWindow::StoryPropertiesChanged() {
  // While the story table has changed since the last Calculate the results
  // on show are kept as they are: the properties follow the new story count
  // at once, and a recomputation from the old results would be refused. The
  // next Calculate recomputes with the properties as they are then.
  if (stale_) return;
  guard_.Run([this] { Refresh(); });
}

void AnalysisWindow::Refresh() {
  try {
    Recompute();
    failure_.clear();
  } catch (const Error& error) {
    failure_ = error.message();
    ClearResults();
  }
  UpdateBanners();
}

void AnalysisWindow::ShowError(const std::string& text) {
  const auto modal = guard_.Modal();
  // A file that cannot be written, say: the engine's words, in the window's.
  dialogs_.Error(TranslateEngineMessage(text).toStdString());
}

void AnalysisWindow::UpdateBanners() {
  staleBanner_->SetMessage(stale_ ? tr("楼层数据已修改：下列结果仍是上次计算的结果，请重新计算。") : QString());
  // The engine speaks English, as the batch tool prints it; the window
  // speaks the interface's language.
  failureBanner_->SetMessage(failure_.empty() ? QString() : tr("无法计算：%1").arg(TranslateEngineMessage(failure_)));
}

void AnalysisWindow::LayOutBody(QWidget* left, QWidget* right, const QString& bodyName) {
  auto* content = new QWidget(this);
  auto* body = new QHBoxLayout(content);
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(left);
  body->addWidget(right, 1);
  LayOutBody(content, bodyName);
}

void AnalysisWindow::LayOutBody(QWidget* content, const QString& bodyName) {
  auto* scroll = ScrollingArea(this, bodyName, content);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Banners());
  layout->addWidget(scroll, 1);
}

}  // namespace kelvora

#include "window/parts/record_analysis.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStringList>
#include <QWidget>
#include <exception>

#include "platform/errors.h"
#include "response/nonlinear/nonlinear_history.h"
#include "window/parts/dialogs.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window/parts/playback.h"
#include "window/text/engine_messages.h"
#include "window/text/language.h"

namespace kelvora {

void AnalysisJob::Run() {
  try {
    Compute();
  } catch (const NonlinearFailure& failure) {
    error = failure.message();
    failed = true;
  } catch (const Error& failure) {
    error = failure.message();
  } catch (const std::exception& failure) {
    error = failure.what();
  }
}

RecordAnalysis::RecordAnalysis(QWidget* window, HandlerGuard& guard, Dialogs& dialogs, Hooks hooks)
    : QObject(window), window_(window), guard_(guard), dialogs_(dialogs), hooks_(std::move(hooks)) {
  // The banner and the message lines keep their room, shown or blank, so
  // that nothing below them moves when a message comes or goes.
  StaleBanner = new MessageLine(MessageLine::Kind::Notice, window);
  StaleBanner->setObjectName(QStringLiteral("StaleBanner"));
  MessageLabel = new MessageLine(MessageLine::Kind::Failure, window);
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  StatusLabel = new QLabel(window);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setTextFormat(Qt::PlainText);
  StatusLabel->setWordWrap(true);
  // Ignored in both directions, so that a long status text can't change the size of the row.
  StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* messages = new QWidget(window);
  messageStack_ = new QStackedLayout(messages);
  messageStack_->addWidget(StatusLabel);
  messageStack_->addWidget(MessageLabel);
  worker_ = new WorkerRun(window);
  statusRow_ = new QHBoxLayout;
  statusRow_->addWidget(messages, 1);
  statusRow_->addWidget(StaleBanner, 1);
  statusRow_->addWidget(worker_);
  connect(worker_->cancelButton(), &QPushButton::clicked, this, [this] { guard_.Run([this] { Cancel(); }); });
  window->installEventFilter(this);
}

void RecordAnalysis::PauseOnHide(Playback* playback) { playback_ = playback; }

bool RecordAnalysis::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Hide && playback_) playback_->Pause();
    // Nobody sees the end of a run cancelled on closing, and its memory is
    // freed as soon as the worker stops.
    if (event->type() == QEvent::Close && job_) {
      restart_ = nullptr;
      after_.clear();
      worker_->Cancel();
    }
  }
  return QObject::eventFilter(watched, event);
}

// `text` is called now and again on each Retranslate, so whatever it captures must outlive this
// call; the callers here capture by value.
void RecordAnalysis::SetMessage(std::function<QString()> text, bool failure) {
  message_ = std::move(text);
  failure_ = failure;
  ShowMessage();
}

void RecordAnalysis::Copy(const QString& text, std::function<QString()> copied) {
  QApplication::clipboard()->setText(text);
  SetMessage(std::move(copied), false);
}

void RecordAnalysis::ShowMessage() {
  QString text = message_ ? message_() : QString();
  bool failure = failure_;
  if (const std::optional<QString> standing = standing_ ? standing_() : std::nullopt) {
    // Once in the line, after whatever came since: it is as true as that.
    // Chinese sentences end in their own full stop and need no space between.
    const QString between = CurrentLanguage() == Language::English ? QStringLiteral(" ") : QString();
    if (!text.contains(*standing)) text = text.isEmpty() ? *standing : text + between + *standing;
    failure = true;
  }
  MessageLabel->SetMessage(failure ? text : QString());
  StatusLabel->setText(failure ? QString() : text);
  messageStack_->setCurrentWidget(failure ? static_cast<QWidget*>(MessageLabel) : StatusLabel);
}

void RecordAnalysis::ShowRefusal(const std::string& error) {
  // The engine speaks English, as the batch tool prints it; the window
  // speaks the interface's language.
  SetMessage([text = ErrorBoxText(error)] { return TranslateEngineMessage(text); }, true);
}

bool RecordAnalysis::Refuse(const std::optional<QString>& refusal) {
  if (!refusal) return false;
  if (standing_ && standing_() == refusal) {
    // The standing refusal says it, and stops saying it once it is mended.
    SetMessage({}, false);
  } else {
    SetMessage([text = *refusal] { return text; }, true);
  }
  return true;
}

void RecordAnalysis::SetStandingRefusal(std::function<std::optional<QString>()> refusal) {
  standing_ = std::move(refusal);
  ShowMessage();
}

void RecordAnalysis::ShowStanding() { ShowMessage(); }

void RecordAnalysis::ShowError(const std::string& text) {
  // The line is filled before the box opens, so the text is still there once the box is closed.
  SetMessage([text] { return TranslateEngineMessage(text); }, true);
  const auto modal = guard_.Modal();
  dialogs_.Error(TranslateEngineMessage(text).toStdString());
}

void RecordAnalysis::Retranslate() {
  UpdateBanner();
  ShowMessage();
}

void RecordAnalysis::StoryDataEdited() {
  tableEdited_ = true;
  UpdateBanner();
}

void RecordAnalysis::CalculationCompleted(const std::function<void()>& follow, const std::function<void()>& recompute,
                                          const std::function<void()>& refused, const std::function<void()>& then) {
  guard_.Run([&] {
    tableEdited_ = false;
    UpdateBanner();
    if (follow) follow();
    // The main window's command has completed; a failure here belongs to
    // this window and is shown in it, not in a box over the main window.
    try {
      if (recompute) recompute();
      if (hooks_.hasInput()) Start();
      if (then) then();
    } catch (const Error& failure) {
      if (refused) refused();
      ShowRefusal(failure.message());
    }
  });
}

void RecordAnalysis::OptionChanged() {
  // With no results and no run there is nothing a changed option could contradict. A run counts
  // because its job works on copies of the earlier options.
  if (!hooks_.showsResults() && !job_) return;
  optionsChanged_ = true;
  UpdateBanner();
}

void RecordAnalysis::MarkResultsCurrent() {
  // The edited table flag is left alone: only a completed calculation clears it.
  optionsChanged_ = false;
  previousRun_ = false;
  UpdateBanner();
}

void RecordAnalysis::KeepPreviousResults() {
  previousRun_ = true;
  UpdateBanner();
}

void RecordAnalysis::UpdateBanner() {
  QStringList parts;
  if (tableEdited_) parts << tr("楼层表已在上次计算后修改：此处结果仍按上次计算的结构。请重新计算以更新。");
  if (optionsChanged_) parts << hooks_.optionsNotice();
  if (previousRun_) parts << tr("最近一次计算未完成：此处显示的是上一次计算的结果。");
  // With the table edited and a previous run shown, the two notices are joined by a space; with no
  // flag set the empty text blanks the banner.
  StaleBanner->SetMessage(parts.join(QChar(' ')));
}

void RecordAnalysis::Start() {
  if (!hooks_.hasInput()) {
    SetMessage(hooks_.noInput, false);
    return;
  }
  if (job_) {
    // The running analysis describes what is no longer asked for: stop it and
    // start again when it has stopped.
    worker_->Cancel();
    restart_ = [this] { Start(); };
    return;
  }
  hooks_.start();
}

void RecordAnalysis::Run(std::function<void()> start) {
  if (job_) {
    worker_->Cancel();
    restart_ = std::move(start);
    return;
  }
  start();
}

void RecordAnalysis::After(std::function<void()> start) {
  if (job_) {
    after_.push_back(std::move(start));
    return;
  }
  start();
}

void RecordAnalysis::Cancel() {
  if (!job_) return;
  restart_ = nullptr;
  after_.clear();
  worker_->Cancel();
  SetMessage([] { return tr("正在取消…"); }, false);
}

void RecordAnalysis::LaunchJob(std::shared_ptr<AnalysisJob> job, std::function<QString()> running,
                               std::function<void()> show) {
  // Set before the hook is called, so that busy() already answers true inside it.
  job_ = job;
  if (hooks_.busyChanged) hooks_.busyChanged(true);
  SetMessage(std::move(running), false);
  worker_->Start(
      job, [job] { job->Run(); }, [this, show = std::move(show)] { guard_.Run([this, &show] { Finished(show); }); });
}

void RecordAnalysis::Finished(const std::function<void()>& show) {
  const std::shared_ptr<AnalysisJob> job = std::move(job_);
  if (hooks_.busyChanged) hooks_.busyChanged(false);
  if (restart_) {
    const std::function<void()> restart = std::move(restart_);
    restart_ = nullptr;
    try {
      restart();
    } catch (const Error& failure) {
      after_.clear();
      ShowRefusal(failure.message());
    }
    return;
  }
  if (!job->produced()) {
    after_.clear();
    if (hooks_.unfinished) hooks_.unfinished();
    if (job->failed) {
      ShowError(ErrorBoxText(job->error));
    } else if (!job->error.empty()) {
      ShowRefusal(job->error);
    } else if (previousRun_) {
      SetMessage([] { return tr("计算已取消。"); }, false);
    } else {
      SetMessage([] { return tr("计算已取消，未保留任何结果。"); }, false);
    }
    return;
  }
  show();
  // The next waiting start; those after it wait for its run in turn.
  while (!after_.empty() && !job_) {
    const std::function<void()> next = std::move(after_.front());
    after_.erase(after_.begin());
    try {
      next();
    } catch (const Error& failure) {
      after_.clear();
      ShowRefusal(failure.message());
    }
  }
}

}  // namespace kelvora

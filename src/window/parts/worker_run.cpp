/*
 * Runs one piece of work at a time on its own QThread while a timer on the widget's thread copies
 * the shared counters into the progress bar. The two threads meet only in the atomics of the
 * progress object and in the thread's finished signal. A run ends either in Finished, which resets
 * the state and then calls the callback, or in the destructor, which drops the callback.
 */
#include "window/parts/worker_run.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace kelvora {

namespace {

constexpr int kProgressSteps = 1000;

// A widget that comes and goes without moving its neighbours.
void KeepRoomWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

}  // namespace

WorkerRun::WorkerRun(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, kProgressSteps);
  CancelButton = new QPushButton(this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setToolTip(tr("Stop the analysis; nothing of it is kept"));
  KeepRoomWhenHidden(ProgressBar);
  KeepRoomWhenHidden(CancelButton);
  ProgressBar->hide();
  CancelButton->hide();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(ProgressBar);
  row->addWidget(CancelButton);
  timer_->setInterval(50);
  connect(timer_, &QTimer::timeout, this, [this] { Poll(); });
  CancelButton->setText(tr("取消"));
}

WorkerRun::~WorkerRun() {
  if (thread_ != nullptr) {
    // Disconnecting first means that a finish during the wait no longer reaches Finished. The flag
    // must be set before wait, which blocks until the work returns.
    disconnect(thread_, nullptr, this, nullptr);
    progress_->cancel = true;
    thread_->wait();
    delete thread_;
  }
}

void WorkerRun::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) CancelButton->setText(tr("取消"));
  QWidget::changeEvent(event);
}

void WorkerRun::Start(std::shared_ptr<WorkerProgress> progress, std::function<void()> work,
                      std::function<void()> finished) {
  progress_ = std::move(progress);
  finished_ = std::move(finished);
  thread_ = QThread::create(std::move(work));
  // Connected before the thread starts, so even work that returns at once is noticed. With this
  // widget as context, the lambda runs on the widget's thread.
  connect(thread_, &QThread::finished, this, [this] { Finished(); });
  ProgressBar->setValue(0);
  ProgressBar->show();
  CancelButton->show();
  timer_->start();
  thread_->start();
}

// Only raises the flag: the work goes on until it next looks at it. Between runs progress_ is null
// and nothing happens.
void WorkerRun::Cancel() {
  if (progress_) progress_->cancel = true;
}

void WorkerRun::Poll() {
  if (!progress_) return;
  const std::size_t total = progress_->total;
  const std::size_t done = progress_->done;
  // The total stays 0 until the first report, which would divide by zero. 250 of 2000 steps gives
  // 250 * 1000 / 2000 = 125. The two counters are read separately, so min keeps the bar within its
  // range if they disagree.
  if (total > 0) ProgressBar->setValue(static_cast<int>(std::min(done, total) * kProgressSteps / total));
}

void WorkerRun::Finished() {
  // The signal is emitted just before the thread ends, so wait makes sure it has really stopped.
  thread_->wait();
  thread_->deleteLater();
  thread_ = nullptr;
  progress_.reset();
  timer_->stop();
  ProgressBar->hide();
  CancelButton->hide();
  // The callback may start the next run.
  const std::function<void()> finished = std::move(finished_);
  // Cleared before the call, as clearing afterwards would wipe the callback of a run started from
  // within it.
  finished_ = nullptr;
  if (finished) finished();
}

}  // namespace kelvora

#pragma once
// A computation of a window run in a worker thread, shown by a progress bar
// and a 取消 button that keep their room while hidden. The work reports its
// progress and reads its cancel flag through a WorkerProgress it shares with
// the window; the window learns of the end through a callback on its own
// thread, once the worker has stopped, and reads the outcome only then.
//
// Destroying the run (with its window) cancels the work and waits for the
// worker: the work must hold copies of what it uses, never the window.
#include <QWidget>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace kelvora {

struct WorkerProgress {
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::atomic<bool> cancel{false};

  // The engines' progress callback: records the count, false once cancelled.
  bool Report(std::size_t stepsDone, std::size_t steps) {
    done = stepsDone;
    total = steps;
    return !cancel.load();
  }
};

class WorkerRun : public QWidget {
  Q_OBJECT

 public:
  explicit WorkerRun(QWidget* parent);
  ~WorkerRun() override;

  // Starts `work` in a new worker, showing the bar and the button; one run at
  // a time. `finished` is called on this thread after the worker has
  // stopped, whether the work ended, failed or was cancelled.
  void Start(std::shared_ptr<WorkerProgress> progress, std::function<void()> work, std::function<void()> finished);
  // Asks the running work to stop; its `finished` comes when it has.
  void Cancel();
  bool busy() const { return thread_ != nullptr; }

  QPushButton* cancelButton() const { return CancelButton; }
  QProgressBar* progressBar() const { return ProgressBar; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Poll();
  void Finished();

  std::shared_ptr<WorkerProgress> progress_;
  std::function<void()> finished_;
  QThread* thread_ = nullptr;
  QTimer* timer_;
  QProgressBar* ProgressBar;
  QPushButton* CancelButton;
};

}  // namespace kelvora

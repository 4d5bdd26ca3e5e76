#pragma once
// The life cycle that the windows analysing ground-motion records share (the
// time history, the nonlinear analysis, the IDA): a run of the window's
// analysis in a worker, the message line under the options, and the banner
// that says when the results shown describe something else than the story
// table or the options. Each window owns one controller, places its row
// (statusRow) and keeps to itself what is its own: its options, its job, its
// results and its plots.
//
// The contract:
// - Starting (Start). Without the window's input (hasInput: a record, a
//   suite) the message line says what is missing (noInput). While a run goes
//   it is cancelled, and Start runs again once it has stopped. Otherwise the
//   window's `start` prepares a job from its options and Launches it, or
//   refuses through the message line (Refuse) or a kelvora::Error.
// - A window with a second analysis of its own (a page that runs a suite
//   beside the page that runs the record) starts it through Run with its
//   own start, never through Start, which is the hooks' analysis: the same
//   cancelling and restarting, one run at a time. After queues a start for
//   when the run going has stopped.
// - A run. The compute button is disabled while it goes (busyChanged tells
//   the window both ways). Once the worker has stopped: a restart asked for
//   meanwhile starts; a run that produced nothing (refused by the engine or
//   cancelled) calls the window's `unfinished` and says why in the message
//   line, and in the error box too for a run that failed on its way; a run
//   that produced results goes to the callback given to Launch,
//   which shows them.
// - Cancelling (the 取消 button) stops the run and drops a pending restart;
//   so does closing the window. Hiding the window pauses its playback.
// - The banner. "The table was edited" from StoryDataEdited until the next
//   CalculationCompleted. "An option changed" (the window's optionsNotice)
//   from an OptionChanged while results are shown (showsResults) or a run
//   goes, until MarkResultsCurrent. "These are the previous run's" from
//   KeepPreviousResults until MarkResultsCurrent.
// - The message line shows one message at a time, a refusal in red in
//   MessageLabel or anything else in StatusLabel, both in the same place. A
//   message is a function that composes its text, so that a change of
//   language (Retranslate) shows it again in the new language. A refusal of
//   the window's own inputs that holds while they stand (SetStandingRefusal)
//   is composed anew at every showing: it stays in the red line beside any
//   later message while it holds, and leaves the line once it no longer does.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "window/parts/worker_run.h"

class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QWidget;

namespace kelvora {

class Dialogs;
class HandlerGuard;
class MessageLine;
class Playback;

// A run of a window's analysis in the worker, on copies of what it needs.
struct AnalysisJob : WorkerProgress {
  AnalysisJob() = default;
  AnalysisJob(const AnalysisJob&) = delete;
  AnalysisJob& operator=(const AnalysisJob&) = delete;
  virtual ~AnalysisJob() = default;

  // Runs Compute in the worker, keeping a failure's text in `error`.
  void Run();
  // The work itself; it reports its progress through Report.
  virtual void Compute() = 0;
  // Whether the run left results: false when it was refused or cancelled.
  virtual bool produced() const = 0;

  // The engine's refusal (English, UTF-8) or an unexpected failure.
  std::string error;
  // The error is a run that failed on its way (NonlinearFailure: a step that
  // did not converge, a state that overflowed), shown in the error box as
  // well as in the message line; a refusal is shown in the line alone.
  bool failed = false;
};

class RecordAnalysis : public QObject {
  Q_OBJECT

 public:
  // What the controller asks its window. Every hook is called on the window's
  // thread, never before the window's controls are built; those marked
  // optional may stay empty.
  struct Hooks {
    // The window holds what a run needs.
    std::function<bool()> hasInput;
    // The notice when it does not, in the current language.
    std::function<QString()> noInput;
    // Prepares a run and Launches it; may refuse.
    std::function<void()> start;
    // Results are shown that a changed option would contradict.
    std::function<bool()> showsResults;
    // The banner's notice of changed options, in the current language.
    std::function<QString()> optionsNotice;
    // Optional: a run has started (true) or its worker has stopped (false).
    std::function<void(bool busy)> busyChanged;
    // Optional: a run ended without results, before the message says why.
    std::function<void()> unfinished;
  };

  // Builds the message line, the banner and the worker's progress bar and
  // 取消 button as children of `window`; `guard` is the window's, and
  // `dialogs` its boxes.
  RecordAnalysis(QWidget* window, HandlerGuard& guard, Dialogs& dialogs, Hooks hooks);

  // The message line, the banner and the worker side by side, for the window
  // to place in its layout, which takes it over: a row never placed is
  // never freed.
  QHBoxLayout* statusRow() const { return statusRow_; }
  WorkerRun* worker() const { return worker_; }
  // Paused whenever the window is hidden.
  void PauseOnHide(Playback* playback);

  // The message line: `text` composes the message in the current language;
  // an empty function leaves the line blank.
  void SetMessage(std::function<QString()> text, bool failure);
  // Puts `text` on the clipboard and `copied` in the message line.
  void Copy(const QString& text, std::function<QString()> copied);
  // The engine's refusal (English) in the red line, in the current language.
  void ShowRefusal(const std::string& error);
  // Shows a refusal of the window's own in the red line; true when there is
  // one.
  bool Refuse(const std::optional<QString>& refusal);
  // `refusal` tells what of the window's inputs is refused as they stand now
  // (nothing when all are accepted), in the current language; it is asked at
  // every showing of the line. Call ShowStanding when those inputs change.
  void SetStandingRefusal(std::function<std::optional<QString>()> refusal);
  // Shows the line again as the standing refusal now gives it.
  void ShowStanding();
  // The window's guard's error: in the red line and in the error box.
  void ShowError(const std::string& text);
  // Composes the banner and the message line again in the current language.
  void Retranslate();

  // The story table has been edited since the last Calculate.
  void StoryDataEdited();
  bool tableEdited() const { return tableEdited_; }
  // A Calculate has completed. `follow` brings the window's own controls to
  // the new results (option ranges, periods; may be empty); `recompute`
  // (may be empty) computes again what the window computes at once; then a
  // run starts when the window has its input, and `then` (may be empty)
  // queues the window's other runs (After). A refusal of these is shown in
  // the message line, after `refused` (may be empty).
  void CalculationCompleted(const std::function<void()>& follow, const std::function<void()>& recompute = {},
                            const std::function<void()>& refused = {}, const std::function<void()>& then = {});
  // An option, or something else the results depend on, has changed.
  void OptionChanged();
  // The results shown (or the blank where there are none) answer the options
  // as they stand and come from the last run.
  void MarkResultsCurrent();
  // The last run left nothing, and the results of the one before stay shown.
  void KeepPreviousResults();

  void Start();
  // Starts a run by `start`, which Launches or refuses as the hooks' start
  // does: at once when no run goes, else once the running one, cancelled,
  // has stopped.
  void Run(std::function<void()> start);
  // Calls `start` once the run going has stopped and shown what it left (a
  // restart asked for meanwhile first), or at once when none goes. A run
  // that was cancelled or refused drops what waits, as 取消 and closing do.
  void After(std::function<void()> start);
  // The user's 取消.
  void Cancel();
  bool busy() const { return job_ != nullptr; }
  // Runs `job` in the worker, saying `running` meanwhile; `show` receives it
  // once it has stopped with results.
  template <class Job>
  void Launch(const std::shared_ptr<Job>& job, std::function<QString()> running,
              std::type_identity_t<std::function<void(const std::shared_ptr<Job>&)>> show) {
    LaunchJob(job, std::move(running), [job, show = std::move(show)] { show(job); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LaunchJob(std::shared_ptr<AnalysisJob> job, std::function<QString()> running, std::function<void()> show);
  void Finished(const std::function<void()>& show);
  void ShowMessage();
  void UpdateBanner();

  QWidget* window_;
  HandlerGuard& guard_;
  Dialogs& dialogs_;
  Hooks hooks_;
  QPointer<Playback> playback_;

  std::shared_ptr<AnalysisJob> job_;
  // The start to call once the cancelled run has stopped; empty for none.
  std::function<void()> restart_;
  std::vector<std::function<void()>> after_;
  bool tableEdited_ = false;
  bool optionsChanged_ = false;
  bool previousRun_ = false;
  std::function<QString()> message_;
  bool failure_ = false;
  std::function<std::optional<QString>()> standing_;

  MessageLine* StaleBanner;
  MessageLine* MessageLabel;
  QLabel* StatusLabel;
  QStackedLayout* messageStack_;
  WorkerRun* worker_;
  QHBoxLayout* statusRow_;
};

}  // namespace kelvora

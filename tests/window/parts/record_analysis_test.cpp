// The life cycle the record windows share, on a bare window whose job runs
// until it is cancelled or let go: starting while a run goes restarts it once
// it has stopped, 取消 and closing drop that restart, a run that leaves
// nothing says why, and the banner names what the results no longer answer.
#include "window/parts/record_analysis.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "window/parts/handler_guard.h"
#include "window/parts/message_line.h"
#include "window_fixture.h"

namespace kelvora::testing {
namespace {

// Works until cancelled or let go; a job let go produces, or fails when told.
struct HeldJob : AnalysisJob {
  std::atomic<bool> letGo{false};
  std::string failWith;
  bool done = false;

  void Compute() override {
    while (!letGo && Report(0, 1)) QThread::msleep(1);
    if (!letGo) return;
    if (!failWith.empty()) throw Error(failWith);
    done = true;
  }
  bool produced() const override { return done; }
};

class RecordAnalysisTest : public ::testing::Test {
 protected:
  RecordAnalysisTest() : guard_([this](const std::string& text) { run_->ShowError(text); }) {
    compute_ = new QPushButton(&window_);
    RecordAnalysis::Hooks hooks;
    hooks.hasInput = [this] { return hasInput_; };
    hooks.noInput = [] { return QStringLiteral("load a record"); };
    hooks.start = [this] {
      auto job = std::make_shared<HeldJob>();
      jobs_.push_back(job);
      run_->Launch(
          job, [] { return QStringLiteral("running"); }, [this](const std::shared_ptr<HeldJob>&) { ++shown_; });
    };
    hooks.showsResults = [this] { return shown_ > 0; };
    hooks.optionsNotice = [] { return QStringLiteral("options changed"); };
    hooks.busyChanged = [this](bool busy) { compute_->setEnabled(!busy); };
    hooks.unfinished = [this] { ++unfinished_; };
    run_ = new RecordAnalysis(&window_, guard_, dialogs_, std::move(hooks));
    // As a window does: its layout takes the row, and with it the row's items.
    (new QVBoxLayout(&window_))->addLayout(run_->statusRow());
    window_.show();
  }
  ~RecordAnalysisTest() override {
    for (const auto& job : jobs_) job->letGo = true;
  }

  QString Status() const { return window_.findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(); }
  QString Failure() const { return window_.findChild<MessageLine*>(QStringLiteral("MessageLabel"))->message(); }
  QString Banner() const { return window_.findChild<MessageLine*>(QStringLiteral("StaleBanner"))->message(); }
  bool Stopped() const {
    return WaitUntil([this] { return !run_->busy(); });
  }

  QWidget window_;
  ScriptedDialogs dialogs_;
  HandlerGuard guard_;
  RecordAnalysis* run_ = nullptr;
  QPushButton* compute_ = nullptr;
  std::vector<std::shared_ptr<HeldJob>> jobs_;
  bool hasInput_ = true;
  int shown_ = 0;
  int unfinished_ = 0;
};

TEST_F(RecordAnalysisTest, StartingWhileARunGoesCancelsItAndStartsAgainOnceItHasStopped) {
  hasInput_ = false;
  run_->Start();
  EXPECT_TRUE(jobs_.empty());
  EXPECT_EQ(Status(), QStringLiteral("load a record"));

  hasInput_ = true;
  run_->Start();
  ASSERT_EQ(jobs_.size(), 1U);
  EXPECT_TRUE(run_->busy());
  EXPECT_FALSE(compute_->isEnabled());
  EXPECT_EQ(Status(), QStringLiteral("running"));
  run_->Start();
  EXPECT_TRUE(jobs_[0]->cancel);
  EXPECT_EQ(jobs_.size(), 1U);  // the next waits for the first to stop
  ASSERT_TRUE(WaitUntil([this] { return jobs_.size() == 2; }));
  EXPECT_TRUE(run_->busy());
  // The first run's end is nobody's: it neither shows nor says anything.
  EXPECT_EQ(unfinished_, 0);
  EXPECT_EQ(Status(), QStringLiteral("running"));

  jobs_[1]->letGo = true;
  ASSERT_TRUE(Stopped());
  EXPECT_EQ(shown_, 1);
  EXPECT_TRUE(compute_->isEnabled());
}

TEST_F(RecordAnalysisTest, CancelAndCloseDropAPendingRestartAndTheRunSaysWhyItLeftNothing) {
  // 取消 while a restart waits: nothing starts again.
  run_->Start();
  run_->Start();
  QTest::mouseClick(window_.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
  EXPECT_FALSE(Status().isEmpty());  // cancelling…
  ASSERT_TRUE(Stopped());
  EXPECT_EQ(jobs_.size(), 1U);
  EXPECT_EQ(unfinished_, 1);
  EXPECT_EQ(shown_, 0);
  EXPECT_TRUE(Status().contains(QString::fromUtf8("未保留任何结果")));

  // A refusal of the engine goes to the red line, after the window's
  // `unfinished`.
  run_->Start();
  jobs_.back()->failWith = "The engine gave up.";
  jobs_.back()->letGo = true;
  ASSERT_TRUE(Stopped());
  EXPECT_EQ(unfinished_, 2);
  EXPECT_EQ(Failure(), QStringLiteral("The engine gave up."));
  EXPECT_TRUE(Status().isEmpty());

  // Closing the window: the same, and no box.
  run_->Start();
  run_->Start();
  window_.close();
  ASSERT_TRUE(Stopped());
  EXPECT_EQ(jobs_.size(), 3U);
  EXPECT_EQ(shown_, 0);
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(RecordAnalysisTest, TheBannerNamesWhatTheResultsNoLongerAnswerUntilTheyDo) {
  // Nothing shown and nothing running: a changed option contradicts nothing.
  run_->OptionChanged();
  EXPECT_TRUE(Banner().isEmpty());
  // While a run goes it does.
  run_->Start();
  run_->OptionChanged();
  EXPECT_TRUE(Banner().contains(QStringLiteral("options changed")));
  run_->MarkResultsCurrent();
  EXPECT_TRUE(Banner().isEmpty());
  jobs_.back()->letGo = true;
  ASSERT_TRUE(Stopped());

  run_->StoryDataEdited();
  run_->OptionChanged();
  EXPECT_TRUE(run_->tableEdited());
  EXPECT_TRUE(Banner().contains(QString::fromUtf8("楼层表")));
  EXPECT_TRUE(Banner().contains(QStringLiteral("options changed")));

  // A Calculate answers the table, brings the window along and runs again;
  // the options stay flagged until the results answer them.
  int followed = 0;
  run_->CalculationCompleted([&] { ++followed; });
  EXPECT_EQ(followed, 1);
  EXPECT_FALSE(run_->tableEdited());
  EXPECT_FALSE(Banner().contains(QString::fromUtf8("楼层表")));
  EXPECT_TRUE(Banner().contains(QStringLiteral("options changed")));
  ASSERT_EQ(jobs_.size(), 2U);

  // A run cancelled while the results before it stay shown says so.
  run_->KeepPreviousResults();
  run_->Cancel();
  ASSERT_TRUE(Stopped());
  EXPECT_TRUE(Banner().contains(QString::fromUtf8("上一次计算的结果")));
  EXPECT_EQ(Status(), QString::fromUtf8("计算已取消。"));

  // A refusal while recomputing after a Calculate is the window's, not a box.
  run_->CalculationCompleted({}, [] { throw Error("Results do not match."); });
  EXPECT_EQ(Failure(), QStringLiteral("Results do not match."));
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_EQ(jobs_.size(), 2U);
}

}  // namespace
}  // namespace kelvora::testing

#pragma once
// The common frame of the analysis windows opened from the 分析 menu: a
// top-level window that follows the main window's results. It computes from
// the result store of the last Calculate and the story properties, recomputes
// when another Calculate completes or the properties change, and shows a banner while the story table has been edited
// since (its numbers then describe the table as it was). A computation that is refused (no matching results, a bad
// parameter) is shown in the window and leaves its tables and plots empty; only an unexpected error of a handler
// reaches the error box. Both notices sit side by side in message lines
// whose space is always kept, so that no control moves under the pointer
// when one comes or goes.
#include <QWidget>
#include <string>

#include "analysis/modal_data.h"
#include "response/story_properties.h"
#include "window/parts/dialogs.h"
#include "window/parts/handler_guard.h"

namespace kelvora {

class MessageLine;

class AnalysisWindow : public QWidget {
  Q_OBJECT

 public:
  // `stale`: the story table has been edited since the last Calculate.
  // `properties` are the main window's, read at each computation.
  AnalysisWindow(const ModalData& results, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                 QWidget* parent);

  bool stale() const { return stale_; }
  // The refusal, as the engine gave it (English, UTF-8); the window shows
  // it in the interface's language. Empty when the last computation
  // succeeded.
  std::string failure() const { return failure_; }

 public slots:
  // Connected to TForm1::calculationCompleted.
  void CalculationCompleted();
  // Connected to TForm1::storyDataEdited.
  void StoryDataEdited();
  // Connected to TForm1::storyPropertiesChanged. The properties do not
  // change the modes, so the results are recomputed at once and are no more
  // stale than before; stale results stay as they are until the next
  // Calculate.
  void StoryPropertiesChanged();

 protected:
  // Computes from the store and fills the window; a kelvora::Error means
  // the computation is refused.
  virtual void Recompute() = 0;
  // Empties the tables and plots after a refusal.
  virtual void ClearResults() = 0;
  // Gives every caption of the window its text in the current language, the
  // texts composed from the results shown included. It computes nothing, so
  // a change of language keeps the controls' values and the results (even
  // stale ones that a new computation would refuse). The subclass calls it
  // once its controls are built; it runs again on every change of language.
  virtual void Retranslate() = 0;

  void changeEvent(QEvent* event) override;

  // Recomputes, turning a refusal into the window's failure line. Call it
  // from inside guard_.Run.
  void Refresh();

  // The row of message lines, for the subclass to place at the top of its
  // layout.
  QWidget* Banners() const { return banners_; }
  // Lays the window out: the banners above a body of `left` (the form) and
  // `right` (the results, which take the spare width) in a scroll area named
  // `bodyName`. Below the smallest size at which every part stays readable
  // the body scrolls, so that a small window never squeezes the plots into
  // each other.
  void LayOutBody(QWidget* left, QWidget* right, const QString& bodyName);
  // The same with a body laid out by the window itself.
  void LayOutBody(QWidget* content, const QString& bodyName);
  void ShowError(const std::string& text);

  const ModalData& data_;
  const StoryProperties& properties_;
  Dialogs& dialogs_;
  HandlerGuard guard_;

 private:
  void UpdateBanners();

  QWidget* banners_;
  MessageLine* staleBanner_;
  MessageLine* failureBanner_;
  bool stale_;
  std::string failure_;
};

}  // namespace kelvora

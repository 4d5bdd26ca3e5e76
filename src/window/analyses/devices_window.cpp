#include "window/analyses/devices_window.h"

#include <QEvent>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "window/analyses/added_damping_page.h"
#include "window/analyses/controlled_history_page.h"
#include "window/analyses/devices_page.h"
#include "window/analyses/isolation_page.h"
#include "window/parts/nonlinear_options_box.h"
#include "window/parts/plot_export.h"
#include "window/parts/record_analysis.h"
#include "window/parts/record_suite_box.h"
#include "window/parts/screen_fit.h"

namespace kelvora {

DevicesWindow::DevicesWindow(const ModalData& store, const StoryProperties& properties, Dialogs& dialogs, bool stale,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(store),
      properties_(properties),
      dialogs_(dialogs.OwnedBy(this)),
      guard_([this](const std::string& text) { run_->ShowError(text); }) {
  setObjectName(QStringLiteral("DevicesWindow"));
  BuildControls();
  run_->PauseOnHide(History->playback());
  new PlotExport(this, dialogs_, guard_);
  Retranslate();
  Devices->Refresh();
  if (stale) StoryDataEdited();
  FitWindowToScreen(this, QSize(1400, 940));
}

DevicesWindow::~DevicesWindow() = default;

bool DevicesWindow::busy() const { return run_->busy(); }
Playback* DevicesWindow::playback() const { return History->playback(); }

void DevicesWindow::BuildControls() {
  RecordAnalysis::Hooks hooks;
  hooks.hasInput = [this] { return History->record() != nullptr; };
  hooks.noInput = [] { return tr("请先载入地震记录。"); };
  hooks.start = [this] { History->StartComputation(); };
  hooks.showsResults = [this] {
    return History->controlled().has_value() || Added->result().has_value() || Isolation->shown().has_value();
  };
  hooks.optionsNotice = [] { return tr("参数、调谐质量阻尼器或楼层属性已修改：此处结果仍按原参数。请按“计算”更新。"); };
  hooks.busyChanged = [this](bool busy) {
    History->ShowBusy(busy);
    Isolation->ShowBusy(busy);
  };
  run_ = new RecordAnalysis(this, guard_, dialogs_, std::move(hooks));

  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  Devices = new DevicesPage(data_, properties_, guard_, *run_);
  Tabs->addTab(Devices, QString());
  Added = new AddedDampingPage(data_, properties_, dialogs_, guard_, *run_);
  Tabs->addTab(Added, QString());
  History = new ControlledHistoryPage(data_, properties_, dialogs_, guard_, *run_, *Devices,
                                      [this] { return Isolation->layerDeclared(); });
  Tabs->addTab(History, QString());
  Isolation = new IsolationPage(data_, properties_, dialogs_, guard_, *run_);
  Tabs->addTab(Isolation, QString());
  auto* page = new QVBoxLayout(this);
  page->addLayout(run_->statusRow());
  page->addWidget(Tabs, 1);
  connect(History, &ControlledHistoryPage::recordChosen, this,
          [this] { guard_.Run([this] { Tabs->setCurrentWidget(History); }); });
  // On the record's page without a record, the first thing to do is to load
  // one.
  connect(Tabs, &QTabWidget::currentChanged, this, [this] {
    guard_.Run([this] {
      if (Tabs->currentWidget() == History && History->record() == nullptr) History->FocusRecord();
    });
  });
  // The banner speaks for every page: a new added damping leaves it to the
  // record runs shown, when there are any.
  connect(Added, &AddedDampingPage::computed, this, [this] {
    guard_.Run([this] {
      if (!History->controlled()) run_->MarkResultsCurrent();
    });
  });
  // A new tuned mass changes what the time histories computed.
  connect(Devices, &DevicesPage::tmdChanged, this, [this] { guard_.Run([this] { run_->OptionChanged(); }); });
}

void DevicesWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void DevicesWindow::Retranslate() {
  setWindowTitle(tr("减震与隔震"));
  Tabs->setTabText(0, tr("装置"));
  Tabs->setTabText(1, tr("附加阻尼"));
  Tabs->setTabText(2, tr("时程对比"));
  Tabs->setTabText(3, tr("隔震"));
  run_->worker()->progressBar()->setToolTip(tr("Progress of the time histories with and without the devices"));
  run_->Retranslate();
}

void DevicesWindow::CalculationCompleted() {
  // The suite's isolation describes the building as it was: it runs again
  // on the new one, after the record's runs when they start.
  bool isolationShown = false;
  run_->CalculationCompleted(
      [this, &isolationShown] {
        History->options().SetStories(data_.resultStories());
        Devices->Refresh();
        Isolation->suite().UpdateSuite();
        isolationShown = Isolation->shown().has_value();
        if (isolationShown) Isolation->ClearResults();
      },
      [this] {
        if (Added->result()) Added->Compute();
      },
      {},
      [this, &isolationShown] {
        if (isolationShown) run_->After([this] { Isolation->Compute(); });
      });
}

void DevicesWindow::StoryDataEdited() { run_->StoryDataEdited(); }

void DevicesWindow::StoryPropertiesChanged() {
  guard_.Run([this] {
    Isolation->FollowProperties();
    Devices->Refresh();
    run_->OptionChanged();
  });
}

}  // namespace kelvora

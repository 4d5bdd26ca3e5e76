#include "window/main/Unit1.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "analysis/calculation.h"
#include "files/building_file.h"
#include "files/file_io.h"
#include "files/results_file.h"
#include "files/story_file.h"
#include "platform/errors.h"
#include "platform/fpfault.h"
#include "platform/locale_info.h"
#include "platform/number_text.h"
#include "window/analyses/design_check_window.h"
#include "window/analyses/history_window.h"
#include "window/analyses/ida_window.h"
#include "window/analyses/nonlinear_window.h"
#include "window/analyses/participation_window.h"
#include "window/analyses/spectrum_window.h"
#include "window/analyses/story_properties_window.h"
#include "window/main/image_view.h"
#include "window/main/mode_scene.h"
#include "window/main/qt_dialogs.h"
#include "window/main/recent_files.h"
#include "window/main/spin_edit.h"
#include "window/main/status_bar.h"
#include "window/parts/screen_fit.h"
#include "window/parts/string_grid.h"
#include "window/text/captions.h"
#include "window/text/engine_messages.h"
#include "window/text/language.h"
#include "window/text/unit_setting.h"

namespace kelvora {

namespace {

constexpr int kClientWidth = 647;
constexpr int kClientHeight = 410;
constexpr int kStatusBarHeight = 19;
constexpr int kStillAmplitude = 50;
// The designed top-left corner of the window on the screen.
constexpr QPoint kDesignedPosition(371, 212);

// The file dialogs' entries for story data files and building files.
const char* const kStoryDataFilter = "数据文件 (*.dat)";
const char* const kBuildingFilter = "建筑文件 (*.csv)";

const char* const kAboutText = "Kelvora\rBased On Jacobi,by Varnholt\rhttps://kelvora.example.org";

template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
  QLabel* label = Place(new QLabel(parent), name, left, top, 24, 14);
  SetCaption(label, caption);
  return label;
}

template <class Control>
Control* Captioned(Control* control, const char* caption) {
  SetCaption(control, caption);
  return control;
}

QMenu* MakeMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString());
  menu->setObjectName(QString::fromLatin1(name));
  SetCaption(menu, caption);
  return menu;
}

QAction* MakeAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(name));
  SetCaption(action, caption);
  action->setShortcut(shortcut);
  return action;
}

// Shows an analysis window, making it on first use: it follows the form's
// Calculate, story edits and story properties from then on. A later use raises it.
template <class Window>
void OpenAnalysisWindow(TForm1* form, Window*& window, Dialogs& dialogs, bool storyEdited) {
  if (window == nullptr) {
    window = new Window(form->data(), form->storyProperties(), dialogs, storyEdited, form);
    QObject::connect(form, &TForm1::calculationCompleted, window, &Window::CalculationCompleted);
    QObject::connect(form, &TForm1::storyDataEdited, window, &Window::StoryDataEdited);
    QObject::connect(form, &TForm1::storyPropertiesChanged, window, &Window::StoryPropertiesChanged);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

// Items of a fixed height in pixels, drawn as plain text.
class FixedHeightItems : public QStyledItemDelegate {
 public:
  FixedHeightItems(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

// The index into the 101-entry arrays of the store for the selected entry of
// the mode list: sorted mode position + 1, or 0 with nothing selected.
int SelectedMode(const QComboBox* comboBox) { return std::clamp(comboBox->currentIndex() + 1, 0, kMaxStories); }

}  // namespace

// The numerical routines speak through the window's message box.
class TForm1::FormMessageBox : public IMessageBox {
 public:
  explicit FormMessageBox(TForm1& form) : form_(form) {}
  void Message(std::string_view text) override { form_.ShowMessage(std::string(text)); }

 private:
  TForm1& form_;
};

TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(std::move(dialogs)),
      messageBox_(std::make_unique<FormMessageBox>(*this)),
      saveDialog1_{"SaveDialog1", kStoryDataFilter, "dat", {}, {kBuildingFilter}},
      openDialog1_{"OpenDialog1", kStoryDataFilter, "dat", {}, {kBuildingFilter}},
      saveDialog2_{"SaveDialog2", "输出文件 (*.out)", "out", {}},
      pictureDialog_{"PictureDialog", "PNG 图片 (*.png)", "png", {}},
      guard_([this](const std::string& text) { ShowError(text); }) {
  if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
  setObjectName(QStringLiteral("Form1"));
  UpdateTitle();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  setFont(font);
  BuildMenu();
  BuildControls();
  // Fixed border: the window is exactly the menu bar and the client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  layout()->activate();
  PlaceOnScreen(this, kDesignedPosition);
  propertyTexts_.Resize(SpinEdit1->value());
  storyProperties_ = StoryProperties::None(SpinEdit1->value());
}

TForm1::~TForm1() = default;

void TForm1::BuildMenu() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  N1 = MakeMenu(MainMenu1, "N1", "文件");
  N6 = MakeAction(N1, "N6", "打开", QKeySequence(Qt::CTRL | Qt::Key_O));
  N7 = MakeAction(N1, "N7", "保存", QKeySequence(Qt::CTRL | Qt::Key_S));
  ExportPicture = MakeAction(N1, "ExportPicture", "导出图片…");
  N8 = MakeAction(N1, "N8", "退出", QKeySequence(Qt::CTRL | Qt::Key_Q));
  recentFiles_ = new RecentFiles(N1, ExportPicture);
  N2 = MakeMenu(MainMenu1, "N2", "计算");
  // F5 runs the analysis, as in most engineering programs.
  N3 = MakeAction(N2, "N3", "计算", QKeySequence(Qt::Key_F5));
  N5 = MakeAction(N2, "N5", "动画");
  N4 = MakeAction(N2, "N4", "保存结果");
  N11 = MakeMenu(MainMenu1, "N11", "分析");
  // What the building holds beyond the story table comes before the analyses
  // that read it.
  StoryPropertiesItem = MakeAction(N11, "StoryPropertiesItem", "楼层属性…");
  StoryPropertiesItem->setToolTip(
      QStringLiteral("Story properties: heights, yield shears and post-yield stiffness ratios"));
  N11->addSeparator();
  N12 = MakeAction(N11, "N12", "振型参与质量…");
  N12->setToolTip(QStringLiteral("Modal participation: participation factors and effective modal masses"));
  N13 = MakeAction(N11, "N13", "反应谱分析…");
  N13->setToolTip(QStringLiteral("Response spectrum analysis: story shears, displacements and drifts"));
  N14 = MakeAction(N11, "N14", "时程分析…");
  N14->setToolTip(QStringLiteral("Time history: the building under a ground-motion record, animated"));
  N15 = MakeAction(N11, "N15", "设计校核…");
  N15->setToolTip(
      QStringLiteral("Design checks: equivalent lateral forces and the response spectrum against the "
                     "code's limits"));
  N16 = MakeAction(N11, "N16", "弹塑性分析…");
  N16->setToolTip(QStringLiteral("Nonlinear analysis: time history past yield with hysteresis loops, and pushover"));
  N17 = MakeAction(N11, "N17", "增量动力分析…");
  N17->setToolTip(QStringLiteral("Incremental dynamic analysis: a suite of records scaled up to collapse"));
  // The unit system every analysis window names and takes g from.
  N11->addSeparator();
  unitMenu_ = new UnitMenu(N11);
  N9 = MakeMenu(MainMenu1, "N9", "帮助");
  N10 = MakeAction(N9, "N10", "关于程序");
  languageMenu_ = new LanguageMenu(N9);
  setMenuBar(MainMenu1);

  connect(N6, &QAction::triggered, this, [this] { N6Click(); });
  connect(N7, &QAction::triggered, this, [this] { N7Click(); });
  connect(N8, &QAction::triggered, this, [this] { N8Click(); });
  connect(N3, &QAction::triggered, this, [this] { N3Click(); });
  connect(N5, &QAction::triggered, this, [this] { N5Click(); });
  connect(N4, &QAction::triggered, this, [this] { N4Click(); });
  connect(N10, &QAction::triggered, this, [this] { N10Click(); });
  connect(ExportPicture, &QAction::triggered, this, [this] { ExportPictureClick(); });
  connect(recentFiles_, &RecentFiles::openRequested, this,
          [this](const QString& path) { RecentFileClick(path.toStdString()); });
  connect(N12, &QAction::triggered, this, [this] { N12Click(); });
  connect(N13, &QAction::triggered, this, [this] { N13Click(); });
  connect(N14, &QAction::triggered, this, [this] { N14Click(); });
  connect(StoryPropertiesItem, &QAction::triggered, this, [this] { StoryPropertiesClick(); });
  connect(N15, &QAction::triggered, this, [this] { N15Click(); });
  connect(N16, &QAction::triggered, this, [this] { N16Click(); });
  connect(N17, &QAction::triggered, this, [this] { N17Click(); });
  connect(this, &TForm1::storyDataEdited, this, [this] {
    storyEdited_ = true;
    MarkEdited();
  });
  connect(this, &TForm1::calculationCompleted, this, [this] { storyEdited_ = false; });
}

void TForm1::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
  setCentralWidget(client);

  GroupBox1 = Captioned(Place(new QGroupBox(client), "GroupBox1", 8, 8, 209, 345), "楼层信息");
  Label1 = MakeLabel(GroupBox1, "Label1", "楼层", 16, 24);
  SpinEdit1 = Place(new SpinEdit(kMinStories, kMaxStories, 12, GroupBox1), "SpinEdit1", 72, 16, 129, 23);
  StringGrid1 = Place(new StringGrid(3, 13, true, 55, 24, GroupBox1), "StringGrid1", 8, 48, 192, 289);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  StatusBar1 =
      new StatusBar({{50, "楼层"}, {50, ""}, {60, "周期"}, {50, ""}, {90, "迭代数"}, {50, ""}, {50, ""}}, this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFixedHeight(kStatusBarHeight);
  setStatusBar(StatusBar1);

  GroupBox2 = Captioned(Place(new QGroupBox(client), "GroupBox2", 224, 8, 185, 97), "结果");
  Label2 = MakeLabel(GroupBox2, "Label2", "振型", 64, 24);
  Label3 = MakeLabel(GroupBox2, "Label3", "周期", 64, 48);
  Label4 = MakeLabel(GroupBox2, "Label4", "频率", 64, 68);
  ComboBox1 = Place(new QComboBox(GroupBox2), "ComboBox1", 96, 16, 81, 20);
  ComboBox1->setEditable(false);
  ComboBox1->setItemDelegate(new FixedHeightItems(14, ComboBox1));
  Edit1 = Place(new QLineEdit(GroupBox2), "Edit1", 96, 40, 81, 22);
  Edit2 = Place(new QLineEdit(GroupBox2), "Edit2", 96, 64, 81, 22);
  Memo1 = Place(new QPlainTextEdit(QStringLiteral("Memo1"), GroupBox2), "Memo1", 8, 32, 41, 25);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVisible(false);

  Panel1 = Place(new QFrame(client), "Panel1", 416, 16, 182, 302);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Image1 = Place(new ImageView(180, 300, Panel1), "Image1", 1, 1, 180, 300);

  StringGrid2 = Place(new StringGrid(2, 5, false, 64, 24, client), "StringGrid2", 224, 112, 185, 241);
  Button2 = Captioned(Place(new QPushButton(client), "Button2", 440, 328, 75, 25), "计算");
  Button3 = Captioned(Place(new QPushButton(client), "Button3", 520, 328, 75, 25), "动画");

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(50);

  setTabOrder(SpinEdit1, StringGrid1);
  setTabOrder(StringGrid1, ComboBox1);
  setTabOrder(ComboBox1, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, StringGrid2);
  setTabOrder(StringGrid2, Button2);
  setTabOrder(Button2, Button3);

  // The analysis windows learn that their results are stale before the story
  // properties follow the new count.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm1::storyDataEdited);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
  connect(StringGrid1->model(), &QAbstractItemModel::dataChanged, this, &TForm1::storyDataEdited);
  connect(StringGrid1, &StringGrid::cellsPasted, this, [this](int count, int leftOut) {
    // A paste larger than the table must not lose rows silently.
    QString note = TranslatedCaption("已粘贴 %1 个单元格").arg(count);
    if (leftOut > 0) note += TranslatedCaption("，%1 个超出表格未粘贴").arg(leftOut);
    StatusBar1->ShowNote(note);
  });
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The frame is known only once the window is on the screen: fit again
  // with it.
  auto* refit = new QTimer(this);
  refit->setSingleShot(true);
  connect(refit, &QTimer::timeout, this, [this, refit] {
    PlaceOnScreen(this, kDesignedPosition);
    refit->deleteLater();
  });
  refit->start(0);
  FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing is a command of its own, also when Exit asks for it: its
  // question and a failed save are reported here, and the close then waits.
  bool proceed = false;
  {
    const auto outermost = guard_.Modal();
    guard_.Run([this, &proceed] { proceed = ConfirmDiscardEdits(); });
  }
  if (proceed) {
    QMainWindow::closeEvent(event);
  } else {
    event->ignore();
  }
}

void TForm1::OpenAtStart(const std::string& path) { startFile_ = path; }

void TForm1::MarkClean(const std::string& path) {
  // Kept absolute: a file named on the command line may be relative to where
  // the program started, and Save proposes it where it is.
  documentPath_ = path.empty() ? path : QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  unsavedEdits_ = false;
  UpdateTitle();
}

void TForm1::MarkEdited() {
  if (unsavedEdits_) return;
  unsavedEdits_ = true;
  UpdateTitle();
}

void TForm1::UpdateTitle() {
  // The window's caption, and the mark after the name of what is edited:
  // the file, or without one the caption itself, which stays as it is while
  // nothing is edited.
  const QString base = QStringLiteral("Kelvora (Jacobi)");
  const QString mark = unsavedEdits_ ? QStringLiteral("*") : QString();
  if (documentPath_.empty()) {
    setWindowTitle(base + mark);
  } else {
    const QString name = QFileInfo(QString::fromStdString(documentPath_)).fileName();
    setWindowTitle(name + mark + QString::fromUtf8(" — ") + base);
  }
}

bool TForm1::ConfirmDiscardEdits() {
  if (!unsavedEdits_) return true;
  SaveChoice choice = SaveChoice::Cancel;
  {
    const auto modal = guard_.Modal();
    const QString question = documentPath_.empty()
                                 ? TranslatedCaption("楼层数据已修改，是否保存？")
                                 : TranslatedCaption("%1 的楼层数据已修改，是否保存？")
                                       .arg(QFileInfo(QString::fromStdString(documentPath_)).fileName());
    choice = dialogs_->AskSaveChanges(question.toStdString());
  }
  switch (choice) {
    case SaveChoice::Save:
      return SaveStoryFile();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

void TForm1::ShowMessage(const std::string& text) {
  const auto modal = guard_.Modal();
  dialogs_->Message(text);
}

void TForm1::ShowError(const std::string& text) {
  const auto modal = guard_.Modal();
  // A message given in Chinese ends in its own full stop, after which the
  // error box's rule would add another.
  const std::string chineseStop = "\u3002.";
  if (text.ends_with(chineseStop)) {
    dialogs_->Error(text.substr(0, text.size() - 1));
  } else {
    dialogs_->Error(text);
  }
}

std::optional<std::string> TForm1::AskFile(FileDialogSettings& dialog, FileDialogKind kind) {
  std::optional<std::string> path;
  {
    const auto modal = guard_.Modal();
    path = kind == FileDialogKind::Open ? dialogs_->OpenFile(dialog) : dialogs_->SaveFile(dialog);
  }
  // The dialog offers the name last chosen in it again.
  if (path) dialog.fileName = *path;
  return path;
}

std::string TForm1::StoryCell(int column, int row) const { return StringGrid1->Cell(column, row); }

void TForm1::FormShow() {
  guard_.Run([this] {
    StringGrid1->SetCell(1, 0, "Mass");
    StringGrid1->SetCell(2, 0, "Stiff");
    StringGrid2->SetCell(1, 0, "Mode");
    SpinEdit1Change();
  });
  // A file from the command line is opened as File > Open would; when it
  // cannot be, its error is shown and the example takes its place.
  bool opened = false;
  if (startFile_) {
    guard_.Run([this, &opened] {
      OpenStoryFile(*startFile_);
      opened = true;
    });
  }
  guard_.Run([this, opened] {
    if (!opened) {
      // The masses first, then the stiffnesses.
      const int rows = static_cast<int>(kDefaultStoryData.size());
      for (int column : {1, 2}) {
        for (int r = 1; r <= rows; ++r) StringGrid1->SetCell(column, r, DefaultStoryCell(column, r));
      }
      MarkClean({});
    }
    Button2Click();
  });
}

void TForm1::SpinEdit1Change() {
  guard_.Run([this] {
    // Only the count and the grids change; the results stay those of the
    // last Calculate until the next one.
    data_.storyCount = SpinEdit1->value();
    StringGrid1->SetRowCount(data_.storyCount + 1);
    StringGrid2->SetRowCount(data_.storyCount + 1);
    for (int r = 1; r <= data_.storyCount; ++r) {
      const std::string label = "Story_" + std::to_string(r);
      StringGrid1->SetCell(0, r, label);
      StringGrid2->SetCell(0, r, label);
    }
    propertyTexts_.Resize(data_.storyCount);
    if (propertiesWindow_ != nullptr) propertiesWindow_->Reload();
    UpdateStoryProperties();
  });
}

void TForm1::EditStoryProperties(const std::vector<PropertyTextEdit>& edits) {
  if (!propertyTexts_.Apply(edits)) return;
  MarkEdited();
  UpdateStoryProperties();
}

void TForm1::UpdateStoryProperties() {
  StoryProperties properties = propertyTexts_.Properties(LocaleDecimalSeparator());
  if (properties.height == storyProperties_.height && properties.yieldShear == storyProperties_.yieldShear &&
      properties.postYieldRatio == storyProperties_.postYieldRatio) {
    return;
  }
  storyProperties_ = std::move(properties);
  emit storyPropertiesChanged();
}

namespace {

// The window's steps inside the analysis: the mode list is refilled before
// the solver runs, so a solver message box finds it full with nothing
// selected; the rotation count shows as soon as the solver returns.
class WindowCalculationSteps : public CalculationSteps {
 public:
  WindowCalculationSteps(QComboBox* modeList, StatusBar* statusBar) : modeList_(modeList), statusBar_(statusBar) {}

  void Assembled(int n) override {
    modeList_->clear();
    for (int k = 1; k <= n; ++k) modeList_->addItem(QStringLiteral("mode %1").arg(k));
    // The list selects its first entry when it is filled; the mode list
    // keeps nothing selected until the calculation has completed.
    modeList_->setCurrentIndex(-1);
  }
  void Solved(int rotations) override { statusBar_->SetPanelText(5, std::to_string(rotations)); }

 private:
  QComboBox* modeList_;
  StatusBar* statusBar_;
};

}  // namespace

void TForm1::Button2Click() {
  guard_.Run([this] {
    const int n = data_.storyCount;
    const std::string sep = LocaleDecimalSeparator();
    WindowCalculationSteps steps(ComboBox1, StatusBar1);
    RunCalculation(
        data_, n, [this](int column, int row) { return StoryCell(column, row); }, sep, *messageBox_, steps);
    // Selecting from code raises no change event; the command raises it.
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
    StatusBar1->SetPanelText(1, std::to_string(n));
    StatusBar1->SetPanelText(3, FormatFixed(data_.periods[static_cast<std::size_t>(SelectedMode(ComboBox1))], 3, sep));
    emit calculationCompleted();
  });
}

void TForm1::ComboBox1Change() {
  guard_.Run([this] {
    const std::string sep = LocaleDecimalSeparator();
    const auto k = static_cast<std::size_t>(SelectedMode(ComboBox1));
    const double period = data_.periods[k];
    Edit1->setText(QString::fromStdString(FormatFixed(period, 3, sep)));
    if (period == 0.0) RaiseFault(FpFault::DivideByZero);
    Edit2->setText(QString::fromStdString(FormatFixed(1.0L / static_cast<ext>(period), 3, sep)));
    const int row = data_.modeOrder[k];
    // Rows above the covered stories keep their texts: the table shows only
    // what the stored results hold.
    const int covered = CoveredStories(data_, data_.storyCount, row);
    for (int r = 1; r <= covered; ++r) {
      StringGrid2->SetCell(1, r, FormatFixed(data_.modeShape[static_cast<std::size_t>(row)][r], 3, sep));
    }
    DrawModeScene(row, kStillAmplitude);
  });
}

void TForm1::DrawModeScene(int row, int amplitude) {
  kelvora::DrawModeScene(Image1->canvas(), data_, data_.storyCount, row, amplitude);
  Image1->update();
}

void TForm1::Button3Click() {
  guard_.Run([this] {
    if (Timer1->isActive()) {
      Timer1->stop();
    } else {
      Timer1->start();
    }
  });
}

void TForm1::Timer1Timer() {
  guard_.Run([this] {
    animAmplitude += animRising ? 5 : -5;
    // The direction turns only once the amplitude has passed 50, and the
    // frame is drawn after the turn: the turning points are +-55.
    if (animAmplitude > 50) animRising = !animRising;
    if (animAmplitude < -50) animRising = !animRising;
    DrawModeScene(data_.modeOrder[static_cast<std::size_t>(SelectedMode(ComboBox1))], animAmplitude);
  });
}

void TForm1::N3Click() {
  guard_.Run([this] { Button2Click(); });
}

void TForm1::N5Click() {
  guard_.Run([this] { Button3Click(); });
}

void TForm1::N6Click() {
  guard_.Run([this] {
    if (!ConfirmDiscardEdits()) return;
    const std::optional<std::string> path = AskFile(openDialog1_, FileDialogKind::Open);
    if (!path) return;
    OpenStoryFile(*path);
  });
}

void TForm1::OpenStoryFile(const std::string& path) {
  if (IsBuildingFileName(path)) {
    OpenBuildingFile(path);
    return;
  }
  lineBuffer_.Clear();
  lineBuffer_.LoadFromFile(path);
  const StoryDataTexts texts = ReadStoryDataLines(lineBuffer_);
  // Raises SpinEdit1Change at once when the count differs from the shown one.
  SpinEdit1->setValue(texts.count);
  const int n = SpinEdit1->value();
  for (int r = 1; r <= n; ++r) StringGrid1->SetCell(1, r, texts.Cell(1, r));
  for (int r = 1; r <= n; ++r) StringGrid1->SetCell(2, r, texts.Cell(2, r));
  // A story data file holds no properties: those shown belonged to the
  // building shown before.
  ReplaceStoryPropertyTexts(n, {});
  recentFiles_->Add(path);
  MarkClean(path);
}

void TForm1::OpenBuildingFile(const std::string& path) {
  BuildingTexts building;
  try {
    building = ReadBuildingFile(path, LocaleDecimalSeparator());
  } catch (const Error& error) {
    // The reader names the line and column in English; the box speaks the
    // interface's language.
    throw Error(TranslateEngineMessage(ErrorBoxText(error.message())).toStdString());
  }
  // Raises SpinEdit1Change at once when the count differs from the shown one.
  SpinEdit1->setValue(building.count);
  const int n = SpinEdit1->value();
  for (int r = 1; r <= n; ++r) StringGrid1->SetCell(1, r, building.mass[static_cast<std::size_t>(r - 1)]);
  for (int r = 1; r <= n; ++r) StringGrid1->SetCell(2, r, building.stiffness[static_cast<std::size_t>(r - 1)]);
  ReplaceStoryPropertyTexts(n, {building.height, building.yieldShear, building.postYieldRatio});
  recentFiles_->Add(path);
  MarkClean(path);
}

void TForm1::ReplaceStoryPropertyTexts(int stories, const std::vector<std::string> (&texts)[kPropertyColumns]) {
  propertyTexts_.Replace(stories, texts);
  if (propertiesWindow_ != nullptr) propertiesWindow_->Reload();
  UpdateStoryProperties();
}

BuildingTexts TForm1::CurrentBuildingTexts() const {
  BuildingTexts texts;
  texts.count = SpinEdit1->value();
  for (int r = 1; r <= texts.count; ++r) {
    texts.mass.push_back(StoryCell(1, r));
    texts.stiffness.push_back(StoryCell(2, r));
    // A text of spaces is nothing given, as the properties read it.
    const auto given = [this, r](PropertyColumn column) {
      const std::string& text = propertyTexts_.Text(column, r);
      return text.find_first_not_of(' ') == std::string::npos ? std::string() : text;
    };
    texts.height.push_back(given(PropertyColumn::Height));
    texts.yieldShear.push_back(given(PropertyColumn::YieldShear));
    texts.postYieldRatio.push_back(given(PropertyColumn::PostYieldRatio));
  }
  return texts;
}

void TForm1::RecentFileClick(const std::string& path) {
  guard_.Run([this, &path] {
    if (!ConfirmDiscardEdits()) return;
    // An entry whose file has gone away leaves the list; the open below
    // then reports why it cannot be read.
    if (!QFileInfo::exists(QString::fromStdString(path))) recentFiles_->Remove(QString::fromStdString(path));
    OpenStoryFile(path);
  });
}

void TForm1::N7Click() {
  guard_.Run([this] { SaveStoryFile(); });
}

bool TForm1::SaveStoryFile() {
  // The dialog proposes the file being edited, and offers the building file
  // first where that is what keeps everything: the data came from one, or
  // story properties are set.
  const bool properties = propertyTexts_.AnyGiven();
  const bool buildingFirst = properties || IsBuildingFileName(documentPath_);
  saveDialog1_.filter = buildingFirst ? kBuildingFilter : kStoryDataFilter;
  saveDialog1_.defaultSuffix = buildingFirst ? "csv" : "dat";
  saveDialog1_.moreFilters = {buildingFirst ? kStoryDataFilter : kBuildingFilter};
  if (!documentPath_.empty()) saveDialog1_.fileName = documentPath_;
  std::optional<std::string> path = AskFile(saveDialog1_, FileDialogKind::Save);
  if (!path) return false;
  // A story data file has no place for the properties: nothing is dropped
  // without the user's yes.
  if (properties && !IsBuildingFileName(*path)) {
    PropertiesChoice choice = PropertiesChoice::Cancel;
    {
      const auto modal = guard_.Modal();
      choice = dialogs_->AskDropProperties(
          TranslatedCaption(
              "楼层属性（层高、屈服剪力、屈服后刚度比）不能保存在数据文件 (*.dat) 中。改存为建筑文件 (*.csv) 吗？")
              .toStdString(),
          TranslatedCaption("存为建筑文件").toStdString(), TranslatedCaption("仅存楼层数据").toStdString());
    }
    if (choice == PropertiesChoice::Cancel) return false;
    if (choice == PropertiesChoice::BuildingFile) {
      const QFileInfo chosen(QString::fromStdString(*path));
      saveDialog1_.fileName = chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral(".csv")).toStdString();
      path = AskFile(saveDialog1_, FileDialogKind::Save);
      if (!path) return false;
    }
  }
  if (IsBuildingFileName(*path)) {
    try {
      WriteBuildingFile(*path, CurrentBuildingTexts(), LocaleDecimalSeparator());
    } catch (const FileError&) {
      throw;
    } catch (const Error& error) {
      throw Error(TranslateEngineMessage(ErrorBoxText(error.message())).toStdString());
    }
  } else {
    BuildStoryDataLines(lineBuffer_, SpinEdit1->value(),
                        [this](int column, int row) { return StoryCell(column, row); });
    lineBuffer_.SaveToFile(*path);
    // The user chose to drop them; the note says where they would be kept.
    if (properties) {
      StatusBar1->ShowNote(TranslatedCaption("楼层属性不在数据文件中：请另存为建筑文件 (*.csv) 以保存它们"), 10000);
    }
  }
  recentFiles_->Add(*path);
  MarkClean(*path);
  return true;
}

void TForm1::ExportPictureClick() {
  guard_.Run([this] {
    const std::optional<std::string> path = AskFile(pictureDialog_, FileDialogKind::Save);
    if (!path) return;
    // The drawing as it stands, pixel for pixel, the animation's frame
    // included.
    WriteWholeFile(*path, Image1->PngBytes());
  });
}

void TForm1::N4Click() {
  guard_.Run([this] {
    // Results that cannot be saved are refused before a file name is asked.
    CheckResultsMatch(data_, data_.storyCount);
    const std::optional<std::string> path = AskFile(saveDialog2_, FileDialogKind::Save);
    if (!path) return;
    BuildResultsLines(lineBuffer_, data_, data_.storyCount, LocaleDecimalSeparator());
    lineBuffer_.SaveToFile(*path);
  });
}

void TForm1::N8Click() {
  guard_.Run([this] { close(); });
}

void TForm1::N10Click() {
  guard_.Run([this] { ShowMessage(kAboutText); });
}

void TForm1::N12Click() {
  guard_.Run([this] { OpenAnalysisWindow(this, participationWindow_, *dialogs_, storyEdited_); });
}

void TForm1::N13Click() {
  guard_.Run([this] { OpenAnalysisWindow(this, spectrumWindow_, *dialogs_, storyEdited_); });
}

void TForm1::N14Click() {
  guard_.Run([this] { OpenAnalysisWindow(this, historyWindow_, *dialogs_, storyEdited_); });
}

void TForm1::StoryPropertiesClick() {
  guard_.Run([this] {
    if (propertiesWindow_ == nullptr) {
      propertiesWindow_ = new StoryPropertiesWindow(propertyTexts_, *dialogs_, this);
      // Each edit is a command of the main window: its errors go to the main
      // window's box.
      connect(propertiesWindow_, &StoryPropertiesWindow::textsEdited, this,
              [this](const std::vector<PropertyTextEdit>& edits) {
                guard_.Run([this, &edits] { EditStoryProperties(edits); });
              });
    }
    propertiesWindow_->show();
    propertiesWindow_->raise();
    propertiesWindow_->activateWindow();
  });
}

void TForm1::N15Click() {
  guard_.Run([this] { OpenAnalysisWindow(this, designCheckWindow_, *dialogs_, storyEdited_); });
}

void TForm1::N16Click() {
  guard_.Run([this] { OpenAnalysisWindow(this, nonlinearWindow_, *dialogs_, storyEdited_); });
}

void TForm1::N17Click() {
  guard_.Run([this] { OpenAnalysisWindow(this, idaWindow_, *dialogs_, storyEdited_); });
}

}  // namespace kelvora

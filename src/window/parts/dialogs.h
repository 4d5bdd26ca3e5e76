#pragma once
// Every modal box and file dialog of the window goes through this interface,
// so tests answer them by script. The window's implementation is
// QtDialogs; texts are UTF-8.
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kelvora {

// One file dialog of the form, with the name last chosen in it, which the
// dialog offers again.
struct FileDialogSettings {
  std::string name;           // the object name: SaveDialog1, OpenDialog1, SaveDialog2
  std::string filter;         // one entry: display text and pattern, "数据文件 (*.dat)"
  std::string defaultSuffix;  // added to a typed name without one
  std::string fileName;       // last chosen full path; empty at first
  // Further entries the user may switch to, as `filter`; a typed name without
  // a suffix then gets the first pattern's suffix of the entry chosen.
  std::vector<std::string> moreFilters = {};
};

// The answer to "save the edits first?".
enum class SaveChoice { Save, Discard, Cancel };

// The answer to "a story data file drops the story properties: save a
// building file instead?".
enum class PropertiesChoice { BuildingFile, StoryDataOnly, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The message box: the application title as caption, the text, one OK
  // button, no icon. Returns when the user has closed it.
  virtual void Message(const std::string& text) = 0;
  // The error box: as the message box, with the stop icon. `text` already has
  // the error box's full stop.
  virtual void Error(const std::string& text) = 0;
  // The chosen full path, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogSettings& dialog) = 0;
  // As OpenFile, choosing any number of existing files at once: their full
  // paths in the order the dialog gives them, none when the user cancelled.
  virtual std::vector<std::string> OpenFiles(const FileDialogSettings& dialog) = 0;
  // The save dialog asks before an existing file is replaced.
  virtual std::optional<std::string> SaveFile(const FileDialogSettings& dialog) = 0;
  // A small input for one number: a caption, a prompt, the value offered, the
  // range allowed and the decimals shown. The number entered, or nothing when
  // the user cancelled.
  virtual std::optional<double> AskNumber(const std::string& caption, const std::string& prompt, double value,
                                          double minimum, double maximum, int decimals) = 0;
  // A choice of one item from a list: the index chosen, or nothing when the
  // user cancelled.
  virtual std::optional<int> AskChoice(const std::string& caption, const std::string& prompt,
                                       const std::vector<std::string>& items) = 0;
  // Asks, before unsaved edits would be lost, whether to save them first:
  // the application title as caption, the question, the buttons Save,
  // Discard and Cancel. Closing the box is Cancel.
  virtual SaveChoice AskSaveChanges(const std::string& text) = 0;
  // Asks, before a save would drop the story properties, what to save: the
  // application title as caption, the question, the buttons for a building
  // file (the default), the story data only, and Cancel. Closing the box is
  // Cancel. The button texts are given in the window's language.
  virtual PropertiesChoice AskDropProperties(const std::string& text, const std::string& buildingFileButton,
                                             const std::string& storyDataButton) = 0;
  // The same boxes and dialogs belonging to `window`, a window of its own
  // (an analysis window): each opens over it, as its child and so as the
  // transient of it for the window manager, which keeps `window` in front of
  // the main window while it asks. Valid while this object lives; `window`
  // must outlive every use. Dialogs that open no windows (scripted ones)
  // answer for every window themselves, the default.
  virtual Dialogs& OwnedBy(QWidget* window) {
    (void)window;
    return *this;
  }
};

// The caption of every box and the application's title.
inline constexpr const char* kApplicationTitle = "Kelvora";

}  // namespace kelvora

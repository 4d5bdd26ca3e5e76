#pragma once
// Files that a caller holds in memory: the Python module's buildings and
// records, which need not exist on any disk. While a MemoryFiles scope lives,
// the readers of whole files (ReadWholeFile, the suite's record reader) take
// a name it holds from it in place of the disk, on the thread that opened the
// scope only; other names, and other threads, read the disk as always.
#include <map>
#include <string>

namespace kelvora {

class MemoryFiles {
 public:
  // Holds `files` (name to bytes) for the scope's lifetime. Scopes nest; the
  // innermost that holds a name serves it.
  explicit MemoryFiles(std::map<std::string, std::string> files);
  ~MemoryFiles();
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  // The bytes of `name` held by a live scope of this thread, or null.
  static const std::string* Find(const std::string& name);

 private:
  std::map<std::string, std::string> files_;
  MemoryFiles* outer_;
};

}  // namespace kelvora

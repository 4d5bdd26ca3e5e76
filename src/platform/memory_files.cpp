#include "platform/memory_files.h"

#include <utility>

namespace kelvora {

namespace {

thread_local MemoryFiles* innermost = nullptr;

}  // namespace

MemoryFiles::MemoryFiles(std::map<std::string, std::string> files) : files_(std::move(files)), outer_(innermost) {
  innermost = this;
}

MemoryFiles::~MemoryFiles() { innermost = outer_; }

const std::string* MemoryFiles::Find(const std::string& name) {
  for (const MemoryFiles* scope = innermost; scope != nullptr; scope = scope->outer_) {
    const auto found = scope->files_.find(name);
    if (found != scope->files_.end()) return &found->second;
  }
  return nullptr;
}

}  // namespace kelvora

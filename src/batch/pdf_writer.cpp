#include "batch/pdf_writer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "platform/errors.h"

#ifndef KELVORA_VERSION
#define KELVORA_VERSION "0"
#endif
#ifndef KELVORA_PDF_WRITER_FILE
#define KELVORA_PDF_WRITER_FILE "kelvora-pdf-writer.so"
#endif
#ifndef KELVORA_PDF_WRITER_RELATIVE
#define KELVORA_PDF_WRITER_RELATIVE "../lib/kelvora"
#endif

namespace kelvora {

namespace {

using VersionEntry = const char* (*)();
using WriteEntry = bool (*)(const calc::Document*, std::string*, std::string*) noexcept;

struct Loaded {
  std::mutex mutex;
  std::string path;  // set by UsePdfWriterModule
  WriteEntry write = nullptr;
};

Loaded& Module() {
  static Loaded loaded;
  return loaded;
}

// The folder of the running program, with its closing slash, or empty.
std::string ProgramFolder() {
  std::vector<char> name(4096);
  const ssize_t length = readlink("/proc/self/exe", name.data(), name.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= name.size()) return {};
  const std::string path(name.data(), static_cast<std::size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1);
}

// The module's write entry from `path`, or null with the reason in `fault`.
WriteEntry Open(const std::string& path, std::string& fault) {
  // The module's symbols stay its own: it links its copies of the libraries.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    fault = reason != nullptr ? reason : path;
    return nullptr;
  }
  const auto version = reinterpret_cast<VersionEntry>(dlsym(handle, "kelvora_pdf_writer_version"));
  const auto write = reinterpret_cast<WriteEntry>(dlsym(handle, "kelvora_pdf_writer_write"));
  if (version == nullptr || write == nullptr) {
    fault = path + " is not Kelvora's PDF writer";
  } else if (std::string(version()) != KELVORA_VERSION) {
    fault = path + " is the PDF writer of Kelvora " + version() + ", not " + KELVORA_VERSION;
  } else {
    return write;
  }
  dlclose(handle);
  return nullptr;
}

WriteEntry Writer() {
  Loaded& module = Module();
  const std::lock_guard lock(module.mutex);
  if (module.write != nullptr) return module.write;
  std::vector<std::string> places;
  if (!module.path.empty()) {
    places.push_back(module.path);
  } else {
    const std::string folder = ProgramFolder();
    places.push_back(folder + KELVORA_PDF_WRITER_FILE);
    places.push_back(folder + KELVORA_PDF_WRITER_RELATIVE "/" KELVORA_PDF_WRITER_FILE);
  }
  std::string faults;
  for (const std::string& place : places) {
    std::string fault;
    module.write = Open(place, fault);
    if (module.write != nullptr) return module.write;
    faults += (faults.empty() ? "" : "; ") + fault;
  }
  throw Error("The PDF report needs its writer, which cannot be loaded (" + faults + "); an HTML report needs none");
}

}  // namespace

std::string PdfReportByModule(const calc::Document& document) {
  const WriteEntry write = Writer();
  std::string pdf;
  std::string fault;
  if (!write(&document, &pdf, &fault)) throw Error(fault);
  return pdf;
}

void UsePdfWriterModule(const std::string& path) {
  Loaded& module = Module();
  const std::lock_guard lock(module.mutex);
  module.path = path;
}

}  // namespace kelvora

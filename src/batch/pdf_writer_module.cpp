// The entry points of the PDF writer module (see pdf_writer.h): the only
// symbols it exports.
#include <exception>
#include <string>

#include "batch/calc_report.h"
#include "platform/errors.h"

#ifndef KELVORA_VERSION
#define KELVORA_VERSION "0"
#endif

extern "C" __attribute__((visibility("default"))) const char* kelvora_pdf_writer_version() { return KELVORA_VERSION; }

// No exception leaves the module: the caller's Error is not the module's.
extern "C" __attribute__((visibility("default"))) bool kelvora_pdf_writer_write(const kelvora::calc::Document* document,
                                                                                std::string* pdf,
                                                                                std::string* fault) noexcept {
  try {
    *pdf = kelvora::calc::PdfReport(*document);
    return true;
  } catch (const kelvora::Error& error) {
    *fault = error.message();
  } catch (const std::exception& error) {
    *fault = error.what();
  }
  return false;
}

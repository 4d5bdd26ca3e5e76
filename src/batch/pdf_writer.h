#pragma once
// The calculation report's PDF writer (calc::PdfReport) draws with Cairo and
// lays text out with Pango, whose shared libraries bring GLib's, FreeType's
// and X11's with them: loaded by the batch tool, they would cost every run
// of every command more than a small building's analysis. The writer is
// therefore a module of its own, loaded when a PDF report is first written;
// a program that links the writer itself (the window) hands it to --report
// through BatchHooks::pdfWriter instead.
//
// The module is looked for beside the running program (the build tree, where
// both are built into the build folder), then at the installed place relative
// to it (KELVORA_PDF_WRITER_RELATIVE, ../lib/kelvora under the same prefix).
// It exports, by these names,
//   const char* kelvora_pdf_writer_version();  // the program version it was built with
//   bool kelvora_pdf_writer_write(const calc::Document*, std::string* pdf, std::string* fault) noexcept;
// and is taken only when its version is the program's.
#include <string>

namespace kelvora {

namespace calc {
struct Document;
}

// calc::PdfReport(document) by the module. Throws Error naming the places
// looked in when the module cannot be loaded, and the writer's own Error
// message when it cannot write.
std::string PdfReportByModule(const calc::Document& document);

// Loads the module from `path` in place of those places: for a program that
// does not lie where the writer does (the tests). Takes effect when no PDF
// has been written yet.
void UsePdfWriterModule(const std::string& path);

}  // namespace kelvora

#pragma once
// Runs the batch tool in-process with captured output, in a scratch folder
// that holds the default story file.
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/pdf_writer.h"
#include "support/recording_box.h"
#include "support/scratch_folder.h"

namespace kelvora::testing {

class BatchRun : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
#ifdef KELVORA_PDF_WRITER
    // The tests do not lie beside the writer module, as the tool does.
    UsePdfWriterModule(KELVORA_PDF_WRITER);
#endif
    story = Path("default.dat");
    ScratchFolder::Write(story, kDefaultStoryFile);
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunBatch(args, out, err);
  }

  std::string story;  // the default 12-story file
  std::ostringstream out;
  std::ostringstream err;
};

}  // namespace kelvora::testing

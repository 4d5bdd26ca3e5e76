#include "batch/record_options.h"

#include "files/file_io.h"
#include "platform/errors.h"

namespace kelvora {

void RecordArguments::AddOptions(OptionSet& opts) {
  dtOption_ = opts.Add("--dt", dt, "the time step of a one-column record");
  opts.Add("--scale", scale, "multiplies the accelerations");
  opts.AddText(
          "--record-format",
          [this](const std::string& name) {
            format = name == "peer"         ? RecordFormat::Peer
                     : name == "one-column" ? RecordFormat::OneColumn
                                            : RecordFormat::TwoColumns;
          },
          "peer, one-column or two-column")
      .OneOf({"peer", "one-column", "two-column"});
}

bool RecordArguments::dtGiven() const { return dtOption_.Count() != 0; }

void RecordArguments::Check() const {
  // A given step of 0 is a value like any other, not "not given".
  if (dtGiven() && !(dt > 0.0)) throw Error("The time step must be a positive number");
}

GroundMotion RecordArguments::Load() const { return ParseRecord(ReadWholeFile(file), file, {format, dt, scale}); }

}  // namespace kelvora

#include "batch/record_options.h"

#include "batch/command.h"
#include "files/file_io.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "response/record_spectrum.h"

namespace kelvora {

std::string RecordProcessingHelp() {
  return "--baseline ORDER (0 to 3) subtracts from the accelerations their\n"
         "least-squares polynomial in time of that order (0: the mean); --filter\n"
         "LOW:HIGH then band-passes them between LOW and HIGH Hz: Butterworth\n"
         "filters of order 4, run forward and backward (zero phase) over the record\n"
         "padded with zeros for 6/LOW s at each end, pads that stay in it. Both act\n"
         "on every record read, after its scale.\n";
}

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
  baselineOption_ = opts.Add("--baseline", baselineOrder_, "remove the least-squares polynomial of this order (0-3)")
                        .Range(0, 3)
                        .TypeName("ORDER");
  opts.Add("--filter", filter_, "band-pass the record between LOW and HIGH Hz").TypeName("LOW:HIGH");
}

bool RecordArguments::dtGiven() const { return dtOption_.Count() != 0; }

void RecordArguments::Check() {
  // A given step of 0 is a value like any other, not "not given".
  if (dtGiven() && !(dt > 0.0)) throw Error("The time step must be a positive number");
  processing = {};
  if (baselineOption_.Count() != 0) processing.baselineOrder = baselineOrder_;
  if (filter_.empty()) return;
  const auto refuse = [this] {
    return UsageFault("--filter: '" + filter_ + "' is not LOW:HIGH, two corner frequencies in Hz with 0 < LOW < HIGH");
  };
  const std::size_t colon = filter_.find(':');
  if (colon == std::string::npos) throw refuse();
  const std::optional<ext> low = ParseNumber(std::string_view(filter_).substr(0, colon), ".");
  const std::optional<ext> high = ParseNumber(std::string_view(filter_).substr(colon + 1), ".");
  if (!low || !high) throw refuse();
  processing.lowHz = static_cast<double>(*low);
  processing.highHz = static_cast<double>(*high);
  try {
    CheckRecordProcessing(processing);
  } catch (const Error&) {
    throw refuse();
  }
}

GroundMotion RecordArguments::Load(const GroundMotion* read) const {
  if (read != nullptr) return Process(*read);
  return Process(ParseRecord(ReadWholeFile(file), file, {format, dt, scale}));
}

GroundMotion RecordArguments::Process(const GroundMotion& record) const {
  if (!processing.any()) return record;
  return ProcessRecord(record, processing);
}

std::string RecordArguments::ProcessingText() const {
  std::string text;
  if (processing.baselineOrder) {
    text = "baseline correction of order " + std::to_string(*processing.baselineOrder);
    if (*processing.baselineOrder == 0) text += " (the mean removed)";
  }
  if (processing.filtered()) {
    if (!text.empty()) text += ", then ";
    text += "band-pass " + FullPrecision(*processing.lowHz) + " to " + FullPrecision(*processing.highHz) +
            " Hz (Butterworth of order " + std::to_string(kFilterOrder) + ", forward and backward)";
  }
  return text;
}

std::string RecordArguments::ProcessingLine(const GroundMotion& processed, double gravity,
                                            const ReportUnits& units) const {
  if (!processing.any()) return "";
  const GroundMotionMeasures m = MeasureGroundMotion(processed, gravity);
  const std::string length(LengthUnit(units.system));
  return "Record processed: " + ProcessingText() + "; PGA " + Fixed(m.pga, 5) + " g, PGV " + Fixed(m.pgv, 5) + " " +
         length + "/s, PGD " + Fixed(m.pgd, 5) + " " + length + "\n";
}

}  // namespace kelvora

#pragma once
// Suites of ground-motion records: a text file that lists records, one per
// line, for analyses that run the building through each of them.
//
// Format (UTF-8; a leading byte-order mark and carriage returns are ignored):
//   # a comment: a line whose first non-blank character is '#'
//   path [scale=S] [dt=DT] [format=peer|one-column|two-column]
//        [kind=natural|artificial|matched] [# comment]
// Items are separated by blanks (spaces or tabs). The path comes first and is
// taken relative to the folder of the suite file unless it is absolute. A
// path that holds blanks, or starts with '#' or '"', is written between
// double quotes ("El Centro.AT2"); inside the quotes every character but '"'
// stands for itself, so a path holding '"' cannot be listed. The options are
// those of a single record (ground_motion.h): S multiplies the accelerations
// (finite; 1 when not given), DT is the time step of a one-column record
// (finite and positive) and format forces the format (detected from the name
// and content when not given). kind says where the record comes from, for
// the codes' rules on a suite: a recorded motion (natural, the default), an
// artificial one, or a recorded one matched to a spectrum. Each option may be
// given once; numbers are
// written with a full stop. A '#' that starts an item begins a comment to the
// end of the line.
//
// Every refusal of a line is a kelvora::Error starting with the line's number
// ("line 3: 'scal=2' is not an option ...").
#include <string>
#include <string_view>
#include <vector>

#include "response/ground_motion.h"

namespace kelvora {

enum class RecordKind { Natural, Artificial, Matched };

// The suite file's name of a kind: natural, artificial or matched.
const char* RecordKindName(RecordKind kind);

struct SuiteEntry {
  int line = 0;          // the line of the suite file, from 1
  std::string path;      // as written
  std::string resolved;  // relative to the suite file's folder, or absolute
  RecordOptions options;
  RecordKind kind = RecordKind::Natural;
};

// Reads the text of a suite file whose folder is `folder` (empty: the current
// one). Refuses a suite that lists no record. Touches no file.
std::vector<SuiteEntry> ParseSuite(std::string_view content, std::string_view folder);

// Whether a file name names a suite file rather than a record: it ends in
// ".suite" (any case).
bool IsSuiteFileName(std::string_view fileName);

// Reads and parses the suite file at `path`.
std::vector<SuiteEntry> ReadSuiteFile(const std::string& path);

// Reads the entry's record. A refusal names the suite line and the record:
// "line 2: Cannot open the record \"a.AT2\"", or the record's own message
// after "line 2: a.AT2: ".
GroundMotion LoadSuiteRecord(const SuiteEntry& entry);

}  // namespace kelvora

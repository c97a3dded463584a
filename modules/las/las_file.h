#pragma once

// The content of a LAS well-log file (versions 1.2, 2.0 and 3.0 with one log data set)
// as read by ReadLAS, and the error it raises for a file it cannot read faithfully.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/kvr.h"

namespace tarvo::las {

// One header line "MNEM.UNIT VALUE : DESCRIPTION" (texts UTF-8, trimmed).
struct TLASItem {
  std::string mnemonic;
  std::string unit;
  std::string value;
  std::string description;
};

// One curve of the log data set. points holds (index, value) pairs of the rows read,
// in file order, without the rows whose value is the file's NULL.
struct TLASCurve {
  std::string mnemonic;
  std::string unit;
  std::string description;
  TKVRValues points;
};

struct TLASFile {
  std::string version;              // "1.2", "2.0" or "3.0" as written in the file
  bool wrapped = false;
  std::vector<TLASItem> well;       // ~Well items in file order (1.2 fields already unswapped)
  std::vector<TLASItem> parameters; // ~Parameter / ~Log_Parameter items in file order
  TLASItem index;                   // the first curve
  std::vector<TLASCurve> curves;    // every curve but the index, in file order
  int64_t rows = 0;                 // data rows read (all of them, also those dropped)
  int64_t droppedRows = 0;          // rows past kMaxKVRPoints, checked but not kept
  // What was read over: names of 3.0 text curves ("CDES") and of other data sets
  // ("~Core_Data[1]"), in file order.
  std::vector<std::string> leftOut;
};

// A file that is not LAS or cannot be read faithfully. line is 1-based, 0 when the
// fault belongs to the file as a whole. The text is the operator's (Russian).
class TLASError : public FormatError {
 public:
  TLASError(int64_t line, const std::string& text);
  int64_t Line() const { return line_; }
  const std::string& Text() const { return text_; }

 private:
  int64_t line_;
  std::string text_;
};

// Reads a whole LAS file from its bytes: UTF-16 with a byte-order mark, else UTF-8 when
// the header text is valid UTF-8, else Windows-1251. Numbers are finite decimal
// numbers; a text value is accepted only where it equals the file's NULL. Memory
// follows the rows present: nothing is sized from STRT/STOP/STEP. Throws TLASError.
TLASFile ReadLAS(std::string_view bytes);

}  // namespace tarvo::las

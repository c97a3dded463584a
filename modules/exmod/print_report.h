#pragma once

// Printing the report file on the default printer of the print system (CUPS).

#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/kvr_list.h"

namespace tarvo::exmod {

// A print-system call that failed: the server does not answer, a queue cannot be
// listed or a job cannot be cancelled.
class PrintSystemError : public TarvoError {
 public:
  using TarvoError::TarvoError;
};

// A failure while a document goes to the printer (no default printer, the job or
// its data refused).
class PrintOutputError : public TarvoError {
 public:
  using TarvoError::TarvoError;
};

inline constexpr const char* kPrintTextFailed = "Ошибка печати текста.";

// Cancels the first 100 waiting or printing jobs of every local queue of the print
// server. Throws PrintSystemError.
void PurgePrintQueues();

// Prints the lines (UTF-8) as one plain-text document on the default destination;
// no lines print nothing. Throws PrintOutputError.
void PrintTextOnPrinter(const std::vector<std::string>& lines, const std::string& title);

// The report of KVR 0 (application folder, its name, ".txt") on the default printer,
// after the print queues were purged. A missing report prints nothing. An output
// failure is shown as kPrintTextFailed. Returns 0; throws on an empty list and on a
// purge failure.
int32_t PrintReport(TKVRList& list);

}  // namespace tarvo::exmod

/*
 * Prints the report text file of a list through the CUPS print system. PrintReport checks that the
 * report exists, reads it, then purges the print server's local queues: LocalQueues lists them
 * with a CUPS-Get-Printers request, and PurgeQueue cancels up to 100 active jobs in each. Only
 * then are the lines sent as one plain-text job to the default destination. A purge failure leaves
 * as PrintSystemError. An output failure is caught and shown to the user as a message. Every call
 * uses the default CUPS connection.
 */
#include "modules/exmod/print_report.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

#include "core/file_io.h"
#include "core/host_services.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/text_files.h"

namespace tarvo::exmod {

namespace {

// Jobs past the first 100 in the listed order stay in the queue.
constexpr int kPurgedJobsPerQueue = 100;

// Lets unique_ptr free the IPP response with ippDelete on every path, including the throws in
// LocalQueues.
struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// cupsLastErrorString can return null; the fallback keeps the exception text non-empty.
std::string LastCupsError() {
  const char* text = cupsLastErrorString();
  return text ? text : "unknown print system error";
}

// Names of the queues the print server itself holds (not remote or discovered ones).
std::vector<std::string> LocalQueues() {
  // cupsDoRequest frees the request itself, so only the response is wrapped in IppPtr.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const kAttributes[] = {"printer-name", "printer-type"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
  IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  std::vector<std::string> names;
  // An empty server answers not-found; this is checked first, so having no queues gives an empty
  // list instead of an error.
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return names;  // no queues at all
  // IPP statuses up to OK_CONFLICTING are successes; anything above is an error.
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
    throw PrintSystemError("Cannot list the printers: " + LastCupsError());

  std::string name;
  int type = 0;
  // Printers come back as runs of printer-group attributes, with other group tags between them.
  // flush closes one run, keeping its name only when neither the remote nor the discovered bit is
  // set in its type, and resets both fields for the next run.
  auto flush = [&] {
    if (!name.empty() && (type & (CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED)) == 0)
      names.push_back(name);
    name.clear();
    type = 0;
  };
  for (ipp_attribute_t* attr = ippFirstAttribute(response.get()); attr;
       attr = ippNextAttribute(response.get())) {
    if (ippGetGroupTag(attr) != IPP_TAG_PRINTER) {
      flush();
      continue;
    }
    const char* attrName = ippGetName(attr);
    if (attrName == nullptr) continue;
    std::string_view key(attrName);
    // The value tags are checked so that an attribute of an unexpected type is skipped instead of
    // being read.
    if (key == "printer-name" && ippGetValueTag(attr) == IPP_TAG_NAME) name = ippGetString(attr, 0, nullptr);
    if (key == "printer-type" && ippGetValueTag(attr) == IPP_TAG_ENUM) type = ippGetInteger(attr, 0);
  }
  // The last printer has no separator after it, so its run is closed here.
  flush();
  return names;
}

void PurgeQueue(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  // Passing 0 as myjobs lists the jobs of all users, not only those of the caller.
  int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  if (count < 0) throw PrintSystemError("Cannot list the jobs of \"" + queue + "\": " + LastCupsError());
  std::vector<int> ids;
  // The ids are copied out because cupsFreeJobs releases the array before cancelling; for example,
  // 250 jobs give 100 ids.
  for (int i = 0; i < std::min(count, kPurgedJobsPerQueue); ++i) ids.push_back(jobs[i].id);
  cupsFreeJobs(count, jobs);
  for (int id : ids) {
    // The final 0 asks for a cancel, not a purge of the job's history.
    ipp_status_t status = cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 0);
    // A job that ended between listing and cancelling is no longer waiting: not an error.
    if (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_POSSIBLE ||
        status == IPP_STATUS_ERROR_NOT_FOUND)
      continue;
    throw PrintSystemError("Cannot cancel job " + std::to_string(id) + " of \"" + queue +
                           "\": " + LastCupsError());
  }
}

}  // namespace

void PurgePrintQueues() {
  // The first queue that fails throws and leaves the queues after it untouched.
  for (const std::string& queue : LocalQueues()) PurgeQueue(queue);
}

void PrintTextOnPrinter(const std::vector<std::string>& lines, const std::string& title) {
  std::string text;
  // Each line gets a newline, so only an empty vector yields no text; a single empty line still
  // prints "\n".
  for (const std::string& line : lines) text += line + "\n";
  // The print server refuses a document without data; an empty report prints nothing.
  if (text.empty()) return;
  const char* printer = cupsGetDefault2(CUPS_HTTP_DEFAULT);
  if (printer == nullptr) throw PrintOutputError("No default printer: " + LastCupsError());
  // Copied because the returned pointer is only valid until the next CUPS call.
  std::string queue = printer;  // the returned text lives only until the next call

  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) throw PrintOutputError("Cannot create a print job: " + LastCupsError());
  // The 1 marks this as the job's last document; HTTP_STATUS_CONTINUE means the server is waiting
  // for the data.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE)
    throw PrintOutputError("Cannot start the document: " + LastCupsError());
  // The whole text goes in one write; its result is kept so that the document is finished before
  // any error is thrown.
  bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
  // The document is finished in every case, so the connection is left in order.
  ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
  if (!written || finished > IPP_STATUS_OK_CONFLICTING)
    throw PrintOutputError("Cannot print the document: " + LastCupsError());
}

int32_t PrintReport(TKVRList& list) {
  // A missing report returns before the purge, so no job is cancelled when there is nothing to
  // print.
  std::string path = ReportPath(list);
  if (!FileExists(path)) return 0;
  std::vector<std::string> lines = ReadLinesIfExists(path);
  // A PrintSystemError from the purge is not caught here and leaves before anything is printed.
  PurgePrintQueues();
  try {
    // The job title is the name of the list's first KVR.
    PrintTextOnPrinter(lines, list.Get(0).Name);
  } catch (const PrintOutputError&) {
    Host(list).ShowMessage(kPrintTextFailed, {}, IHostServices::Icon::Error);
  }
  return 0;
}

}  // namespace tarvo::exmod

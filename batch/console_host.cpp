/*
 * Implements the console host, which never reads from the user. Every message, question, input
 * prompt and dialog result becomes one line, "caption: text", on the stream given at construction,
 * flushed at once. Questions return the preselected answer, or Yes/OK under --yes. Open, save and
 * folder dialogs all draw from one queue of --file answers, front to back.
 */
#include "batch/console_host.h"

namespace tarvo {

// Drops every '\r', not only the one before '\n': "a\r\nb" becomes "a\nb", and a lone CR vanishes
// too.
std::string ConsoleText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

namespace {

const char* AnswerName(IHostServices::Answer a) {
  switch (a) {
    case IHostServices::Answer::Ok: return "OK";
    case IHostServices::Answer::Cancel: return "Cancel";
    case IHostServices::Answer::Yes: return "Yes";
    case IHostServices::Answer::No: return "No";
  }
  // Reached only for a value outside the four named answers.
  return "?";
}

}  // namespace

TConsoleHost::TConsoleHost(std::string programPath, std::deque<std::string> fileAnswers,
                           bool answerYes, std::ostream& out)
    : programPath_(std::move(programPath)),
      fileAnswers_(std::move(fileAnswers)),
      answerYes_(answerYes),
      out_(out) {}

void TConsoleHost::Print(const std::string& caption, const std::string& text) {
  if (!caption.empty()) out_ << caption << ": ";
  out_ << ConsoleText(text) << '\n';
  out_.flush();
}

void TConsoleHost::ShowMessage(const std::string& text, const std::string& caption, Icon) {
  Print(caption, text);
}

IHostServices::Answer TConsoleHost::Ask(const std::string& text, const std::string& caption, Icon,
                                        Buttons buttons, Answer defaultAnswer) {
  Answer answer = defaultAnswer;
  // With answerYes, YesNo and YesNoCancel questions get Yes and any other button set gets OK; the
  // default is ignored.
  if (answerYes_)
    answer = (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
  Print(caption, text + " [" + AnswerName(answer) + "]");
  return answer;
}

bool TConsoleHost::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  // value is left as passed in, so the proposed text is the answer, and the box always counts as
  // confirmed.
  Print(caption, prompt + " [taken: " + value + "]");
  return true;
}

// All three dialog kinds consume the same queue in call order. With "--file a --file b", an open
// then a save dialog get a and b, and a third dialog returns false.
bool TConsoleHost::NextFile(const std::string& caption, std::string& path) {
  if (fileAnswers_.empty()) {
    Print(caption, "[cancelled: no --file answer left]");
    return false;
  }
  path = fileAnswers_.front();
  fileAnswers_.pop_front();
  Print(caption, "[" + path + "]");
  return true;
}

bool TConsoleHost::ChooseOpenFile(const FileDialog& dialog, std::string& path) {
  return NextFile(dialog.caption, path);
}

bool TConsoleHost::ChooseSaveFile(const FileDialog& dialog, std::string& path) {
  return NextFile(dialog.caption, path);
}

bool TConsoleHost::ChooseFolder(const std::string& caption, std::string& path) {
  return NextFile(caption, path);
}

}  // namespace tarvo

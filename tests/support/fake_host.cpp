/*
 * Implements the scripted host double. Each dialog call first appends a Shown record and then
 * takes the next entry from its own queue, so the records keep the order of the calls. When its
 * queue is empty, Ask returns the caller's default answer. Text input and the three file choosers
 * report cancel (false) on an empty queue or on their cancel marker. Posted data messages are only
 * collected in posted, never delivered.
 */
#include "support/fake_host.h"

namespace tarvo::testing {

void FakeHost::ShowMessage(const std::string& text, const std::string& caption, Icon icon) {
  shown.push_back({"message", text, caption, icon});
}

IHostServices::Answer FakeHost::Ask(const std::string& text, const std::string& caption, Icon icon,
                                    Buttons, Answer defaultAnswer) {
  shown.push_back({"ask", text, caption, icon});
  if (answers.empty()) return defaultAnswer;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

bool FakeHost::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  shown.push_back({"input", prompt, caption, Icon::None});
  if (inputs.empty()) return false;
  std::string next = inputs.front();
  inputs.pop_front();
  // The escape character stands for a cancelled input; value then keeps what it held.
  if (next == "\x1b") return false;
  value = next;
  return true;
}

bool FakeHost::NextFile(const std::string& kind, const std::string& caption, std::string& path) {
  shown.push_back({kind, {}, caption, Icon::None});
  if (files.empty()) return false;
  std::string next = files.front();
  files.pop_front();
  // An empty scripted path means cancel, and path keeps its previous content.
  if (next.empty()) return false;
  path = next;
  return true;
}

bool FakeHost::ChooseOpenFile(const FileDialog& dialog, std::string& path) {
  return NextFile("open", dialog.caption, path);
}

bool FakeHost::ChooseSaveFile(const FileDialog& dialog, std::string& path) {
  return NextFile("save", dialog.caption, path);
}

bool FakeHost::ChooseFolder(const std::string& caption, std::string& path) {
  return NextFile("folder", caption, path);
}

void FakeHost::PostDataMessage(uint32_t message, intptr_t wParam, intptr_t lParam) {
  posted.push_back({message, wParam, lParam});
}

std::vector<std::string> FakeHost::Messages() const {
  std::vector<std::string> out;
  for (const auto& s : shown)
    if (s.kind == "message") out.push_back(s.text);
  return out;
}

}  // namespace tarvo::testing

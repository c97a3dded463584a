/*
 * Maps a module function's result code to the message shown for it, using message-table texts:
 * codes 1 and 2 add a note about too few KVRs, and other positive codes get a generic text.
 */
#include "modhost/module_errors.h"

#include "core/message_table.h"

namespace tarvo {

namespace {

// "<first> или\r\nнедостаточное количество KVR !"
std::string OrTooFewKVRs(TMessage first) {
  std::string text(MessageText(first));
  text += ' ';
  text += MessageText(TMessage::Or);
  text += "\r\n";
  text += MessageText(TMessage::TooFewKVRs);
  return text;
}

}  // namespace

std::string ModuleErrorText(int32_t code) {
  switch (code) {
    case 1: return OrTooFewKVRs(TMessage::ListEmpty);
    case 2: return OrTooFewKVRs(TMessage::NoMarkedKVRs);
    case 3: return std::string(MessageText(TMessage::EmptyKVRMet));
    case 4: return std::string(MessageText(TMessage::DivisionByZero));
    default: return code <= 0 ? std::string() : std::string(MessageText(TMessage::UndescribedError));
  }
}

}  // namespace tarvo

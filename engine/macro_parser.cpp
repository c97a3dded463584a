/*
 * Parses the lines of macro files. ParseCommandLine trims a line and splits it into a command name
 * and its argument text. It hands that text to SplitArguments unless the command takes free text.
 * IsMacroMarker compares a line with the marker, ignoring ASCII case, and ReadMacroDescription
 * uses it to cut a file's lines at the first marker.
 */
#include "engine/macro_parser.h"

#include "core/text_codec.h"

namespace tarvo {

namespace {

// Every byte up to the space counts as blank, tab and CR included. UTF-8 sequence bytes are above
// 0x7F and are kept.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Only ASCII letters are folded, so Cyrillic letters must match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Commands whose argument is one free text: commas and blanks are part of it.
bool TakesFreeText(std::string_view name) { return name == "IInsertMessage"; }

}  // namespace

std::string_view TrimLine(std::string_view line) {
  size_t begin = 0;
  size_t end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

TCommandArgs SplitArguments(std::string_view text) {
  TCommandArgs args;
  std::string current;
  char quote = 0;
  // An empty current is not pushed, so "a,,b" gives {"a", "b"}.
  auto finish = [&] {
    if (!current.empty()) args.push_back(std::move(current));
    current.clear();
  };
  for (char c : text) {
    if (quote != 0) {
      current.push_back(c);
      // Only the quote character that opened the quote closes it; the other kind is plain text
      // inside. An unclosed quote takes the rest of the text, commas included.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == ',') {
      finish();
      continue;
    }
    // Only spaces are skipped here, not tabs.
    if (current.empty() && c == ' ') continue;  // blanks at the start of an argument
    if (c == '\'' || c == '"') quote = c;
    current.push_back(c);
  }
  finish();
  // finish has just dropped the empty last argument, so it is added back here: "a," gives {"a",
  // ""}.
  if (!text.empty() && text.back() == ',') args.emplace_back();
  return args;
}

TParsedCommand ParseCommandLine(std::string_view line) {
  line = TrimLine(line);
  TParsedCommand cmd;
  const size_t open = line.find('(');
  if (open == std::string_view::npos) {
    cmd.ArgumentText = std::string(line);
    return cmd;
  }
  cmd.Name = std::string(line.substr(0, open));
  const size_t argBegin = open + 1;
  // The last character is dropped whatever it is: "F(a)" gives "a", and "F(" gives an empty
  // argument text.
  if (line.size() > argBegin) cmd.ArgumentText = std::string(line.substr(argBegin, line.size() - argBegin - 1));
  if (TakesFreeText(cmd.Name)) {
    if (!cmd.ArgumentText.empty()) cmd.Args = {cmd.ArgumentText};
  } else {
    cmd.Args = SplitArguments(cmd.ArgumentText);
  }
  return cmd;
}

bool IsMacroMarker(std::string_view line) { return EqualsIgnoreCase(line, kMacroMarker); }

std::vector<std::string> ReadMacroDescription(const std::string& file) {
  std::vector<std::string> lines = ReadTextLines(file);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsMacroMarker(lines[i])) {
      // Only the first marker counts; it and every line after it are discarded.
      lines.resize(i);
      break;
    }
  }
  return lines;
}

}  // namespace tarvo

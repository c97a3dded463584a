#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tarvo::ui {

// The lines of a multi-line edit's text, as the platform's memo lines count them: a
// final line break adds no empty line, and an empty text has no lines.
inline std::vector<std::string> MemoLines(const QString& text) {
  std::vector<std::string> lines;
  QStringList parts = text.split('\n');
  if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  for (const QString& part : parts) lines.push_back(part.toStdString());
  return lines;
}

// lines as the text of a multi-line edit, one line each.
inline QString MemoText(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  return text.join('\n');
}

}  // namespace tarvo::ui

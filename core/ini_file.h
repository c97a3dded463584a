#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kvrcore_global.h"

namespace tarvo {

// A Windows profile (ini) file with the private-profile semantics the system relies on:
// section and key lookup ignores letter case, file order is kept, writing a key updates
// it in place (or appends it at the end of its section, or appends the section), other
// lines (comments, blank lines) are kept. Read in UTF-8 or Windows-1251, written in
// Windows-1251 with CR LF. Nothing is written until UpdateFile.
class KVRCORE_EXPORT TIniFile {
 public:
  explicit TIniFile(std::string path);  // reads the file when it exists
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const;

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  double ReadFloat(const std::string& section, const std::string& key, double def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // 1 / 0

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSections() const;                            // file order
  std::vector<std::string> ReadSection(const std::string& section) const;   // keys, file order
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);
  // Appends a raw line (for example an empty line after a group) at the file's end.
  void AppendRawLine(const std::string& line);
  // Inserts an empty line right after the key's line, as a value written with a trailing
  // CR LF leaves it in the platform's profile files. Nothing happens when the key is absent.
  void InsertEmptyLineAfter(const std::string& section, const std::string& key);

  // Writes the file (Windows-1251, CR LF). Throws FileError.
  void UpdateFile();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvo

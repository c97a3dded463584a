#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/kvrengine_global.h"

namespace tarvo {

// A macro file as the macro list window edits it: the description lines before the
// marker line and the code lines after it.
struct TMacroText {
  std::vector<std::string> Description;
  std::vector<std::string> Code;
  bool HasMarker = false;
};

// Splits a macro file's lines at the first line equal to the marker (exact, letter
// case included; the marker itself belongs to neither part). Lines consisting of the
// single end-of-file character (26) are dropped from the code. Without a marker every
// line is description.
KVRENGINE_EXPORT TMacroText SplitMacroText(const std::vector<std::string>& lines);

// The bytes the macro list window saves: each description line with CR LF, the marker
// with CR LF, then the code lines trimmed of blanks, empty ones left out, joined by
// CR LF with no line break after the last. Windows-1251.
KVRENGINE_EXPORT std::string MacroFileBytes(const std::vector<std::string>& description,
                                            const std::vector<std::string>& code);

// The bytes of a recorded macro: the description lines, the marker, then the recorded
// lines, each ended with CR LF. Windows-1251.
KVRENGINE_EXPORT std::string RecordedMacroBytes(const std::vector<std::string>& description,
                                                const std::vector<std::string>& recorded);

// Writes bytes to path so that a failure never leaves a half-written file in its
// place: the bytes go to a new file beside it, which then replaces path by a rename.
// The permission bits of a file being replaced are kept; a read-only file is not
// replaced. Throws FileError naming path; the file at path (if any) is unchanged then.
KVRENGINE_EXPORT void ReplaceFileContents(const std::string& path, std::string_view bytes);

// True iff path exists and has no write permission bit (the platform's read-only
// attribute; root's right to write anyway does not count).
KVRENGINE_EXPORT bool IsReadOnlyFile(const std::string& path);

// The characters typing into a macro name ignores: = [ ] \ / : * ? " > < |
KVRENGINE_EXPORT bool IsIgnoredNameChar(char32_t c);
// text without the ignored characters.
KVRENGINE_EXPORT std::string WithoutIgnoredNameChars(std::string_view text);
// The macro name of a name field: without the ignored characters and without leading
// and trailing blanks; empty when nothing usable is left.
KVRENGINE_EXPORT std::string CleanMacroName(std::string_view text);

// The macro path ("\Macro\sub\x.mrs") of a file inside appFolder/Macro, or empty when
// file lies outside that folder.
KVRENGINE_EXPORT std::string MacroPathOfFile(const std::string& appFolder, const std::string& file);

// path with its extension replaced by ".mrs" (added when it has none).
KVRENGINE_EXPORT std::string WithMacroExtension(const std::string& path);

}  // namespace tarvo

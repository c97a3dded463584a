/*
 * Runs the outside archiver and merges report files in the application folder. RunAndWait starts a
 * program without a shell through posix_spawn and waits for it to end. RunArchiver wraps it and
 * turns each way a run can end into operator text, which CompactReport and ExpandReports show
 * through the host services. The password argument is read from InitKar before anything runs, so a
 * list without InitKar throws first. SaveReport works on plain files only.
 */
#include "modules/exmod/archive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/app_paths.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/host_services.h"
#include "core/text_codec.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/text_files.h"

extern char** environ;

namespace tarvo::exmod {

namespace fs = std::filesystem;

// ---- Outside programs ----------------------------------------------------------------

namespace {

class SpawnActions {
 public:
  // Owns the file actions so they are destroyed on every return path of RunAndWait; copying is
  // deleted so they are never destroyed twice.
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  ProcessResult result;
  std::vector<char*> argv;
  // argv points into program and arguments, which outlive the spawn. posix_spawn takes a
  // null-terminated char* array, hence the const_cast and the final nullptr.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  SpawnActions actions;
  const std::string folder = fs::path(program).parent_path().string();
  int error = 0;
  // Each file action is added only while the previous ones succeeded, and posix_spawn runs only
  // when all did. The first nonzero code becomes the error text, and started stays false. The
  // chdir action takes effect in the child only.
  if (!folder.empty()) error = posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (error == 0)
      error = posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/null",
                                               fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  if (error == 0) error = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (error != 0) {
    result.error = std::strerror(error);
    return result;
  }
  result.started = true;
  int status = 0;
  // waitpid is retried when a signal interrupts it. Any other failure returns with started true,
  // exitCode -1 and error set.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.error = std::strerror(errno);
      return result;
    }
  }
  // exitCode stays -1 unless the child exited normally.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// ---- Archiver -----------------------------------------------------------------------

std::string ArchiverPath(const TKVRList& list) {
  // "rar" is tried before "rar.exe".
  for (const char* name : {"rar", "rar.exe"}) {
    std::string path = AppFile(list, name);
    if (FileExists(path)) return path;
  }
  // When neither file exists the path still names "rar", so the caller's not-found message shows
  // where it looked.
  return AppFile(list, "rar");
}

std::string ArchivePasswordArgument(const TKVRList& list) {
  // RequireKVR throws when InitKar is missing. A missing passcode attribute is not an error and
  // falls back to the default password.
  const TKVRAttr* passcode = FindAttr(&RequireKVR(list, "InitKar"), "passcode");
  return "-p" + (passcode ? AttrText(*passcode) : std::string(kDefaultArchivePassword));
}

namespace {

// Runs the archiver on prot.rar; returns an empty text on success, else what went
// wrong, for the operator.
std::string RunArchiver(const TKVRList& list, const std::vector<std::string>& arguments) {
  const std::string archiver = ArchiverPath(list);
  // The checks go in order: the archiver exists, it started, it ended normally, it exited with 0.
  // exitCode below zero covers both a signal and a failed wait.
  if (!FileExists(archiver)) return "Архиватор не найден: " + archiver + ".";
  ProcessResult run = RunAndWait(archiver, arguments);
  if (!run.started) return "Не удалось запустить архиватор " + archiver + ": " + run.error + ".";
  if (run.exitCode < 0) return "Архиватор " + archiver + " прерван.";
  if (run.exitCode != 0)
    return "Архиватор " + archiver + " завершился с ошибкой (код " + std::to_string(run.exitCode) + ").";
  return {};
}

void Warn(const TKVRList& list, const std::string& text) {
  // Host throws when the list has no host services, so a warning needs them.
  Host(list).ShowMessage(text, {}, IHostServices::Icon::Warning);
}

}  // namespace

int32_t CompactReport(TKVRList& list) {
  // The password and the report path are both computed before the archiver runs; if either throws,
  // nothing runs.
  const std::string password = ArchivePasswordArgument(list);
  const std::string report = ReportPath(list);
  // The last argument has always been part of the command line; the archiver gets it
  // as it is (no shell reads it).
  std::string failure = RunArchiver(list, {"a", password, "prot.rar", report, ">1"});
  if (!failure.empty()) {
    Warn(list, failure + "\nОтчет сохранен: " + report);
    return 0;
  }
  std::error_code ec;
  // The report is removed only after a zero exit, and a failed removal is ignored.
  fs::remove(report, ec);
  return 0;
}

int32_t ExpandReports(TKVRList& list) {
  list.Get(0);  // the working list must not be empty
  const std::string password = ArchivePasswordArgument(list);
  std::string failure = RunArchiver(list, {"e", "-o+", password, "prot.rar", "*.*", ">1"});
  if (!failure.empty()) Warn(list, failure);
  return 0;
}

// ---- Merging reports ----------------------------------------------------------------

namespace {

// The lines of a file as bytes (see SplitAtLineFeeds); none when the file does not exist.
std::vector<std::string> ReadLinesOrNone(const std::string& path) {
  if (!FileExists(path)) return {};
  return SplitAtLineFeeds(ReadFile(path));
}

bool SameFile(const std::string& a, const std::string& b) {
  // The lexical comparison catches equal spellings even when the files do not exist. equivalent
  // then catches different spellings of one existing file; its error, for example on a missing
  // file, counts as different.
  if (fs::path(a).lexically_normal() == fs::path(b).lexically_normal()) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

int32_t SaveReport(TKVRList& list) {
  const std::string target = ReportPath(list);
  const std::string source = AppFolder(list) + SafeFileName(list.Get(0).Comment) + ".txt";
  const bool same = SameFile(source, target);

  // When both names lead to one file, the target's lines start empty so its content is not
  // doubled: the file is rewritten with its own lines and kept. Example: a 3-line target and a
  // 2-line source give 5 lines, then the source is removed.
  std::vector<std::string> lines = same ? std::vector<std::string>{} : ReadLinesOrNone(target);
  std::vector<std::string> sourceLines = ReadLinesOrNone(source);
  lines.insert(lines.end(), sourceLines.begin(), sourceLines.end());
  WriteRawLines(target, lines);  // replaced whole or not at all
  // Removal follows the write, so a throwing WriteRawLines leaves the source in place.
  if (!same) {
    std::error_code ec;
    fs::remove(source, ec);
  }
  return 0;
}

}  // namespace tarvo::exmod

/*
 * Starts the console backup program: hands RunStbak the arguments after the program name, the
 * program's folder and the standard streams, with terminal set when stdin is a terminal.
 */
#include <unistd.h>

#include <iostream>

#include "core/app_paths.h"
#include "stbak/stbak_flow.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tarvo::RunStbak(args, tarvo::FolderOf(tarvo::CurrentProgramPath()),
                         {std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1});
}

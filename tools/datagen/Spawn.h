#pragma once
// Runs the outside programs of the generators (rsvg-convert, sox, espeak-ng)
// with an argument vector, never through a shell.

#include <string>
#include <vector>

namespace datagen {

// Runs the program and waits for it; true when it exited with 0. On failure
// error says which program failed and how; its standard error is passed on.
bool Run(const std::vector<std::string>& argv, std::string& error);
// The same, with the program's standard output collected into output.
bool RunCapture(const std::vector<std::string>& argv, std::string& output, std::string& error);

} // namespace datagen

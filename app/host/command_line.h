#pragma once

#include <string>
#include <vector>

// The process's command-line arguments without the program's name, as UTF-8; an argument that
// is not valid UTF-16 becomes an empty text in its place. None when the line cannot be split.
std::vector<std::string> CollectCommandLineArguments();
// The same for a given command line.
std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* command_line);

// UTF-8 of a wide text; empty for no text, an empty one, or one that is not valid UTF-16.
std::string WideToUtf8(const wchar_t* wide);

/*
 * Splits the Windows command line into arguments by the system's own rules and turns each one into
 * UTF-8 for the engine's entry arguments.
 */
#include "command_line.h"

#include <windows.h>
// CommandLineToArgvW; after windows.h, whose types it needs.
#include <shellapi.h>

#include <cwchar>

std::vector<std::string> CollectCommandLineArguments() {
  return ArgumentsOfCommandLine(GetCommandLineW());
}

std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* command_line) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(command_line, &count);
  if (arguments == nullptr) {
    return {};
  }
  std::vector<std::string> result;
  // Starts at 1 because element 0 is the program's name: for `app.exe a b` the count is 3 and the
  // result holds "a" and "b".
  for (int i = 1; i < count; ++i) {
    result.push_back(WideToUtf8(arguments[i]));
  }
  LocalFree(arguments);
  return result;
}

std::string WideToUtf8(const wchar_t* wide) {
  if (wide == nullptr) {
    return {};
  }
  // With a length of -1 the size counts the terminating zero, so 1 means an empty text and 0 means
  // a failure, which includes invalid UTF-16 under WC_ERR_INVALID_CHARS.
  const int size =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size == 0 || size == 1) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size - 1), '\0');
  // Converts without the terminator, so the size - 1 bytes of the buffer hold exactly the text.
  const int converted =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, static_cast<int>(std::wcslen(wide)),
                          utf8.data(), size - 1, nullptr, nullptr);
  if (converted == 0) {
    return {};
  }
  return utf8;
}

/*
 * Writes the bytes to a sibling ".tmp" file opened without sharing, then flushes and closes it and
 * moves it over the target with MoveFileExW. Each failure after creation deletes the temporary
 * file and throws std::system_error with the Windows error code.
 */
#include "platform/os/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>

namespace jw::os {
namespace {

[[noreturn]] void fail(const char* call, DWORD error) {
  throw std::system_error(static_cast<int>(error), std::system_category(), call);
}

}  // namespace

void replaceFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  const std::wstring temporary = file.wstring() + L".tmp";
  const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    fail("CreateFileW", GetLastError());
  }
  auto discard = [&](const char* call, DWORD error) {
    DeleteFileW(temporary.c_str());
    fail(call, error);
  };
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so a larger span goes in chunks, and the loop advances by the
    // bytes actually written.
    const DWORD chunk = static_cast<DWORD>(
        std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max() / 2));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
      // The error is read before CloseHandle, which could overwrite it. The handle is closed
      // before deleting because a handle opened without sharing would block the deletion.
      const DWORD error = GetLastError();
      CloseHandle(handle);
      discard("WriteFile", error);
    }
    bytes = bytes.subspan(written);
  }
  if (!FlushFileBuffers(handle)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    discard("FlushFileBuffers", error);
  }
  if (!CloseHandle(handle)) {
    discard("CloseHandle", GetLastError());
  }
  if (!MoveFileExW(temporary.c_str(), file.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    discard("MoveFileExW", GetLastError());
  }
}

}  // namespace jw::os

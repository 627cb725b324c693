/*
 * Starts the host process: it gets a console for its output, sets up COM on this thread, opens the
 * main window over the engine project in the "data" folder with the command-line arguments, and
 * runs the message loop until the window closes.
 */
#include <objbase.h>
#include <windows.h>

#include "command_line.h"
#include "debug_console.h"
#include "host_window.h"
#include "platform/engine/win32/client/engine_project.h"

int APIENTRY wWinMain(_In_ HINSTANCE, _In_opt_ HINSTANCE, _In_ wchar_t*, _In_ int) {
  // Uses the parent's console when started from one; otherwise it opens its own only under a
  // debugger.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    OpenDebugConsole();
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  jw::engine::win32::EngineProject project(L"data");
  project.entryArguments = CollectCommandLineArguments();

  HostWindow window(project);
  if (!window.Open(L"Jotwell", Win32Window::Point{10, 10}, Win32Window::Size{1280, 720})) {
    return EXIT_FAILURE;
  }
  window.SetQuitWhenClosed(true);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  return EXIT_SUCCESS;
}

/*
 * Wraps the engine library's view controller for a host. The constructor packs an EngineProject
 * into the library's versioned project record and creates the controller; the destructor destroys
 * it. Top-level window messages are passed through it.
 */
#include "platform/engine/win32/client/engine_view_controller.h"

#include <vector>

namespace jw::engine::win32 {

EngineViewController::EngineViewController(int width, int height, const EngineProject& project) {
  // C string pointers into project.entryArguments. They, like the project's path strings, must
  // stay alive while the create call reads the record.
  std::vector<const char*> arguments;
  for (const std::string& argument : project.entryArguments) {
    arguments.push_back(argument.c_str());
  }
  JwEngineProject record{};
  record.version = JW_ENGINE_PROJECT_VERSION;
  record.size = sizeof record;
  record.assets_path = project.assetsPath.c_str();
  record.icu_data_path = project.icuDataPath.c_str();
  record.app_module_path = project.appModulePath.c_str();
  record.entry_point = project.entryPoint.c_str();
  record.argument_count = arguments.size();
  record.arguments = arguments.data();
  controller_ = jw_view_controller_create(width, height, &record);
}

EngineViewController::~EngineViewController() {
  // After this, the engine and view pointers handed out by engine() and view() are no longer to be
  // used.
  jw_view_controller_destroy(controller_);
}

std::optional<LRESULT> EngineViewController::handleTopLevelWindowProc(HWND window, UINT message,
                                                                      WPARAM wparam,
                                                                      LPARAM lparam) {
  // The library fills result. It is returned only when the call reports the message as handled.
  LRESULT result = 0;
  if (jw_view_controller_handle_top_level_message(controller_, window, message, wparam, lparam,
                                                  &result)) {
    return result;
  }
  return std::nullopt;
}

}  // namespace jw::engine::win32

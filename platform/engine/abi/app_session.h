#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/abi/shared_library.h"

namespace jw::engine {

// The application as the engine sees it: its accepted callbacks table and, when it came from a
// module, the loaded module. Ending the session tells the application to stop and then unloads
// the module. Every delivery skips a callback the application left out.
class AppSession {
 public:
  // Calls the entry with the engine's table and checks the callbacks it filled in. Throws
  // ModuleError when the entry fails or refuses the engine's table, or when the callbacks'
  // version is not one this engine knows.
  static std::unique_ptr<AppSession> bind(JwAppEntry entry, const JwEngineApi& api,
                                          std::string_view entryName = JW_APP_ENTRY_NAME);
  // Loads the module at a UTF-8 path, finds its entry (the default one when `entryName` is
  // empty) and binds it. Throws ModuleError ("module not found: <path>", "entry not found:
  // <name>", and those of bind()).
  static std::unique_ptr<AppSession> load(const std::string& path, const std::string& entryName,
                                          const JwEngineApi& api);

  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;
  ~AppSession();

  std::uint32_t version() const { return callbacks_.version; }

  void run();
  void pointerEvent(const JwPointerEvent& event);
  // False when the application did not handle the key.
  bool keyEvent(const JwKeyEvent& event);
  void characters(std::string_view text);
  void composition(std::string_view text, std::size_t cursor);
  void metricsChanged(const JwWindowMetrics& metrics);
  void brightnessChanged(std::uint32_t brightness);
  void beginFrame(std::int64_t frameTimeMicros);
  void fontsChanged();
  // Tells the application that the user asked to close the window; false when it has no
  // callback for that (the window should then close at once).
  bool closeRequested();

 private:
  AppSession(std::optional<SharedLibrary> library, const JwAppCallbacks& callbacks);

  // Whether the table the application filled in reaches the callback and the callback is set.
  template <auto Field>
  bool has() const;

  // Declared first: unloaded last, after stop().
  std::optional<SharedLibrary> library_;
  JwAppCallbacks callbacks_;
  bool running_ = false;
};

}  // namespace jw::engine

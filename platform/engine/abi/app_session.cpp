/*
 * Binds an application's callbacks table to the engine. negotiate calls the entry once, giving it
 * the engine's table and a zeroed callbacks table whose size field holds the engine's own size. It
 * then checks the version and size the application wrote back. load keeps the module inside the
 * session, declared before the table. Each delivery goes through has<>, which asks that the
 * callback lie within the reported size and be non-null, so smaller, older tables still work. The
 * destructor calls stop only after run.
 */
#include "platform/engine/abi/app_session.h"

#include <cstddef>
#include <utility>

#include "platform/engine/abi/module_error.h"

namespace jw::engine {
namespace {

// The least size of a callbacks table of each version this engine knows: a table must hold at
// least the entries of the version it claims.
constexpr std::uint32_t version1Size = offsetof(JwAppCallbacks, close_requested);
// A version-1 table ends before close_requested. Any other version must fill the whole table this
// engine is built with.
constexpr std::uint32_t version2Size = sizeof(JwAppCallbacks);

std::uint32_t leastSize(std::uint32_t version) {
  return version == 1 ? version1Size : version2Size;
}

JwAppCallbacks negotiate(JwAppEntry entry, const JwEngineApi& api, std::string_view entryName) {
  // Zeroed so that any entry the application leaves unset reads as null.
  JwAppCallbacks callbacks{};
  callbacks.size = sizeof(JwAppCallbacks);
  const JwResult result = entry(&api, &callbacks);
  const std::string name(entryName);
  if (result == JW_ERROR_UNSUPPORTED_VERSION) {
    throw ModuleError("app module does not support engine table version " +
                      std::to_string(api.version));
  }
  if (result != JW_OK) {
    throw ModuleError("app module entry " + name + " failed with code " + std::to_string(result));
  }
  // Version 0 and versions newer than this engine are refused.
  if (callbacks.version < 1 || callbacks.version > JW_APP_CALLBACKS_VERSION) {
    throw ModuleError("app module callbacks version " + std::to_string(callbacks.version) +
                      " is not supported (this engine knows versions 1 to " +
                      std::to_string(JW_APP_CALLBACKS_VERSION) + ")");
  }
  const std::uint32_t least = leastSize(callbacks.version);
  // A table smaller than its version needs, or larger than this engine's struct, is refused. For
  // example, a version-1 table whose size stops short of close_requested is rejected.
  if (callbacks.size < least || callbacks.size > sizeof(JwAppCallbacks)) {
    throw ModuleError("app module callbacks table has size " + std::to_string(callbacks.size) +
                      ", expected " + std::to_string(least));
  }
  return callbacks;
}

}  // namespace

// Bound without a module: library_ stays empty.
std::unique_ptr<AppSession> AppSession::bind(JwAppEntry entry, const JwEngineApi& api,
                                             std::string_view entryName) {
  return std::unique_ptr<AppSession>(
      new AppSession(std::nullopt, negotiate(entry, api, entryName)));
}

std::unique_ptr<AppSession> AppSession::load(const std::string& path, const std::string& entryName,
                                             const JwEngineApi& api) {
  // If negotiate throws, this local library is destroyed and no session is made.
  SharedLibrary library = SharedLibrary::open(path);
  const std::string name = entryName.empty() ? std::string(JW_APP_ENTRY_NAME) : entryName;
  const auto entry = reinterpret_cast<JwAppEntry>(library.symbol(name));
  const JwAppCallbacks callbacks = negotiate(entry, api, name);
  return std::unique_ptr<AppSession>(new AppSession(std::move(library), callbacks));
}

AppSession::AppSession(std::optional<SharedLibrary> library, const JwAppCallbacks& callbacks)
    : library_(std::move(library)), callbacks_(callbacks) {}

template <auto Field>
bool AppSession::has() const {
  // The callback's offset follows from its member pointer: the byte after it must lie within
  // the table the application filled in.
  const auto* base = reinterpret_cast<const unsigned char*>(&callbacks_);
  const auto* field = reinterpret_cast<const unsigned char*>(&(callbacks_.*Field));
  // For example, a pointer at offset 24 of 8 bytes ends at 32. A table reporting size 28 does not
  // reach it, so has<> returns false.
  const auto end = static_cast<std::size_t>(field - base) + sizeof(callbacks_.*Field);
  return end <= callbacks_.size && callbacks_.*Field != nullptr;
}

AppSession::~AppSession() {
  // stop is sent only to an application that run started.
  if (running_ && has<&JwAppCallbacks::stop>()) {
    callbacks_.stop(callbacks_.user);
  }
}

void AppSession::run() {
  // A second call does nothing, so run reaches the application at most once.
  if (running_) {
    return;
  }
  running_ = true;
  if (has<&JwAppCallbacks::run>()) {
    callbacks_.run(callbacks_.user);
  }
}

void AppSession::pointerEvent(const JwPointerEvent& event) {
  if (has<&JwAppCallbacks::pointer_event>()) {
    callbacks_.pointer_event(callbacks_.user, &event);
  }
}

bool AppSession::keyEvent(const JwKeyEvent& event) {
  // False both when the callback is absent and when it returns 0.
  return has<&JwAppCallbacks::key_event>() && callbacks_.key_event(callbacks_.user, &event) != 0;
}

void AppSession::characters(std::string_view text) {
  if (has<&JwAppCallbacks::characters>()) {
    callbacks_.characters(callbacks_.user, text.data(), text.size());
  }
}

void AppSession::composition(std::string_view text, std::size_t cursor) {
  if (has<&JwAppCallbacks::composition>()) {
    // Carries this engine's version and struct size, so the application can tell which layout it
    // was given.
    JwComposition composition{JW_COMPOSITION_VERSION, sizeof(JwComposition), text.data(),
                              text.size(), cursor};
    callbacks_.composition(callbacks_.user, &composition);
  }
}

void AppSession::metricsChanged(const JwWindowMetrics& metrics) {
  if (has<&JwAppCallbacks::metrics_changed>()) {
    callbacks_.metrics_changed(callbacks_.user, &metrics);
  }
}

void AppSession::brightnessChanged(std::uint32_t brightness) {
  if (has<&JwAppCallbacks::brightness_changed>()) {
    callbacks_.brightness_changed(callbacks_.user, brightness);
  }
}

void AppSession::beginFrame(std::int64_t frameTimeMicros) {
  if (has<&JwAppCallbacks::begin_frame>()) {
    callbacks_.begin_frame(callbacks_.user, frameTimeMicros);
  }
}

bool AppSession::closeRequested() {
  if (!has<&JwAppCallbacks::close_requested>()) {
    return false;
  }
  // The callback's reply is not awaited. True means only that the application was told.
  callbacks_.close_requested(callbacks_.user);
  return true;
}

void AppSession::fontsChanged() {
  if (has<&JwAppCallbacks::fonts_changed>()) {
    callbacks_.fonts_changed(callbacks_.user);
  }
}

}  // namespace jw::engine

/*
 * Stands in for a loaded application. entry fills the engine's callback table so that each call is
 * appended to log as one text line, and the helper methods call back into the engine through the
 * stored api. A RecordingApp must exist before entry runs, since entry reads the static current
 * that the constructor sets. entry must in turn run before submit or the other helpers, because
 * they use api. begin_frame and close_requested also run the optional hooks, so a test can react,
 * for example by submitting a frame from inside a frame.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/raster/display_list.h"

namespace jw::engine::test {

// An application linked into the test program: it fills in every callback and writes each call
// down as one line. `current` is the instance the entry binds.
class RecordingApp {
 public:
  static inline RecordingApp* current = nullptr;

  RecordingApp() { current = this; }
  ~RecordingApp() { current = nullptr; }

  // user carries current, so every callback reaches the same instance through self.
  static JwResult entry(const JwEngineApi* api, JwAppCallbacks* callbacks) {
    current->api = api;
    callbacks->version = JW_APP_CALLBACKS_VERSION;
    callbacks->size = sizeof(JwAppCallbacks);
    callbacks->user = current;
    callbacks->run = [](void* user) { self(user).log.push_back("run"); };
    callbacks->stop = [](void* user) { self(user).log.push_back("stop"); };
    callbacks->pointer_event = [](void* user, const JwPointerEvent* e) {
      // The coordinates are truncated to int, so an event at (10.7, 3.2) is logged as 10,3.
      self(user).log.push_back(
          "pointer " + std::to_string(e->kind) + " " + std::to_string(static_cast<int>(e->x)) +
          "," + std::to_string(static_cast<int>(e->y)) + " buttons " + std::to_string(e->buttons));
    };
    callbacks->key_event = [](void* user, const JwKeyEvent* e) -> std::uint32_t {
      self(user).log.push_back("key " + std::to_string(e->kind) + " " + std::to_string(e->key) +
                               " mods " + std::to_string(e->modifiers));
      return 1;
    };
    callbacks->characters = [](void* user, const char* text, std::size_t size) {
      self(user).log.push_back("chars " + std::string(text, size));
    };
    callbacks->composition = [](void* user, const JwComposition* c) {
      self(user).log.push_back("compose " + std::string(c->text, c->text_size) + " at " +
                               std::to_string(c->cursor));
    };
    callbacks->metrics_changed = [](void* user, const JwWindowMetrics* m) {
      self(user).log.push_back("metrics " + std::to_string(m->physical_width) + "x" +
                               std::to_string(m->physical_height));
    };
    callbacks->brightness_changed = [](void* user, std::uint32_t brightness) {
      self(user).log.push_back("brightness " + std::to_string(brightness));
    };
    callbacks->begin_frame = [](void* user, std::int64_t time) {
      RecordingApp& app = self(user);
      app.log.push_back("frame");
      // The time is recorded before onFrame runs, so a hook that reads frameTimes already sees the
      // current frame.
      app.frameTimes.push_back(time);
      if (app.onFrame) {
        app.onFrame();
      }
    };
    callbacks->fonts_changed = [](void* user) { self(user).log.push_back("fonts"); };
    callbacks->close_requested = [](void* user) {
      RecordingApp& app = self(user);
      app.log.push_back("close requested");
      if (app.onCloseRequested) {
        app.onCloseRequested();
      }
    };
    // A size that ends at close_requested leaves that callback, and any field after it, outside
    // the table the engine is told about.
    if (current->tableVersion == 1) {
      callbacks->version = 1;
      callbacks->size = offsetof(JwAppCallbacks, close_requested);
    }
    return JW_OK;
  }

  // Hands the list's serialised bytes to the engine and passes the result of submit_frame back
  // unchanged.
  JwResult submit(const raster::DisplayList& list, const JwIntRect* damage = nullptr) const {
    return api->submit_frame(api->engine, list.bytes().data(), list.bytes().size(), damage);
  }
  void requestFrame() const { api->request_frame(api->engine); }
  void closeWindow() const { api->close_window(api->engine); }
  void keepWindowOpen() const { api->keep_window_open(api->engine); }

  const JwEngineApi* api = nullptr;
  std::vector<std::string> log;
  std::vector<std::int64_t> frameTimes;
  std::function<void()> onFrame;
  std::function<void()> onCloseRequested;
  // The callbacks table the entry fills in: 1 leaves out what came later.
  std::uint32_t tableVersion = JW_APP_CALLBACKS_VERSION;

 private:
  static RecordingApp& self(void* user) { return *static_cast<RecordingApp*>(user); }
};

}  // namespace jw::engine::test

// An application module standing in for app.so in the host's tests: it draws one frame (the
// window in teal with a white card at logical (40, 40)-(240, 140)), writes what it hears to the
// file named by JW_HOST_TEST_REPORT, and answers a close request at once, or never when
// JW_HOST_TEST_CLOSE is "never".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/raster/display_list.h"

namespace {

// Set once by jw_app_main and read by every callback; the callbacks ignore their context pointer,
// so this global is their only way to reach the engine.
const JwEngineApi* engine = nullptr;

void report(const std::string& line) {
  // Without the variable the module runs without reporting.
  const char* file = std::getenv("JW_HOST_TEST_REPORT");
  if (file == nullptr) {
    return;
  }
  // The file is opened in append mode and closed after each line, so every report is written
  // before the next callback runs.
  if (FILE* out = std::fopen(file, "ab")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}

JwWindowMetrics metrics() {
  JwWindowMetrics current{};
  // The struct's size is filled in before the call, as the engine's versioned structs carry their
  // own size.
  current.size = sizeof current;
  engine->get_window_metrics(engine->engine, &current);
  return current;
}

void run(void*) {
  // Brackets keep empty arguments and arguments with spaces visible in the report.
  std::string line = "arguments";
  for (std::size_t i = 0; i < engine->argument_count; ++i) {
    line += " [" + std::string(engine->arguments[i]) + "]";
  }
  report(line);
  const JwWindowMetrics window = metrics();
  report("metrics " + std::to_string(window.physical_width) + "x" +
         std::to_string(window.physical_height));
  // Nothing is drawn here; the frame is built later, when the engine calls beginFrame.
  engine->request_frame(engine->engine);
}

void beginFrame(void*, std::int64_t) {
  const JwWindowMetrics window = metrics();
  // Logical coordinates are multiplied by the device pixel ratio, so at ratio 1.5 the card spans
  // physical (60, 60) to (360, 210).
  const auto ratio = static_cast<float>(window.device_pixel_ratio);
  jw::raster::DisplayList list;
  list.fillRect(jw::raster::Rect{0, 0, static_cast<float>(window.physical_width),
                                 static_cast<float>(window.physical_height)},
                jw::raster::Color{0xFF009688});
  list.fillRect(jw::raster::Rect{40 * ratio, 40 * ratio, 240 * ratio, 140 * ratio},
                jw::raster::Color{0xFFFFFFFF});
  const auto bytes = list.bytes();
  // The frame is reported only when the engine accepts the display list.
  if (engine->submit_frame(engine->engine, bytes.data(), bytes.size(), nullptr) == JW_OK) {
    report("frame");
  }
}

void metricsChanged(void*, const JwWindowMetrics* changed) {
  report("metrics " + std::to_string(changed->physical_width) + "x" +
         std::to_string(changed->physical_height));
  // A resize asks for a new frame, so the background and card follow the new size.
  engine->request_frame(engine->engine);
}

void pointerEvent(void*, const JwPointerEvent* event) {
  // Only presses are reported; every other pointer kind is ignored.
  if (event->kind == JW_POINTER_DOWN) {
    report("pointer down " + std::to_string(static_cast<int>(event->x)) + "," +
           std::to_string(static_cast<int>(event->y)));
  }
}

void characters(void*, const char* text, std::size_t size) {
  // The text is taken by length, so it needs no terminating zero.
  report("characters " + std::string(text, size));
}

void closeRequested(void*) {
  report("close requested");
  const char* answer = std::getenv("JW_HOST_TEST_CLOSE");
  // With the variable unset, or set to anything other than "never", the window closes straight
  // away.
  if (answer == nullptr || std::string(answer) != "never") {
    engine->close_window(engine->engine);
  }
}

void stop(void*) {
  report("stopped");
}

}  // namespace

extern "C" JW_APP_EXPORT JwResult jw_app_main(const JwEngineApi* api, JwAppCallbacks* callbacks) {
  // Refuses engines below version 2, and tables smaller than this module was built against, so it
  // never reads or writes fields past their end.
  if (api->version < 2 || api->size < sizeof(JwEngineApi) ||
      callbacks->size < sizeof(JwAppCallbacks)) {
    return JW_ERROR_UNSUPPORTED_VERSION;
  }
  engine = api;
  // The table is filled in only after the checks pass, so a refused engine gets it back untouched.
  callbacks->version = JW_APP_CALLBACKS_VERSION;
  callbacks->size = sizeof(JwAppCallbacks);
  callbacks->run = run;
  callbacks->stop = stop;
  callbacks->begin_frame = beginFrame;
  callbacks->metrics_changed = metricsChanged;
  callbacks->pointer_event = pointerEvent;
  callbacks->characters = characters;
  callbacks->close_requested = closeRequested;
  return JW_OK;
}

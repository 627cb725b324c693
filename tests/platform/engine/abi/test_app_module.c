/* A tiny application module, in C to prove the interface is plain C. Its start reports what it
 * read from the engine's table on "test/hello", and submits the reply as its frame; it says
 * "stopped" on "test/log" when the engine ends. */
#include <stdio.h>
#include <string.h>

#include "platform/engine/abi/jw_engine_abi.h"

static const JwEngineApi* engine;

static void log_line(const char* text) {
  engine->send_message(engine->engine, "test/log", (const uint8_t*)text, strlen(text), NULL, NULL);
}

static void on_reply(void* user, const uint8_t* reply, size_t size) {
  (void)user;
  if (engine->submit_frame(engine->engine, reply, size, NULL) != JW_OK) {
    log_line("frame refused");
  }
}

/* "<arguments joined by ','> <physical width>x<height>@<ratio>" */
static void say_hello(void* user) {
  char hello[256] = "";
  size_t i;
  JwWindowMetrics metrics;
  (void)user;
  for (i = 0; i < engine->argument_count; ++i) {
    if (i > 0) {
      strcat(hello, ",");
    }
    strncat(hello, engine->arguments[i], 64);
  }
  memset(&metrics, 0, sizeof metrics);
  metrics.size = sizeof metrics;
  engine->get_window_metrics(engine->engine, &metrics);
  sprintf(hello + strlen(hello), " %ux%u@%.2f", (unsigned)metrics.physical_width,
          (unsigned)metrics.physical_height, metrics.device_pixel_ratio);
  engine->send_message(engine->engine, "test/hello", (const uint8_t*)hello, strlen(hello), on_reply,
                       NULL);
}

static void run(void* user) {
  (void)user;
  engine->post_task(engine->engine, say_hello, NULL);
}

static void stop(void* user) {
  (void)user;
  log_line("stopped");
}

static JwResult fill(const JwEngineApi* api, JwAppCallbacks* callbacks, uint32_t version) {
  if (api->version < 1 || api->size < sizeof(JwEngineApi) ||
      callbacks->size < sizeof(JwAppCallbacks)) {
    return JW_ERROR_UNSUPPORTED_VERSION;
  }
  engine = api;
  callbacks->version = version;
  callbacks->size = sizeof(JwAppCallbacks);
  callbacks->run = run;
  callbacks->stop = stop;
  return JW_OK;
}

JW_APP_EXPORT JwResult jw_app_main(const JwEngineApi* api, JwAppCallbacks* callbacks) {
  return fill(api, callbacks, JW_APP_CALLBACKS_VERSION);
}

/* A module built for a callbacks table this engine has never heard of. */
JW_APP_EXPORT JwResult jw_app_main_future(const JwEngineApi* api, JwAppCallbacks* callbacks) {
  return fill(api, callbacks, JW_APP_CALLBACKS_VERSION + 1);
}

/* A module that needs a newer engine. */
JW_APP_EXPORT JwResult jw_app_main_needs_newer_engine(const JwEngineApi* api,
                                                      JwAppCallbacks* callbacks) {
  (void)callbacks;
  return api->version <= JW_ENGINE_API_VERSION ? JW_ERROR_UNSUPPORTED_VERSION : JW_OK;
}

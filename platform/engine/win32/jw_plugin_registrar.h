/* What a native plugin gets from the engine: a registrar, the plugin's way to the channels and to
 * the event loop of the window's thread.
 *
 * A plugin's registration function takes a registrar and returns nothing. The registrar and every
 * function in it stay valid until the engine ends; just before, the engine runs the callbacks
 * given to `on_engine_end`, on the window's thread, after the application has stopped. A plugin
 * releases everything there: once they have run, no function of the registrar may be called and
 * no task or timer of the plugin runs again.
 *
 * Threads: handlers, reply sinks, tasks and timers run on the window's thread. `post_task` and
 * `send_reply` may be called from any thread; the rest only from the window's thread. */
#ifndef JW_PLUGIN_REGISTRAR_H
#define JW_PLUGIN_REGISTRAR_H

#include "platform/engine/abi/jw_engine_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define JW_PLUGIN_REGISTRAR_VERSION 1u

typedef struct JwPluginHost JwPluginHost;

typedef struct JwPluginRegistrar {
  uint32_t version;
  uint32_t size;
  /* Passed back to every function. */
  JwPluginHost* host;
  /* The name the registrar was asked for. */
  const char* plugin_name;

  /* The window thread's event loop; the same contracts as the engine's table gives the
   * application. */
  void (*post_task)(JwPluginHost* host, JwTaskFn task, void* user);
  uint64_t (*start_timer)(JwPluginHost* host, int64_t delay_us, JwTaskFn task, void* user);
  void (*cancel_timer)(JwPluginHost* host, uint64_t timer);
  int64_t (*now_us)(JwPluginHost* host);

  /* The native side of the channels: messages to the application's handlers, and handlers for
   * the application's messages. Replies may be sent from any thread; they reach the other side
   * on the window's thread. */
  JwResult (*send_message)(JwPluginHost* host, const char* channel, const uint8_t* message,
                           size_t size, JwDataSink on_reply, void* user);
  JwResult (*set_channel_handler)(JwPluginHost* host, const char* channel, JwMessageHandler handler,
                                  void* user);
  void (*send_reply)(JwPluginHost* host, JwReplyHandle* reply, const uint8_t* data, size_t size);

  /* Runs `callback` once, as the engine ends (see above). */
  void (*on_engine_end)(JwPluginHost* host, JwTaskFn callback, void* user);
} JwPluginRegistrar;

#ifdef __cplusplus
}
#endif

#endif

/* The C interface between the engine and the application module.
 *
 * The engine loads the module, finds its entry (JW_APP_ENTRY_NAME unless the project names
 * another) and calls it with the engine's function table and an empty callbacks table. The entry
 * checks the engine's table, fills in the callbacks and returns JW_OK without starting any work;
 * the engine then checks the callbacks table and, when it accepts it, calls `run` on the event
 * loop. The application's own start-up happens there.
 *
 * Both tables and every record that may grow begin with `version` and `size`. A table or record
 * is read only up to its `size`; a record the application hands the engine to fill in (metrics,
 * paragraph metrics) carries the size the application allocated, and the engine writes no more.
 *
 * Closing the window: when the user asks to close it, the engine calls `close_requested` and
 * leaves the window open. The application answers with `close_window`, at once or once the work
 * it must not lose is durable (an editor's save, say), or with `keep_window_open` when that work
 * failed. Without an answer within JW_CLOSE_TIMEOUT_US the engine closes the window itself; an
 * application without the callback has its window closed at once. The engine's table and the
 * callbacks table of version 1 have neither entry; `keep_window_open` came with version 3.
 *
 * Threads: every function and callback runs on the engine's event loop, except `post_task` and
 * `send_reply`, which may be called from any thread.
 *
 * Texts are UTF-8. Names (channels, assets) end with a NUL; other texts and byte strings carry
 * their length. Pointers handed to a callback are valid only for that call. Coordinates are
 * physical pixels of the window's client area, origin top left, unless a field says otherwise. */
#ifndef JW_ENGINE_ABI_H
#define JW_ENGINE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define JW_APP_EXPORT __declspec(dllexport)
#else
#define JW_APP_EXPORT __attribute__((visibility("default")))
#endif

/* Version 2 added `close_window` to the engine's table and `close_requested` to the callbacks;
 * version 3 of the engine's table added `keep_window_open`. Each side accepts the other's older
 * tables. */
#define JW_ENGINE_API_VERSION 3u
#define JW_APP_CALLBACKS_VERSION 2u
#define JW_APP_ENTRY_NAME "jw_app_main"

/* How long the engine waits for `close_window` after `close_requested`: 5 seconds. */
#define JW_CLOSE_TIMEOUT_US 5000000

/* Results. */
typedef int32_t JwResult;
#define JW_OK 0
/* The other side's table or record version is not one this side knows. */
#define JW_ERROR_UNSUPPORTED_VERSION 1
#define JW_ERROR_INVALID_ARGUMENT 2
#define JW_ERROR_NOT_FOUND 3
#define JW_ERROR_FAILED 4

/* Values. */
typedef struct JwIntRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} JwIntRect;

typedef struct JwRect {
  double left;
  double top;
  double right;
  double bottom;
} JwRect;

#define JW_BRIGHTNESS_LIGHT 0u
#define JW_BRIGHTNESS_DARK 1u

#define JW_CURSOR_BASIC 0u
#define JW_CURSOR_CLICK 1u
#define JW_CURSOR_TEXT 2u
#define JW_CURSOR_FORBIDDEN 3u
#define JW_CURSOR_GRAB 4u
#define JW_CURSOR_GRABBING 5u
#define JW_CURSOR_NONE 6u

/* Modifier bits of pointer and key events. */
#define JW_MODIFIER_SHIFT 0x1u
#define JW_MODIFIER_CONTROL 0x2u
#define JW_MODIFIER_ALT 0x4u
#define JW_MODIFIER_META 0x8u

typedef struct JwWindowMetrics {
  uint32_t version;
  uint32_t size;
  uint32_t physical_width;
  uint32_t physical_height;
  /* Physical pixels per logical pixel: 1.0 at 96 DPI. */
  double device_pixel_ratio;
} JwWindowMetrics;
#define JW_WINDOW_METRICS_VERSION 1u

#define JW_POINTER_DOWN 0u
/* A move with no button held is a hover. */
#define JW_POINTER_MOVE 1u
#define JW_POINTER_UP 2u
#define JW_POINTER_CANCEL 3u
/* The pointer left the window. */
#define JW_POINTER_LEAVE 4u
/* A wheel or touchpad scroll: scroll_dx/scroll_dy in physical pixels. */
#define JW_POINTER_SCROLL 5u

#define JW_POINTER_DEVICE_MOUSE 0u
#define JW_POINTER_DEVICE_TOUCH 1u
#define JW_POINTER_DEVICE_PEN 2u

/* Button bits. */
#define JW_BUTTON_PRIMARY 0x1u
#define JW_BUTTON_SECONDARY 0x2u
#define JW_BUTTON_MIDDLE 0x4u

typedef struct JwPointerEvent {
  uint32_t version;
  uint32_t size;
  uint32_t kind;
  uint32_t device;
  int64_t pointer_id;
  double x;
  double y;
  /* Buttons held after the event. */
  uint32_t buttons;
  uint32_t modifiers;
  double scroll_dx;
  double scroll_dy;
  /* On the engine's clock (see now_us). */
  int64_t time_us;
} JwPointerEvent;
#define JW_POINTER_EVENT_VERSION 1u

#define JW_KEY_EVENT_DOWN 0u
#define JW_KEY_EVENT_UP 1u
#define JW_KEY_EVENT_REPEAT 2u

/* Logical keys: a printable key is the Unicode code point of its unshifted character (letters in
 * lower case, 0x20 for the space bar); the others are named here. */
#define JW_KEY_UNKNOWN 0u
#define JW_KEY_NAMED 0x110000u
#define JW_KEY_ENTER (JW_KEY_NAMED + 1u)
#define JW_KEY_ESCAPE (JW_KEY_NAMED + 2u)
#define JW_KEY_TAB (JW_KEY_NAMED + 3u)
#define JW_KEY_BACKSPACE (JW_KEY_NAMED + 4u)
#define JW_KEY_DELETE (JW_KEY_NAMED + 5u)
#define JW_KEY_INSERT (JW_KEY_NAMED + 6u)
#define JW_KEY_ARROW_LEFT (JW_KEY_NAMED + 7u)
#define JW_KEY_ARROW_RIGHT (JW_KEY_NAMED + 8u)
#define JW_KEY_ARROW_UP (JW_KEY_NAMED + 9u)
#define JW_KEY_ARROW_DOWN (JW_KEY_NAMED + 10u)
#define JW_KEY_HOME (JW_KEY_NAMED + 11u)
#define JW_KEY_END (JW_KEY_NAMED + 12u)
#define JW_KEY_PAGE_UP (JW_KEY_NAMED + 13u)
#define JW_KEY_PAGE_DOWN (JW_KEY_NAMED + 14u)
#define JW_KEY_SHIFT (JW_KEY_NAMED + 15u)
#define JW_KEY_CONTROL (JW_KEY_NAMED + 16u)
#define JW_KEY_ALT (JW_KEY_NAMED + 17u)
#define JW_KEY_META (JW_KEY_NAMED + 18u)
/* F1 to F12: JW_KEY_F1 + 0 to JW_KEY_F1 + 11. */
#define JW_KEY_F1 (JW_KEY_NAMED + 0x100u)

typedef struct JwKeyEvent {
  uint32_t version;
  uint32_t size;
  uint32_t kind;
  uint32_t key;
  /* The platform's code of the physical key. */
  uint32_t scan_code;
  uint32_t modifiers;
  int64_t time_us;
} JwKeyEvent;
#define JW_KEY_EVENT_VERSION 1u

/* The IME's composing text; an empty text ends the composition. Committed text arrives through
 * the `characters` callback. */
typedef struct JwComposition {
  uint32_t version;
  uint32_t size;
  const char* text;
  size_t text_size;
  /* Caret within `text`, in bytes. */
  size_t cursor;
} JwComposition;
#define JW_COMPOSITION_VERSION 1u

/* Text. Paragraph sizes and positions are logical pixels relative to the paragraph's top left;
 * offsets are UTF-8 byte offsets into the paragraph's whole text (its spans one after another). */
#define JW_FONT_FAMILY_TEXT 0u
/* The Material icon fonts: a span's text is the icon's code point. */
#define JW_FONT_FAMILY_MATERIAL_ICONS 1u
#define JW_FONT_FAMILY_MATERIAL_ICONS_OUTLINED 2u

#define JW_FONT_WEIGHT_REGULAR 0u
#define JW_FONT_WEIGHT_MEDIUM 1u
#define JW_FONT_WEIGHT_BOLD 2u

#define JW_TEXT_ALIGN_LEFT 0u
#define JW_TEXT_ALIGN_CENTER 1u
#define JW_TEXT_ALIGN_RIGHT 2u

typedef struct JwTextStyle {
  uint32_t version;
  uint32_t size;
  uint32_t family;
  uint32_t weight;
  uint32_t italic;
  uint32_t line_through;
  /* Non-premultiplied 0xAARRGGBB. */
  uint32_t color;
  /* Logical pixels per em. */
  double font_size;
  /* Logical pixels added after every character. */
  double letter_spacing;
  /* Height of a line in logical pixels; 0 keeps the font's own. */
  double line_height;
} JwTextStyle;
#define JW_TEXT_STYLE_VERSION 1u

typedef struct JwTextSpan {
  const char* text;
  size_t text_size;
  const JwTextStyle* style;
} JwTextSpan;

typedef struct JwParagraphStyle {
  uint32_t version;
  uint32_t size;
  uint32_t align;
  /* 0: as many lines as the text needs. */
  uint32_t max_lines;
  /* Every character shows as a bullet; offsets still refer to the real text. */
  uint32_t obscured;
  /* Ends the last line when max_lines cuts the text off; empty: cut silently. */
  const char* ellipsis;
  size_t ellipsis_size;
} JwParagraphStyle;
#define JW_PARAGRAPH_STYLE_VERSION 1u

typedef struct JwParagraphMetrics {
  uint32_t version;
  uint32_t size;
  /* The width the paragraph was laid out in (infinite: unbounded). */
  double max_width;
  double height;
  double longest_line;
  size_t line_count;
  uint32_t exceeded_max_lines;
} JwParagraphMetrics;
#define JW_PARAGRAPH_METRICS_VERSION 1u

typedef struct JwLineMetrics {
  uint32_t version;
  uint32_t size;
  /* The text of the line: [start_offset, end_offset), a hard break that ends it included. */
  size_t start_offset;
  size_t end_offset;
  double left;
  double top;
  double width;
  double height;
  double ascent;
  double descent;
  double baseline;
  uint32_t ends_with_hard_break;
} JwLineMetrics;
#define JW_LINE_METRICS_VERSION 1u

/* Function types. */
typedef struct JwEngine JwEngine;
/* A message's reply, to be answered exactly once with send_reply. */
typedef struct JwReplyHandle JwReplyHandle;

typedef void (*JwTaskFn)(void* user);
/* Receives a text or byte string, valid for the call only. */
typedef void (*JwDataSink)(void* user, const uint8_t* data, size_t size);
/* A message on a channel the application handles. */
typedef void (*JwMessageHandler)(void* user, const uint8_t* message, size_t size,
                                 JwReplyHandle* reply);

/* What the engine offers the application. */
typedef struct JwEngineApi {
  uint32_t version;
  uint32_t size;
  /* Passed back to every function. */
  JwEngine* engine;
  /* The project's entry arguments. */
  size_t argument_count;
  const char* const* arguments;

  /* Event loop. Tasks run in the order posted; a task or timer the engine drops when it ends is
   * never called. */
  void (*post_task)(JwEngine* engine, JwTaskFn task, void* user);
  /* Runs `task` once, no earlier than `delay_us` from now. Returns its id; 0 only when the
   * timer could not be started. */
  uint64_t (*start_timer)(JwEngine* engine, int64_t delay_us, JwTaskFn task, void* user);
  /* Cancelling a timer that ran or was cancelled does nothing. */
  void (*cancel_timer)(JwEngine* engine, uint64_t timer);
  /* The engine's monotonic clock in microseconds: timers, frame times and event times. */
  int64_t (*now_us)(JwEngine* engine);

  /* Frames. After request_frame the engine calls begin_frame once, at its next frame. */
  void (*request_frame)(JwEngine* engine);
  /* Draws a serialised display list, in physical pixels (the application scales its logical
   * units by the device-pixel ratio). With `damage`, only pixels inside it change (the list must
   * then paint everything within it); without, or on the first frame after a resize, the whole
   * window is drawn. A list that does not decode leaves the window unchanged and gives
   * JW_ERROR_INVALID_ARGUMENT. */
  JwResult (*submit_frame)(JwEngine* engine, const uint8_t* display_list, size_t size,
                           const JwIntRect* damage);

  /* Paragraphs: laid out by the engine, drawn by the display list's paragraph command, which
   * names the handle. A handle is never 0 and never reused. create gives 0 when a span or style
   * is invalid. */
  uint64_t (*create_paragraph)(JwEngine* engine, const JwParagraphStyle* style,
                               const JwTextSpan* spans, size_t span_count, double max_width);
  /* New text and style for the same handle, laid out again. */
  JwResult (*update_paragraph)(JwEngine* engine, uint64_t paragraph, const JwParagraphStyle* style,
                               const JwTextSpan* spans, size_t span_count, double max_width);
  /* The same text laid out in another width. */
  JwResult (*layout_paragraph)(JwEngine* engine, uint64_t paragraph, double max_width);
  void (*release_paragraph)(JwEngine* engine, uint64_t paragraph);
  /* Unknown handles give JW_ERROR_NOT_FOUND; records are filled up to their size. */
  JwResult (*get_paragraph_metrics)(JwEngine* engine, uint64_t paragraph,
                                    JwParagraphMetrics* metrics);
  JwResult (*get_line_metrics)(JwEngine* engine, uint64_t paragraph, size_t line,
                               JwLineMetrics* metrics);
  /* The caret before the code point at `offset`: a zero-width rectangle (left == right). */
  JwResult (*get_caret)(JwEngine* engine, uint64_t paragraph, size_t offset, JwRect* caret);
  /* The caret offset nearest to a point. */
  JwResult (*hit_test)(JwEngine* engine, uint64_t paragraph, double x, double y, size_t* offset);
  /* One rectangle per line holding part of [start, end): up to `capacity` are written to
   * `rects`, and `count` is set to how many there are. */
  JwResult (*get_range_rects)(JwEngine* engine, uint64_t paragraph, size_t start, size_t end,
                              JwRect* rects, size_t capacity, size_t* count);

  /* Channels. The reply sink gets the reply once; an empty reply means nobody handles the
   * channel. A null `on_reply` wants no reply. */
  JwResult (*send_message)(JwEngine* engine, const char* channel, const uint8_t* message,
                           size_t size, JwDataSink on_reply, void* user);
  /* Replaces the channel's handler; a null handler removes it. The handler answers each message
   * exactly once with send_reply, then or later. */
  JwResult (*set_channel_handler)(JwEngine* engine, const char* channel, JwMessageHandler handler,
                                  void* user);
  /* Answers a message once, from any thread; the handle is gone afterwards. */
  void (*send_reply)(JwEngine* engine, JwReplyHandle* reply, const uint8_t* data, size_t size);

  /* Clipboard: get gives the text to the sink, or JW_ERROR_NOT_FOUND when it holds none. */
  JwResult (*get_clipboard_text)(JwEngine* engine, JwDataSink sink, void* user);
  JwResult (*set_clipboard_text)(JwEngine* engine, const char* text, size_t size);

  /* JW_CURSOR_*; another value gives JW_ERROR_INVALID_ARGUMENT. */
  JwResult (*set_cursor)(JwEngine* engine, uint32_t cursor);
  /* Where the text being edited is, so that the IME's window can follow it; null when no text
   * is being edited. */
  void (*set_text_input_rect)(JwEngine* engine, const JwIntRect* rect);

  /* Fills `metrics` up to metrics->size, which the caller sets. */
  void (*get_window_metrics)(JwEngine* engine, JwWindowMetrics* metrics);
  /* JW_BRIGHTNESS_*. */
  uint32_t (*platform_brightness)(JwEngine* engine);

  /* The file path of a named asset ("fonts/Roboto-Regular.ttf") in the asset folder, given to
   * the sink. JW_ERROR_NOT_FOUND when there is no such file; JW_ERROR_INVALID_ARGUMENT for a
   * name that is absolute or leaves the folder. */
  JwResult (*find_asset)(JwEngine* engine, const char* name, JwDataSink sink, void* user);

  /* Version 2. Closes the window, which ends the engine and the program: the answer to
   * `close_requested`, or the application's own decision. The window closes after the call
   * returns, once the event loop runs; a second call changes nothing. */
  void (*close_window)(JwEngine* engine);

  /* Version 3. The answer to `close_requested` that the window stays open (the work it waited
   * for failed): the pending request ends, its time limit with it, and the next request is
   * delivered again. Outside a pending request, or once the window is closing, it changes
   * nothing. */
  void (*keep_window_open)(JwEngine* engine);
} JwEngineApi;

/* What the application offers the engine. Null entries are not called. */
typedef struct JwAppCallbacks {
  uint32_t version;
  uint32_t size;
  /* Passed back to every callback. */
  void* user;

  /* The application starts; called once, after the engine accepted this table. */
  void (*run)(void* user);
  /* The engine ends: release everything; no engine function may be called afterwards. */
  void (*stop)(void* user);

  void (*pointer_event)(void* user, const JwPointerEvent* event);
  /* Returns non-zero when the application handled the key. */
  uint32_t (*key_event)(void* user, const JwKeyEvent* event);
  /* Text typed or committed by the IME. */
  void (*characters)(void* user, const char* text, size_t size);
  void (*composition)(void* user, const JwComposition* composition);
  void (*metrics_changed)(void* user, const JwWindowMetrics* metrics);
  void (*brightness_changed)(void* user, uint32_t brightness);
  /* Time of the frame on the engine's clock; answer with submit_frame. */
  void (*begin_frame)(void* user, int64_t frame_time_us);
  /* Installed fonts changed: text needs laying out again. */
  void (*fonts_changed)(void* user);

  /* Version 2. The user asked to close the window; it stays open until the application calls
   * `close_window` or JW_CLOSE_TIMEOUT_US has passed, or until `keep_window_open` ends the
   * request. Further requests while one is pending are not delivered. */
  void (*close_requested)(void* user);
} JwAppCallbacks;

/* The module's entry. `callbacks` arrives zeroed but for `size`, the bytes the engine provides:
 * the module writes no more than that, and sets `version` and `size` to the table it filled in.
 * Returns JW_OK, or JW_ERROR_UNSUPPORTED_VERSION when the engine's table is too old for it. */
typedef JwResult (*JwAppEntry)(const JwEngineApi* engine, JwAppCallbacks* callbacks);

#ifdef __cplusplus
}
#endif

#endif

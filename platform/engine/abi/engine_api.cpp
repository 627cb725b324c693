/*
 * Adapts an Engine to the C function table. Each function here turns C arguments into C++ values,
 * rejects a null pointer that comes with data with JW_ERROR_INVALID_ARGUMENT, and forwards to the
 * engine reached through of(engine). Most calls run inside table::guarded, whose lambda returns
 * the result code; the void entries drop that code. EngineApiTable's constructor fills the table
 * once with these functions and then with the paragraph functions.
 */
#include "platform/engine/abi/engine_api.h"

#include <memory>
#include <utility>

#include "platform/engine/abi/paragraph_functions.h"
#include "platform/engine/abi/reply_handle.h"
#include "platform/engine/abi/table_support.h"

namespace jw::engine {
namespace {

using table::guarded;
using table::of;

// A null pointer with size 0 is allowed as empty input; building no range from it avoids pointer
// arithmetic on null.
channels::Bytes bytes(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? channels::Bytes() : channels::Bytes(data, data + size);
}

std::span<const std::uint8_t> span(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(data, size);
}

void giveText(JwDataSink sink, void* user, const std::string& text) {
  sink(user, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void postTask(JwEngine* engine, JwTaskFn task, void* user) {
  if (task == nullptr) {
    return;
  }
  guarded([&] {
    of(engine).loop().post([task, user] { task(user); });
    return JW_OK;
  });
}

// Any exception from starting the timer becomes 0, the id the table reserves for failure.
std::uint64_t startTimer(JwEngine* engine, std::int64_t delayMicros, JwTaskFn task, void* user) {
  if (task == nullptr) {
    return 0;
  }
  try {
    return of(engine).loop().startTimer(std::chrono::microseconds(delayMicros),
                                        [task, user] { task(user); });
  } catch (...) {
    return 0;
  }
}

void cancelTimer(JwEngine* engine, std::uint64_t timer) {
  of(engine).loop().cancelTimer(timer);
}

std::int64_t nowMicros(JwEngine* engine) {
  return toMicros(of(engine).loop().now());
}

void requestFrame(JwEngine* engine) {
  guarded([&] {
    of(engine).requestFrame();
    return JW_OK;
  });
}

JwResult submitFrame(JwEngine* engine, const std::uint8_t* displayList, std::size_t size,
                     const JwIntRect* damage) {
  // A null list is accepted only with size 0, which reaches the engine as an empty span.
  if (displayList == nullptr && size != 0) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    std::optional<raster::IRect> region;
    if (damage != nullptr) {
      region = raster::IRect{damage->left, damage->top, damage->right, damage->bottom};
    }
    of(engine).submitFrame(span(displayList, size), region);
    return JW_OK;
  });
}

JwResult sendMessage(JwEngine* engine, const char* channel, const std::uint8_t* message,
                     std::size_t size, JwDataSink onReply, void* user) {
  if (channel == nullptr || (message == nullptr && size != 0)) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    channels::BinaryReply reply;
    // Without onReply the reply callable stays empty, meaning the caller wants no reply.
    if (onReply != nullptr) {
      reply = [onReply, user](channels::Bytes answer) {
        onReply(user, answer.data(), answer.size());
      };
    }
    of(engine).appMessenger().send(channel, bytes(message, size), std::move(reply));
    return JW_OK;
  });
}

JwResult setChannelHandler(JwEngine* engine, const char* channel, JwMessageHandler handler,
                           void* user) {
  if (channel == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    channels::BinaryHandler binary;
    if (handler != nullptr) {
      binary = [handler, user](channels::Bytes message, channels::BinaryReply reply) {
        // Each message gets a heap JwReplyHandle that owns the reply; it is freed only when the
        // application passes it to sendReply.
        auto* pending = new JwReplyHandle{std::move(reply)};
        handler(user, message.data(), message.size(), pending);
      };
    }
    of(engine).appMessenger().setHandler(channel, std::move(binary));
    return JW_OK;
  });
}

void sendReply(JwEngine*, JwReplyHandle* reply, const std::uint8_t* data, std::size_t size) {
  if (reply == nullptr) {
    return;
  }
  // Ownership is taken before the guarded call, so the handle is deleted even when replying
  // throws; a null data pointer sends an empty reply whatever size says.
  std::unique_ptr<JwReplyHandle> owned(reply);
  guarded([&] {
    owned->reply(bytes(data, data == nullptr ? 0 : size));
    return JW_OK;
  });
}

JwResult getClipboardText(JwEngine* engine, JwDataSink sink, void* user) {
  if (sink == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    const std::optional<std::string> text = of(engine).clipboardText();
    if (!text) {
      return JW_ERROR_NOT_FOUND;
    }
    giveText(sink, user, *text);
    return JW_OK;
  });
}

JwResult setClipboardText(JwEngine* engine, const char* text, std::size_t size) {
  if (text == nullptr && size != 0) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    of(engine).setClipboardText(size == 0 ? std::string() : std::string(text, size));
    return JW_OK;
  });
}

JwResult setCursor(JwEngine* engine, std::uint32_t cursor) {
  // The check relies on CursorKind listing its kinds in the order JW_CURSOR_BASIC (0) to
  // JW_CURSOR_NONE (6), so that the cast maps 2 to CursorKind::text.
  if (cursor > JW_CURSOR_NONE) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    of(engine).setCursor(static_cast<CursorKind>(cursor));
    return JW_OK;
  });
}

void setTextInputRect(JwEngine* engine, const JwIntRect* rect) {
  guarded([&] {
    std::optional<raster::IRect> area;
    if (rect != nullptr) {
      area = raster::IRect{rect->left, rect->top, rect->right, rect->bottom};
    }
    of(engine).setTextInputRect(area);
    return JW_OK;
  });
}

void getWindowMetrics(JwEngine* engine, JwWindowMetrics* metrics) {
  if (metrics == nullptr) {
    return;
  }
  const WindowMetrics current = of(engine).windowMetrics();
  // The int sizes are cast to uint32_t, and the record carries this side's version and the full
  // struct size.
  table::writeRecord(metrics, JwWindowMetrics{JW_WINDOW_METRICS_VERSION, sizeof(JwWindowMetrics),
                                              static_cast<std::uint32_t>(current.physicalWidth),
                                              static_cast<std::uint32_t>(current.physicalHeight),
                                              current.devicePixelRatio});
}

std::uint32_t platformBrightness(JwEngine* engine) {
  return of(engine).platformBrightness() == Brightness::dark ? JW_BRIGHTNESS_DARK
                                                             : JW_BRIGHTNESS_LIGHT;
}

JwResult findAsset(JwEngine* engine, const char* name, JwDataSink sink, void* user) {
  if (name == nullptr || sink == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  return guarded([&] {
    // AssetFolder::find throws std::invalid_argument for an empty or absolute name or one with
    // '..', and guarded keeps that throw from reaching the application.
    const std::optional<std::string> path = of(engine).assets().find(name);
    if (!path) {
      return JW_ERROR_NOT_FOUND;
    }
    giveText(sink, user, *path);
    return JW_OK;
  });
}

void closeWindow(JwEngine* engine) {
  guarded([&] {
    of(engine).closeWindow();
    return JW_OK;
  });
}

void keepWindowOpen(JwEngine* engine) {
  guarded([&] {
    of(engine).keepWindowOpen();
    return JW_OK;
  });
}

}  // namespace

// The argument pointers point into the engine's own strings, so entryArguments() must stay
// unchanged while the table is in use.
EngineApiTable::EngineApiTable(Engine& engine) {
  for (const std::string& argument : engine.entryArguments()) {
    arguments_.push_back(argument.c_str());
  }
  api_.version = JW_ENGINE_API_VERSION;
  api_.size = sizeof(JwEngineApi);
  api_.engine = table::handleOf(engine);
  // The count and data pointer are read only after every push_back, since a later push_back could
  // move the array that api_.arguments points to.
  api_.argument_count = arguments_.size();
  api_.arguments = arguments_.data();
  api_.post_task = postTask;
  api_.start_timer = startTimer;
  api_.cancel_timer = cancelTimer;
  api_.now_us = nowMicros;
  api_.request_frame = requestFrame;
  api_.submit_frame = submitFrame;
  api_.send_message = sendMessage;
  api_.set_channel_handler = setChannelHandler;
  api_.send_reply = sendReply;
  api_.get_clipboard_text = getClipboardText;
  api_.set_clipboard_text = setClipboardText;
  api_.set_cursor = setCursor;
  api_.set_text_input_rect = setTextInputRect;
  api_.get_window_metrics = getWindowMetrics;
  api_.platform_brightness = platformBrightness;
  api_.find_asset = findAsset;
  api_.close_window = closeWindow;
  api_.keep_window_open = keepWindowOpen;
  setParagraphFunctions(api_);
}

}  // namespace jw::engine

#pragma once

#include "platform/engine/win32/windows_api.h"

#include <cstddef>
#include <string>

#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::engine::win32 {

// What the view's window tells the engine, on the window thread, as the messages arrive.
class ViewDelegate {
 public:
  virtual ~ViewDelegate() = default;

  // The client area's size in physical pixels, or the window's DPI, may have changed.
  virtual void viewResized(int width, int height) = 0;
  virtual void pointerEvent(const JwPointerEvent& event) = 0;
  // True when the application handled the key.
  virtual bool keyEvent(const JwKeyEvent& event) = 0;
  // Typed or committed text, UTF-8.
  virtual void characters(std::string text) = 0;
  // The IME's composing text; empty ends the composition. `cursor` in bytes.
  virtual void composition(std::string text, std::size_t cursor) = 0;
  // The engine's clock, for the events' times.
  virtual std::int64_t nowMicros() const = 0;
};

}  // namespace jw::engine::win32

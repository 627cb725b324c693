#pragma once

#include "platform/engine/win32/windows_api.h"

#include <cstdint>
#include <optional>

#include "platform/engine/abi/engine.h"
#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/win32/utf16_assembler.h"
#include "platform/engine/win32/view_delegate.h"

namespace jw::engine::win32 {

// The view's child window: shows the engine's frames and turns the window's input messages into
// the engine's events for its delegate. Frames are copied into a DIB section and blitted, the
// changed rectangle only; WM_PAINT blits from the same section. Lives on the window thread; the
// window waits under a message-only parent until the host adopts it.
class EngineView {
 public:
  // Throws std::runtime_error when the window cannot be created.
  EngineView(int width, int height);
  ~EngineView();
  EngineView(const EngineView&) = delete;
  EngineView& operator=(const EngineView&) = delete;

  // Where input goes from now on; until there is one, input is dropped.
  void setDelegate(ViewDelegate* delegate) { delegate_ = delegate; }
  HWND window() const { return window_; }
  // Physical pixels of the client area.
  int width() const { return width_; }
  int height() const { return height_; }
  // The window's DPI (96 is 100 %).
  unsigned dpi() const;

  // Shows `changed` of the frame now.
  void present(const raster::Bitmap& frame, const raster::IRect& changed);
  void setCursor(CursorKind cursor);
  // Where the IME's windows go; none while no text is edited.
  void setTextInputRect(std::optional<raster::IRect> rect);

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void paint();
  // The client area's size or DPI may have changed.
  void clientChanged();
  void ensureSection(int width, int height);
  void releaseSection();
  void mouseEvent(std::uint32_t kind, LPARAM position, std::uint32_t buttons);
  void scrollEvent(LPARAM screenPosition, double dx, double dy);
  bool keyMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void charMessage(WPARAM wparam);
  void imeComposition(LPARAM lparam);
  void placeImeWindows();

  ViewDelegate* delegate_ = nullptr;
  HWND window_ = nullptr;
  int width_;
  int height_;
  HDC sectionDc_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  std::uint32_t* sectionBits_ = nullptr;
  int sectionWidth_ = 0;
  int sectionHeight_ = 0;
  HCURSOR cursor_;
  bool trackingLeave_ = false;
  std::uint32_t buttons_ = 0;
  Utf16Assembler typed_;
  std::optional<raster::IRect> textInputRect_;
};

}  // namespace jw::engine::win32

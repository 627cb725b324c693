/*
 * Hosts the engine's output in a Win32 child window and turns its window messages into engine
 * events. Frames go through present() into a 32-bit top-down DIB section selected into a memory
 * DC, then are blitted to the window; WM_PAINT repaints from that section. The window procedure
 * finds the object through GWLP_USERDATA. handle() turns mouse, wheel, key, character and IME
 * messages into calls on delegate_, and until a delegate is set only WM_PAINT is handled.
 * setCursor and setTextInputRect keep state that later WM_SETCURSOR and IME messages use.
 */
#include "platform/engine/win32/engine_view.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/engine/win32/key_map.h"
#include "platform/engine/win32/system_settings.h"

namespace jw::engine::win32 {
namespace {

constexpr wchar_t kClassName[] = L"JotwellEngineView";
// Mouse messages that Windows made from touch or pen input carry this signature.
constexpr LPARAM kPenSignatureMask = 0xFFFFFF00;
constexpr LPARAM kPenSignature = 0xFF515700;
constexpr LPARAM kTouchBit = 0x80;
// Logical pixels one wheel notch scrolls per line the user's setting asks for.
constexpr double kLogicalPixelsPerLine = 20.0;

// The module that holds this code, found from one of its own function addresses without taking a
// reference. The window class is registered to this module rather than to the process's
// executable.
HINSTANCE thisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

std::uint32_t modifiers() {
  // GetKeyState is negative when the key was down as the current message was made.
  std::uint32_t bits = 0;
  if (GetKeyState(VK_SHIFT) < 0) {
    bits |= JW_MODIFIER_SHIFT;
  }
  if (GetKeyState(VK_CONTROL) < 0) {
    bits |= JW_MODIFIER_CONTROL;
  }
  if (GetKeyState(VK_MENU) < 0) {
    bits |= JW_MODIFIER_ALT;
  }
  if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) {
    bits |= JW_MODIFIER_META;
  }
  return bits;
}

std::uint32_t buttonsOf(WPARAM wparam) {
  std::uint32_t bits = 0;
  if ((wparam & MK_LBUTTON) != 0) {
    bits |= JW_BUTTON_PRIMARY;
  }
  if ((wparam & MK_RBUTTON) != 0) {
    bits |= JW_BUTTON_SECONDARY;
  }
  if ((wparam & MK_MBUTTON) != 0) {
    bits |= JW_BUTTON_MIDDLE;
  }
  return bits;
}

std::uint32_t deviceOfMessage() {
  const LPARAM extra = GetMessageExtraInfo();
  // Mouse messages without the signature come from a real mouse. Among those with it, the touch
  // bit tells touch from pen.
  if ((extra & kPenSignatureMask) != kPenSignature) {
    return JW_POINTER_DEVICE_MOUSE;
  }
  return (extra & kTouchBit) != 0 ? JW_POINTER_DEVICE_TOUCH : JW_POINTER_DEVICE_PEN;
}

LPCWSTR systemCursorFor(CursorKind cursor) {
  switch (cursor) {
    case CursorKind::click:
      return IDC_HAND;
    case CursorKind::text:
      return IDC_IBEAM;
    case CursorKind::forbidden:
      return IDC_NO;
    case CursorKind::grab:
      return IDC_HAND;
    case CursorKind::grabbing:
      return IDC_SIZEALL;
    // none maps to the arrow here too; setCursor turns it into no cursor before asking.
    case CursorKind::basic:
    case CursorKind::none:
      break;
  }
  return IDC_ARROW;
}

void registerClass(WNDPROC procedure) {
  // A function-local static: the class is registered once per process, with the procedure of the
  // first call. A failed registration shows up when the window cannot be created.
  static const bool registered = [procedure] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = thisModule();
    windowClass.hCursor = nullptr;  // the view sets its own on WM_SETCURSOR
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

EngineView::EngineView(int width, int height)
    : width_(width), height_(height), cursor_(LoadCursorW(nullptr, IDC_ARROW)) {
  registerClass(&procedure);
  // A child window needs a parent from the start: it waits under the message-only parent until
  // the host adopts it with SetParent.
  window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                            width, height, HWND_MESSAGE, nullptr, thisModule(), nullptr);
  if (window_ == nullptr) {
    throw std::runtime_error("the engine's view window could not be created");
  }
  // Messages before this one (creation, first size) need nothing of the view.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Zero or negative sizes leave no section until a frame of real size arrives.
  ensureSection(width, height);
}

EngineView::~EngineView() {
  // The window may already be gone with its parent. Clearing the pointer first sends the messages
  // DestroyWindow produces to DefWindowProcW instead of into this half-destroyed object.
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  releaseSection();
}

unsigned EngineView::dpi() const {
  return windowDpi(window_);
}

void EngineView::ensureSection(int width, int height) {
  // The section is kept when the size is unchanged; any other size replaces it.
  if (section_ != nullptr && width == sectionWidth_ && height == sectionHeight_) {
    return;
  }
  releaseSection();
  if (width <= 0 || height <= 0) {
    return;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top to bottom, as the frame's
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section_ == nullptr) {
    return;
  }
  sectionDc_ = CreateCompatibleDC(nullptr);
  // previousBitmap_ is kept so the DC gets its first bitmap back before it is deleted.
  previousBitmap_ = SelectObject(sectionDc_, section_);
  sectionBits_ = static_cast<std::uint32_t*>(bits);
  sectionWidth_ = width;
  sectionHeight_ = height;
}

void EngineView::releaseSection() {
  if (sectionDc_ != nullptr) {
    SelectObject(sectionDc_, previousBitmap_);
    DeleteDC(sectionDc_);
    sectionDc_ = nullptr;
  }
  if (section_ != nullptr) {
    DeleteObject(section_);
    section_ = nullptr;
  }
  sectionBits_ = nullptr;
  sectionWidth_ = sectionHeight_ = 0;
}

void EngineView::present(const raster::Bitmap& frame, const raster::IRect& changed) {
  // Measured before ensureSection replaces the section. A new section is blank, so the whole frame
  // must be copied, not just the changed part.
  const bool resized = frame.width() != sectionWidth_ || frame.height() != sectionHeight_;
  ensureSection(frame.width(), frame.height());
  if (sectionBits_ == nullptr) {
    return;
  }
  const raster::IRect area = resized ? frame.bounds() : changed.intersected(frame.bounds());
  if (area.isEmpty()) {
    return;
  }
  // With 32-bit pixels each DIB row is exactly sectionWidth_ pixels long, which is the stride used
  // below. Example: changed {10, 20, 110, 70} in an unresized 800 × 600 frame copies 50 rows of
  // 400 bytes and blits 100 × 50 pixels.
  const auto rowBytes = static_cast<std::size_t>(area.width()) * 4;
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(sectionBits_ + static_cast<std::size_t>(y) * sectionWidth_ + area.left,
                frame.row(y) + area.left, rowBytes);
  }
  GdiFlush();
  if (HDC dc = GetDC(window_)) {
    BitBlt(dc, area.left, area.top, area.width(), area.height(), sectionDc_, area.left, area.top,
           SRCCOPY);
    ReleaseDC(window_, dc);
  }
}

void EngineView::paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(window_, &ps);
  if (dc == nullptr) {
    return;
  }
  const RECT& r = ps.rcPaint;
  // With no section, only the black fill below draws.
  if (sectionDc_ != nullptr) {
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, sectionDc_, r.left, r.top,
           SRCCOPY);
  }
  // What lies beyond the last frame (the window grew, the next frame is not there yet).
  const RECT right{std::max<LONG>(r.left, sectionWidth_), r.top, r.right, r.bottom};
  const RECT below{r.left, std::max<LONG>(r.top, sectionHeight_), r.right, r.bottom};
  // Example: an 800 × 600 section in a window repainted at 1000 × 600 fills {800, 0, 1000, 600}
  // black. The rectangle below is empty and skipped.
  for (const RECT& beyond : {right, below}) {
    if (beyond.left < beyond.right && beyond.top < beyond.bottom) {
      FillRect(dc, &beyond, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  EndPaint(window_, &ps);
}

void EngineView::setCursor(CursorKind cursor) {
  // A null cursor hides the pointer over the view.
  cursor_ = cursor == CursorKind::none ? nullptr : LoadCursorW(nullptr, systemCursorFor(cursor));
  POINT point{};
  GetCursorPos(&point);
  // Shown at once only when the pointer is over this window. Otherwise the next WM_SETCURSOR in
  // the client area applies cursor_.
  if (WindowFromPoint(point) == window_) {
    SetCursor(cursor_);
  }
}

void EngineView::setTextInputRect(std::optional<raster::IRect> rect) {
  textInputRect_ = rect;
  placeImeWindows();
}

void EngineView::placeImeWindows() {
  // Nothing to place until the application has given a rectangle.
  if (!textInputRect_) {
    return;
  }
  HIMC context = ImmGetContext(window_);
  if (context == nullptr) {
    return;
  }
  const raster::IRect& caret = *textInputRect_;
  COMPOSITIONFORM composition{};
  // The composition window goes to the rectangle's top-left. The candidate list is placed at its
  // bottom-left and kept off the rectangle itself.
  composition.dwStyle = CFS_POINT;
  composition.ptCurrentPos = {caret.left, caret.top};
  ImmSetCompositionWindow(context, &composition);
  CANDIDATEFORM candidates{};
  candidates.dwIndex = 0;
  candidates.dwStyle = CFS_EXCLUDE;
  candidates.ptCurrentPos = {caret.left, caret.bottom};
  candidates.rcArea = {caret.left, caret.top, caret.right, caret.bottom};
  ImmSetCandidateWindow(context, &candidates);
  ImmReleaseContext(window_, context);
}

LRESULT CALLBACK EngineView::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<EngineView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before the constructor stores the pointer, or after the destructor clears
  // it, get default handling.
  if (self == nullptr) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->handle(message, wparam, lparam);
}

void EngineView::clientChanged() {
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) {
    return;  // minimised: the last frame stays as it is
  }
  width_ = client.right;
  height_ = client.bottom;
  delegate_->viewResized(width_, height_);
}

void EngineView::mouseEvent(std::uint32_t kind, LPARAM position, std::uint32_t buttons) {
  JwPointerEvent event{};
  event.version = JW_POINTER_EVENT_VERSION;
  event.size = sizeof event;
  event.kind = kind;
  event.device = deviceOfMessage();
  // The mouse is pointer 0; touch and pen share pointer 1.
  event.pointer_id = event.device == JW_POINTER_DEVICE_MOUSE ? 0 : 1;
  // GET_X_LPARAM keeps the sign, so under capture a position left of or above the window comes
  // through negative.
  event.x = GET_X_LPARAM(position);
  event.y = GET_Y_LPARAM(position);
  event.buttons = buttons;
  event.modifiers = modifiers();
  event.time_us = delegate_->nowMicros();
  delegate_->pointerEvent(event);
}

void EngineView::scrollEvent(LPARAM screenPosition, double dx, double dy) {
  // Wheel messages carry screen coordinates, unlike the other mouse messages.
  POINT point{GET_X_LPARAM(screenPosition), GET_Y_LPARAM(screenPosition)};
  ScreenToClient(window_, &point);
  JwPointerEvent event{};
  event.version = JW_POINTER_EVENT_VERSION;
  event.size = sizeof event;
  event.kind = JW_POINTER_SCROLL;
  event.device = JW_POINTER_DEVICE_MOUSE;
  event.x = point.x;
  event.y = point.y;
  // Buttons come from the last mouse move, press or release.
  event.buttons = buttons_;
  event.modifiers = modifiers();
  event.scroll_dx = dx;
  event.scroll_dy = dy;
  event.time_us = delegate_->nowMicros();
  delegate_->pointerEvent(event);
}

bool EngineView::keyMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const auto virtualKey = static_cast<unsigned>(wparam);
  if (virtualKey == VK_PROCESSKEY) {
    return false;  // the IME's: its text arrives as composition
  }
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  // Bit 30 of lparam is the key's previous state; set on a key down, it means auto-repeat.
  const bool repeat = down && (lparam & (LPARAM(1) << 30)) != 0;
  // MapVirtualKeyW sets the top bit for dead keys, so the bit is masked off to keep the base
  // character.
  const char32_t unshifted = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
  JwKeyEvent event{};
  event.version = JW_KEY_EVENT_VERSION;
  event.size = sizeof event;
  event.kind = !down ? JW_KEY_EVENT_UP : repeat ? JW_KEY_EVENT_REPEAT : JW_KEY_EVENT_DOWN;
  event.key = logicalKeyFor(virtualKey, unshifted);
  // Bits 16 to 24 hold the scan code and the extended-key bit.
  event.scan_code = static_cast<std::uint32_t>((lparam >> 16) & 0x1FF);
  event.modifiers = modifiers();
  event.time_us = delegate_->nowMicros();
  const bool handled = delegate_->keyEvent(event);
  if (handled && down) {
    // The key did its work: the character TranslateMessage queued for it is not typed.
    MSG typed;
    // Both ranges are cleared, since Alt combinations are queued as WM_SYSCHAR.
    while (PeekMessageW(&typed, window_, WM_CHAR, WM_DEADCHAR, PM_REMOVE) ||
           PeekMessageW(&typed, window_, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
    }
  }
  // handle() uses this to decide whether system keys go on to DefWindowProcW.
  return handled;
}

void EngineView::charMessage(WPARAM wparam) {
  const auto unit = static_cast<char16_t>(wparam);
  // Control characters come as keys (Enter, Tab, Backspace, shortcuts), not as text.
  if (unit < 0x20 || unit == 0x7F) {
    return;
  }
  // typed_ may hold a unit back and return nothing; only text it returns goes to the delegate.
  if (std::optional<std::string> text = typed_.push(unit)) {
    delegate_->characters(std::move(*text));
  }
}

void EngineView::imeComposition(LPARAM lparam) {
  HIMC context = ImmGetContext(window_);
  if (context == nullptr) {
    return;
  }
  const auto read = [&](DWORD which) {
    // The first call asks for the size in bytes; halving it gives UTF-16 units.
    const LONG bytes = ImmGetCompositionStringW(context, which, nullptr, 0);
    std::u16string text(bytes > 0 ? static_cast<std::size_t>(bytes) / 2 : 0, u'\0');
    if (bytes > 0) {
      ImmGetCompositionStringW(context, which, text.data(), static_cast<DWORD>(bytes));
    }
    return text;
  };
  if ((lparam & GCS_RESULTSTR) != 0) {
    // Committed text arrives as typed characters; an empty result sends nothing.
    const std::string committed = toUtf8(read(GCS_RESULTSTR));
    if (!committed.empty()) {
      delegate_->characters(committed);
    }
  }
  if ((lparam & GCS_COMPSTR) != 0) {
    const LONG cursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
    const std::u16string composing = read(GCS_COMPSTR);
    // A negative cursor puts it at the end. toUtf8 is given the UTF-16 offset by pointer, to carry
    // it into the UTF-8 text.
    std::size_t offset = cursor >= 0 ? static_cast<std::size_t>(cursor) : composing.size();
    std::string text = toUtf8(composing, &offset);
    delegate_->composition(std::move(text), offset);
  }
  ImmReleaseContext(window_, context);
}

LRESULT EngineView::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // Without a delegate only painting is done, so a view not yet attached still shows its last
  // frame.
  if (delegate_ == nullptr && message != WM_PAINT) {
    return DefWindowProcW(window_, message, wparam, lparam);
  }
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      // Nonzero: the background counts as erased, so no fill flashes before paint() covers it.
      return 1;
    case WM_SIZE:
    case WM_DPICHANGED_AFTERPARENT:
      clientChanged();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      // Also when only the parent changed: adopted by the host, the view takes on the DPI of the
      // host's monitor, which no WM_SIZE announces when the size stays the same.
      const LRESULT result = DefWindowProcW(window_, message, wparam, lparam);
      clientChanged();
      return result;
    }
    case WM_MOUSEMOVE:
      // A leave is reported once per request. The request is made on the first move inside and
      // again after each WM_MOUSELEAVE.
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      buttons_ = buttonsOf(wparam);
      mouseEvent(JW_POINTER_MOVE, lparam, buttons_);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      // While buttons are held the pointer is captured, so a leave then is not reported; the end
      // of the capture is handled below.
      if (buttons_ == 0) {
        mouseEvent(JW_POINTER_LEAVE, MAKELPARAM(-1, -1), 0);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      SetFocus(window_);
      // Capture starts with the first button, so moves and the release outside the view still
      // arrive here.
      if (buttons_ == 0) {
        SetCapture(window_);
      }
      buttons_ = buttonsOf(wparam);
      mouseEvent(JW_POINTER_DOWN, lparam, buttons_);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      buttons_ = buttonsOf(wparam);
      mouseEvent(JW_POINTER_UP, lparam, buttons_);
      // Capture is released with the last button.
      if (buttons_ == 0 && GetCapture() == window_) {
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture lost to another window with buttons still down: the gesture is cancelled and the
      // buttons forgotten.
      if (buttons_ != 0 && reinterpret_cast<HWND>(lparam) != window_) {
        buttons_ = 0;
        mouseEvent(JW_POINTER_CANCEL, MAKELPARAM(-1, -1), 0);
      }
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      const double notches = GET_WHEEL_DELTA_WPARAM(wparam) / double(WHEEL_DELTA);
      // Example: one notch (120) with 3 lines at 96 DPI gives 60 pixels; at 144 DPI it gives 90.
      const double pixels = notches * lines * kLogicalPixelsPerLine * dpi() / 96.0;
      // A wheel turned away from the user moves the view up: the content scrolls back.
      if (message == WM_MOUSEWHEEL) {
        scrollEvent(lparam, 0, -pixels);
      } else {
        scrollEvent(lparam, pixels, 0);
      }
      return 0;
    }
    case WM_SETCURSOR:
      // Only the client area; borders and other hit areas keep their default cursors.
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      keyMessage(message, wparam, lparam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Alt+F4 and the window menu still work when the application leaves the key alone.
      if (keyMessage(message, wparam, lparam)) {
        return 0;
      }
      break;
    case WM_CHAR:
      charMessage(wparam);
      return 0;
    case WM_SYSCHAR:
      return 0;  // no menu to find a mnemonic in: no beep
    case WM_GETDLGCODE:
      // Dialog navigation then does not take Tab, arrows or Enter away from the view.
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_IME_SETCONTEXT:
      // The application draws the composing text itself.
      return DefWindowProcW(window_, message, wparam, lparam & ~ISC_SHOWUICOMPOSITIONWINDOW);
    case WM_IME_STARTCOMPOSITION:
      // The windows are placed as composition starts and after each update, so they follow a
      // rectangle that moved.
      placeImeWindows();
      return 0;
    case WM_IME_COMPOSITION:
      imeComposition(lparam);
      placeImeWindows();
      return 0;
    case WM_IME_ENDCOMPOSITION:
      // An empty composition tells the application that composing ended.
      delegate_->composition({}, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace jw::engine::win32

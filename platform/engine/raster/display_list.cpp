/*
 * Records Canvas calls as bytes and plays them back. A list is four magic bytes and a
 * little-endian u32 version, then one command after another, each an Op byte followed by its
 * operands as written by Writer. decode walks the bytes with a bounds-checked Reader and calls a
 * target once per command. fromBytes runs it with Validator to accept or refuse foreign bytes
 * before copying them, and replay runs it with Replayer, which draws on a Canvas and skips shapes
 * the clip rules out. DisplayList counts open saves, so restore never records a restore without a
 * save.
 */
#include "platform/engine/raster/display_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace jw::raster {
namespace {

// The magic and the version together make the 8-byte header, and a list holding only the header is
// empty.
constexpr std::uint8_t kMagic[4] = {'J', 'W', 'D', 'L'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8;

// Each value is the command's byte in the stream, so reordering the enumerators changes what
// stored lists mean. Byte 0 is no command, and decode reports it as unknown.
enum class Op : std::uint8_t {
  save = 1,
  saveLayer,
  saveLayerBounds,
  restore,
  translate,
  scale,
  clipRect,
  clipRoundedRect,
  fillRect,
  strokeRect,
  fillRoundedRect,
  strokeRoundedRect,
  fillCircle,
  strokeCircle,
  fillPath,
  strokePath,
  shadow,
  paragraph,
  image,
};

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  Writer& op(Op o) { return u8(static_cast<std::uint8_t>(o)); }
  Writer& u8(std::uint8_t v) {
    out_.push_back(v);
    return *this;
  }
  // Writes the value one byte at a time, low byte first, whatever the host byte order.
  Writer& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return *this;
  }
  Writer& u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return *this;
  }
  // Stores the float's bits unchanged, non-finite values included. Reader::f32 refuses those, so
  // decoding stops at a command that holds one.
  Writer& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
  Writer& point(Point p) { return f32(p.x).f32(p.y); }
  Writer& rect(const Rect& r) { return f32(r.left).f32(r.top).f32(r.right).f32(r.bottom); }
  Writer& roundedRect(const RoundedRect& r) {
    return rect(r.rect)
        .f32(r.radii.topLeft)
        .f32(r.radii.topRight)
        .f32(r.radii.bottomRight)
        .f32(r.radii.bottomLeft);
  }
  Writer& color(Color c) { return u32(c.argb); }
  // Writes the verb count, the point count, one byte per verb, then eight bytes per point, the
  // order Reader::path expects.
  Writer& path(const Path& p) {
    u32(static_cast<std::uint32_t>(p.verbs().size()));
    u32(static_cast<std::uint32_t>(p.points().size()));
    for (PathVerb v : p.verbs()) {
      u8(static_cast<std::uint8_t>(v));
    }
    for (Point pt : p.points()) {
      point(pt);
    }
    return *this;
  }

 private:
  // Appends to the list's buffer; each Writer lives for a single command.
  std::vector<std::uint8_t>& out_;
};

// Bounded reads: once a read runs past the end or meets a bad value, every later read yields
// zero and ok() stays false.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == bytes_.size(); }
  void fail() { ok_ = false; }

  // take moves past the bytes before they are read, so the value sits just behind pos_.
  std::uint8_t u8() {
    if (!take(1)) {
      return 0;
    }
    return bytes_[pos_ - 1];
  }
  std::uint32_t u32() {
    if (!take(4)) {
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      v |= std::uint32_t{bytes_[pos_ - 4 + i]} << (8 * i);
    }
    return v;
  }
  // Reads the low word first, matching Writer::u64.
  std::uint64_t u64() {
    const std::uint64_t low = u32();
    const std::uint64_t high = u32();
    return low | (high << 32);
  }
  // A non-finite value fails the reader, so no NaN or infinity reaches a target.
  float f32() {
    const float v = std::bit_cast<float>(u32());
    if (!std::isfinite(v)) {
      fail();
      return 0;
    }
    return v;
  }
  // Reading each coordinate into a local first keeps the reads in stream order.
  Point point() {
    const float x = f32();
    return {x, f32()};
  }
  Rect rect() {
    const float l = f32();
    const float t = f32();
    const float r = f32();
    return {l, t, r, f32()};
  }
  RoundedRect roundedRect() {
    const Rect r = rect();
    const float tl = f32();
    const float tr = f32();
    const float br = f32();
    return {r, {tl, tr, br, f32()}};
  }
  Color color() { return {u32()}; }
  // Accepts bytes 0 through last; any higher byte fails and yields the zero enumerator.
  template <class Enum>
  Enum enumerator(Enum last) {
    const std::uint8_t v = u8();
    if (v > static_cast<std::uint8_t>(last)) {
      fail();
      return Enum{};
    }
    return static_cast<Enum>(v);
  }
  // Fills out from the stream, reusing the caller's vectors from one command to the next.
  void path(Path& out, std::vector<PathVerb>& verbs, std::vector<Point>& points) {
    const std::uint32_t verbCount = u32();
    const std::uint32_t pointCount = u32();
    // Checked against what is left before anything is allocated.
    const std::size_t left = bytes_.size() - pos_;
    // Each verb takes one byte and each point eight, so counts larger than what is left fail
    // before resize can allocate. With 10 bytes left and 2 verbs, at most 1 point passes. Testing
    // verbCount first keeps left - verbCount from wrapping.
    if (!ok_ || verbCount > left || pointCount > (left - verbCount) / 8) {
      fail();
      return;
    }
    verbs.resize(verbCount);
    for (PathVerb& v : verbs) {
      v = enumerator(PathVerb::close);
    }
    points.resize(pointCount);
    for (Point& p : points) {
      p = point();
    }
    // Path::fromParts decides whether the verbs and points form a path, and a refusal fails the
    // reader.
    if (ok_ && !Path::fromParts(verbs, points, out)) {
      fail();
    }
  }

 private:
  // pos_ never exceeds the size, so the subtraction cannot wrap. A failed take leaves pos_ where
  // it was and fails every later read.
  bool take(std::size_t n) {
    if (!ok_ || bytes_.size() - pos_ < n) {
      ok_ = false;
      return false;
    }
    pos_ += n;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Calls `target` once per command, in order. With a Canvas-like target the list is drawn;
// decoding stops at the first malformed command. Gives what is wrong, or nothing when all is well.
template <class Target>
std::string decode(std::span<const std::uint8_t> bytes, Target& target) {
  // Input shorter than the header, or without the magic, is refused before anything is read.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    return "not a display list";
  }
  // The reader starts after the magic, so its first read is the version.
  Reader in(bytes.subspan(4));
  if (in.u32() != kVersion) {
    return "an unknown version";
  }
  Path path;
  std::vector<PathVerb> verbs;
  std::vector<Point> points;
  // Whether each open save is a layer.
  std::vector<bool> open;
  // The number of true entries in open, kept so the layer limit can be checked without scanning.
  int layers = 0;
  while (in.ok() && !in.atEnd()) {
    // The loop condition guarantees a byte remains here; any value outside Op falls to default.
    const auto op = static_cast<Op>(in.u8());
    switch (op) {
      case Op::save:
      case Op::saveLayer:
      case Op::saveLayerBounds: {
        // The depth limits are checked before the operands are read. The save is counted even if
        // its operands then fail, which ends the loop anyway.
        if (open.size() == static_cast<std::size_t>(DisplayList::kMaxSaveDepth)) {
          return "saves nested deeper than " + std::to_string(DisplayList::kMaxSaveDepth);
        }
        // Both layer commands count against the layer limit as well as the save limit.
        const bool layer = op != Op::save;
        if (layer && layers == DisplayList::kMaxLayerDepth) {
          return "layers nested deeper than " + std::to_string(DisplayList::kMaxLayerDepth);
        }
        open.push_back(layer);
        layers += layer ? 1 : 0;
        if (op == Op::save) {
          target.save();
        } else if (op == Op::saveLayer) {
          // Here and in every case below, all operands are read first and the target is called
          // only when every read succeeded, so the target never sees a half-read command.
          const float opacity = in.f32();
          if (in.ok()) {
            target.saveLayer(opacity);
          }
        } else {
          const Rect bounds = in.rect();
          const float opacity = in.f32();
          if (in.ok()) {
            target.saveLayer(bounds, opacity);
          }
        }
        break;
      }
      case Op::restore:
        // A list recorded through DisplayList cannot contain an unmatched restore, because
        // DisplayList::restore writes nothing then; foreign bytes can.
        if (open.empty()) {
          return "a restore without a save";
        }
        // Closing a layer also lowers the layer count.
        layers -= open.back() ? 1 : 0;
        open.pop_back();
        target.restore();
        break;
      case Op::translate: {
        const Point d = in.point();
        if (in.ok()) {
          target.translate(d.x, d.y);
        }
        break;
      }
      case Op::scale: {
        const Point s = in.point();
        if (in.ok()) {
          target.scale(s.x, s.y);
        }
        break;
      }
      case Op::clipRect: {
        const Rect r = in.rect();
        if (in.ok()) {
          target.clipRect(r);
        }
        break;
      }
      case Op::clipRoundedRect: {
        const RoundedRect r = in.roundedRect();
        if (in.ok()) {
          target.clipRoundedRect(r);
        }
        break;
      }
      case Op::fillRect: {
        const Rect r = in.rect();
        const Color c = in.color();
        if (in.ok()) {
          target.fillRect(r, c);
        }
        break;
      }
      case Op::strokeRect: {
        const Rect r = in.rect();
        const float width = in.f32();
        const Color c = in.color();
        if (in.ok()) {
          target.strokeRect(r, width, c);
        }
        break;
      }
      case Op::fillRoundedRect: {
        const RoundedRect r = in.roundedRect();
        const Color c = in.color();
        if (in.ok()) {
          target.fillRoundedRect(r, c);
        }
        break;
      }
      case Op::strokeRoundedRect: {
        const RoundedRect r = in.roundedRect();
        const float width = in.f32();
        const Color c = in.color();
        if (in.ok()) {
          target.strokeRoundedRect(r, width, c);
        }
        break;
      }
      case Op::fillCircle: {
        const Point centre = in.point();
        const float radius = in.f32();
        const Color c = in.color();
        if (in.ok()) {
          target.fillCircle(centre, radius, c);
        }
        break;
      }
      case Op::strokeCircle: {
        const Point centre = in.point();
        const float radius = in.f32();
        const float width = in.f32();
        const Color c = in.color();
        if (in.ok()) {
          target.strokeCircle(centre, radius, width, c);
        }
        break;
      }
      case Op::fillPath: {
        // evenOdd is the highest byte accepted for the rule.
        const FillRule rule = in.enumerator(FillRule::evenOdd);
        const Color c = in.color();
        // path and its vectors carry over from earlier commands, and a successful read overwrites
        // them.
        in.path(path, verbs, points);
        if (in.ok()) {
          target.fillPath(path, c, rule);
        }
        break;
      }
      case Op::strokePath: {
        // The fields are read in the order Writer wrote them: width, cap, join, miter limit.
        StrokeStyle style;
        style.width = in.f32();
        style.cap = in.enumerator(StrokeCap::square);
        style.join = in.enumerator(StrokeJoin::bevel);
        style.miterLimit = in.f32();
        const Color c = in.color();
        in.path(path, verbs, points);
        if (in.ok()) {
          target.strokePath(path, style, c);
        }
        break;
      }
      case Op::shadow: {
        const RoundedRect shape = in.roundedRect();
        const Color c = in.color();
        const float sigma = in.f32();
        const Point offset = in.point();
        if (in.ok()) {
          target.drawShadow(shape, c, sigma, offset);
        }
        break;
      }
      case Op::paragraph: {
        // Handles pass through unchanged; the target resolves them.
        const std::uint64_t handle = in.u64();
        const Point origin = in.point();
        if (in.ok()) {
          target.drawParagraph(handle, origin);
        }
        break;
      }
      case Op::image: {
        const std::uint64_t handle = in.u64();
        const Rect destination = in.rect();
        if (in.ok()) {
          target.drawImage(handle, destination);
        }
        break;
      }
      // An unknown op byte stops decoding at once.
      default:
        return "an unknown command";
    }
  }
  // An empty string means every command decoded. Otherwise a read ran out or met a bad value, and
  // the commands before it have already reached the target.
  return in.ok() ? "" : "a command cut short or with a bad value";
}

// Accepts every well-formed command and draws nothing; counts the saves left open.
struct Validator {
  // Saves minus restores; decode refuses a restore with nothing open, so this count never goes
  // below 0.
  int openSaves = 0;

  void save() { ++openSaves; }
  void saveLayer(float) { ++openSaves; }
  void saveLayer(const Rect&, float) { ++openSaves; }
  void restore() { --openSaves; }
  void translate(float, float) {}
  void scale(float, float) {}
  void clipRect(const Rect&) {}
  void clipRoundedRect(const RoundedRect&) {}
  void fillRect(const Rect&, Color) {}
  void strokeRect(const Rect&, float, Color) {}
  void fillRoundedRect(const RoundedRect&, Color) {}
  void strokeRoundedRect(const RoundedRect&, float, Color) {}
  void fillCircle(Point, float, Color) {}
  void strokeCircle(Point, float, float, Color) {}
  void fillPath(const Path&, Color, FillRule) {}
  void strokePath(const Path&, const StrokeStyle&, Color) {}
  void drawShadow(const RoundedRect&, Color, float, Point) {}
  void drawParagraph(std::uint64_t, Point) {}
  void drawImage(std::uint64_t, const Rect&) {}
};

// Draws onto a canvas, skipping what the clip cannot show.
class Replayer {
 public:
  // Holds references, so canvas and context must outlive the replayer, which lives for one replay.
  Replayer(Canvas& canvas, const ReplayContext& context) : canvas_(canvas), context_(context) {}

  void save() { canvas_.save(); }
  void saveLayer(float opacity) { canvas_.saveLayer(opacity); }
  void saveLayer(const Rect& bounds, float opacity) { canvas_.saveLayer(bounds, opacity); }
  void restore() { canvas_.restore(); }
  void translate(float dx, float dy) { canvas_.translate(dx, dy); }
  void scale(float sx, float sy) { canvas_.scale(sx, sy); }
  void clipRect(const Rect& r) { canvas_.clipRect(r); }
  void clipRoundedRect(const RoundedRect& r) { canvas_.clipRoundedRect(r); }
  void fillRect(const Rect& r, Color c) { canvas_.fillRect(r, c); }
  void strokeRect(const Rect& r, float width, Color c) {
    // Inflating by the full width, twice the stroke's reach past the rectangle, keeps the test on
    // the side of drawing.
    if (!canvas_.quickReject(r.inflated(width))) {
      canvas_.strokeRect(r, width, c);
    }
  }
  void fillRoundedRect(const RoundedRect& r, Color c) {
    if (!canvas_.quickReject(r.rect)) {
      canvas_.fillRoundedRect(r, c);
    }
  }
  void strokeRoundedRect(const RoundedRect& r, float width, Color c) {
    if (!canvas_.quickReject(r.rect.inflated(width))) {
      canvas_.strokeRoundedRect(r, width, c);
    }
  }
  void fillCircle(Point centre, float radius, Color c) {
    if (!canvas_.quickReject(circleBounds(centre, radius))) {
      canvas_.fillCircle(centre, radius, c);
    }
  }
  void strokeCircle(Point centre, float radius, float width, Color c) {
    // The radius plus the whole width covers the outer edge at radius + width / 2.
    if (!canvas_.quickReject(circleBounds(centre, radius + width))) {
      canvas_.strokeCircle(centre, radius, width, c);
    }
  }
  void fillPath(const Path& p, Color c, FillRule rule) {
    if (!canvas_.quickReject(p.bounds())) {
      canvas_.fillPath(p, c, rule);
    }
  }
  void strokePath(const Path& p, const StrokeStyle& style, Color c) {
    // Miters reach at most miterLimit half-widths out, square caps sqrt(2).
    const float reach = style.width / 2 * std::max(style.miterLimit, 1.5f);
    // Width 4 with miter limit 4 reaches 8 beyond the path bounds, and limits below 1.5 still
    // reach 3.
    if (!canvas_.quickReject(p.bounds().inflated(reach))) {
      canvas_.strokePath(p, style, c);
    }
  }
  void drawShadow(const RoundedRect& shape, Color c, float sigma, Point offset) {
    // Not tested here, because the blur and the offset move the shadow beyond the shape;
    // Canvas::drawShadow cuts to the clip with its own spread.
    canvas_.drawShadow(shape, c, sigma, offset);
  }
  void drawParagraph(std::uint64_t handle, Point origin) {
    // Without a paragraph source, paragraph commands draw nothing.
    if (context_.paragraphs == nullptr) {
      return;
    }
    // A paragraph whose bounds are unknown is painted without the quick test.
    if (const auto bounds = context_.paragraphs->paragraphBounds(handle);
        bounds && canvas_.quickReject(bounds->translated(origin.x, origin.y))) {
      return;
    }
    context_.paragraphs->paintParagraph(canvas_, handle, origin);
  }
  void drawImage(std::uint64_t handle, const Rect& destination) {
    // A handle the image source does not resolve draws nothing.
    if (context_.images == nullptr || canvas_.quickReject(destination)) {
      return;
    }
    if (const Bitmap* image = context_.images->image(handle)) {
      canvas_.drawImage(*image, destination);
    }
  }

 private:
  static Rect circleBounds(Point c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }

  Canvas& canvas_;
  const ReplayContext& context_;
};

}  // namespace

DisplayList::DisplayList() {
  // Room for a few operations, so that a small list (a layer's) does not grow a byte at a time.
  bytes_.reserve(128);
  // clear writes the header, so a new list is already valid and empty.
  clear();
}

// Drops every command but keeps the buffer's capacity, and forgets open saves.
void DisplayList::clear() {
  bytes_.assign(std::begin(kMagic), std::end(kMagic));
  Writer(bytes_).u32(kVersion);
  openSaves_ = 0;
}

void DisplayList::save() {
  Writer(bytes_).op(Op::save);
  // openSaves_ lets restore ignore unmatched calls, so every recorded restore has a save before
  // it.
  ++openSaves_;
}

void DisplayList::saveLayer(float opacity) {
  Writer(bytes_).op(Op::saveLayer).f32(opacity);
  ++openSaves_;
}

void DisplayList::saveLayer(const Rect& bounds, float opacity) {
  Writer(bytes_).op(Op::saveLayerBounds).rect(bounds).f32(opacity);
  ++openSaves_;
}

void DisplayList::restore() {
  // An unmatched restore records nothing, since decode would refuse it.
  if (openSaves_ == 0) {
    return;
  }
  Writer(bytes_).op(Op::restore);
  --openSaves_;
}

void DisplayList::translate(float dx, float dy) {
  Writer(bytes_).op(Op::translate).f32(dx).f32(dy);
}

void DisplayList::scale(float sx, float sy) {
  Writer(bytes_).op(Op::scale).f32(sx).f32(sy);
}

void DisplayList::clipRect(const Rect& rect) {
  Writer(bytes_).op(Op::clipRect).rect(rect);
}

void DisplayList::clipRoundedRect(const RoundedRect& shape) {
  Writer(bytes_).op(Op::clipRoundedRect).roundedRect(shape);
}

void DisplayList::fillRect(const Rect& rect, Color color) {
  Writer(bytes_).op(Op::fillRect).rect(rect).color(color);
}

void DisplayList::strokeRect(const Rect& rect, float width, Color color) {
  Writer(bytes_).op(Op::strokeRect).rect(rect).f32(width).color(color);
}

void DisplayList::fillRoundedRect(const RoundedRect& shape, Color color) {
  Writer(bytes_).op(Op::fillRoundedRect).roundedRect(shape).color(color);
}

void DisplayList::strokeRoundedRect(const RoundedRect& shape, float width, Color color) {
  Writer(bytes_).op(Op::strokeRoundedRect).roundedRect(shape).f32(width).color(color);
}

void DisplayList::fillCircle(Point centre, float radius, Color color) {
  Writer(bytes_).op(Op::fillCircle).point(centre).f32(radius).color(color);
}

void DisplayList::strokeCircle(Point centre, float radius, float width, Color color) {
  Writer(bytes_).op(Op::strokeCircle).point(centre).f32(radius).f32(width).color(color);
}

void DisplayList::fillPath(const Path& path, Color color, FillRule rule) {
  // The fill rule is one byte before the colour, read back with enumerator.
  Writer(bytes_).op(Op::fillPath).u8(static_cast<std::uint8_t>(rule)).color(color).path(path);
}

void DisplayList::strokePath(const Path& path, const StrokeStyle& style, Color color) {
  Writer(bytes_)
      .op(Op::strokePath)
      .f32(style.width)
      .u8(static_cast<std::uint8_t>(style.cap))
      .u8(static_cast<std::uint8_t>(style.join))
      .f32(style.miterLimit)
      .color(color)
      .path(path);
}

void DisplayList::drawShadow(const RoundedRect& shape, Color color, float blurSigma, Point offset) {
  // Writes shape, colour, sigma and offset in the order decode's shadow case reads them.
  Writer(bytes_).op(Op::shadow).roundedRect(shape).color(color).f32(blurSigma).point(offset);
}

void DisplayList::drawParagraph(std::uint64_t paragraph, Point origin) {
  Writer(bytes_).op(Op::paragraph).u64(paragraph).point(origin);
}

void DisplayList::drawImage(std::uint64_t image, const Rect& destination) {
  Writer(bytes_).op(Op::image).u64(image).rect(destination);
}

bool DisplayList::isEmpty() const {
  // True when only the header is present.
  return bytes_.size() == kHeaderSize;
}

std::optional<DisplayList> DisplayList::fromBytes(std::span<const std::uint8_t> bytes) {
  // The error text is discarded.
  std::string error;
  return fromBytes(bytes, error);
}

std::optional<DisplayList> DisplayList::fromBytes(std::span<const std::uint8_t> bytes,
                                                  std::string& error) {
  // Decodes once with Validator, so an accepted list has only well-formed commands, no unmatched
  // restore and no nesting past the limits. Only then are the bytes copied.
  Validator validator;
  if (std::string wrong = decode(bytes, validator); !wrong.empty()) {
    error = std::move(wrong);
    return std::nullopt;
  }
  DisplayList list;
  list.bytes_.assign(bytes.begin(), bytes.end());
  // Carries the open saves over, so restore calls recorded after this can close them.
  list.openSaves_ = validator.openSaves;
  return list;
}

void DisplayList::replay(Canvas& canvas, const ReplayContext& context) const {
  // Saves the list leaves open, including any left by a command cut short, are closed afterwards.
  // The canvas goes back to its depth from before the replay, and decode's error text is ignored.
  const int base = canvas.saveCount();
  Replayer replayer(canvas, context);
  decode(bytes_, replayer);
  while (canvas.saveCount() > base) {
    canvas.restore();
  }
}

void DisplayList::paint(Bitmap& frame, const ReplayContext& context) const {
  repaint(frame, frame.bounds(), context);
}

// Clears the damaged pixels to transparent zero, then replays the whole list through a canvas
// clipped to them. Pixels outside the damage keep their contents.
void DisplayList::repaint(Bitmap& frame, const IRect& damage, const ReplayContext& context) const {
  const IRect area = damage.intersected(frame.bounds());
  if (area.isEmpty()) {
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill(frame.row(y) + area.left, frame.row(y) + area.right, 0u);
  }
  // Shares context.shadows across frames when one is given. The canvas destructor closes any
  // layers still open.
  Canvas canvas(frame, context.shadows);
  canvas.clipRect({static_cast<float>(area.left), static_cast<float>(area.top),
                   static_cast<float>(area.right), static_cast<float>(area.bottom)});
  replay(canvas, context);
}

}  // namespace jw::raster

/*
 * Tests DisplayList, which records the same drawing calls Canvas offers as a stream of bytes,
 * replays them onto a Canvas, and decodes bytes back with fromBytes. drawScene is a template, so
 * one scene can be recorded into a list or drawn onto a canvas, and the two results are compared
 * pixel for pixel after a round trip through the bytes. The decoding tests cut recorded streams at
 * every length and build malformed streams by hand. A hand-built stream has a header, then one
 * command byte per command followed by its little-endian fields. They check that bad input and
 * over-deep nesting are refused. Other tests cover paragraph and image providers, how unmatched
 * restores are handled, clear, and repaint limited to a damage rect.
 */
#include "platform/engine/raster/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "tests/platform/engine/raster/pixels.h"

namespace jw::raster {
namespace {

constexpr Color kRed{0xFFFF0000};
constexpr Color kBlue{0xFF0000FF};
constexpr Color kWhite{0xFFFFFFFF};

// A closed path with both a quadratic and a cubic segment, so the recorded paths include both
// curve kinds.
Path triangle() {
  Path p;
  p.moveTo({4, 4}).quadTo({20, 0}, {28, 20}).cubicTo({20, 28}, {10, 28}, {4, 20}).close();
  return p;
}

// Records every kind of command into `list`, or draws the same onto `canvas`.
template <class Target>
void drawScene(Target& t) {
  t.fillRect({0, 0, 64, 64}, Color{0xFFF0F0F0});
  t.save();
  t.translate(2, 3);
  t.scale(1.5f, 1.5f);
  // The clip is given after translate and scale, so it applies in the transformed space.
  t.clipRoundedRect(RoundedRect::uniform({0, 0, 36, 36}, 6));
  t.drawShadow(RoundedRect::uniform({4, 4, 30, 20}, 4), Color{0x60000000}, 2, {0, 2});
  t.fillRoundedRect({{4, 4, 30, 20}, {4, 4, 0, 8}}, kWhite);
  t.strokeRoundedRect(RoundedRect::uniform({4, 24, 30, 34}, 3), 1, kBlue);
  // This restore drops the transform and the rounded clip, so the next block draws in
  // untransformed coordinates.
  t.restore();
  t.save();
  t.clipRect({30, 0, 64, 64});
  t.fillCircle({40, 40}, 10, kRed);
  t.strokeCircle({40, 40}, 14, 2, kBlue);
  t.strokeRect({34, 4, 60, 20}, 3, Color{0xFF00AA00});
  t.restore();
  t.saveLayer(0.5f);
  t.fillPath(triangle(), kBlue, FillRule::evenOdd);
  t.strokePath(triangle(), {2, StrokeCap::round, StrokeJoin::bevel, 4}, kRed);
  t.restore();
  // The rect below starts at y 30, above the layer's bounds at y 40, so the bounds cut it off.
  t.saveLayer({0, 40, 30, 64}, 0.75f);
  t.fillRect({0, 30, 64, 64}, Color{0x8000AAFF});
  t.restore();
}

TEST(DisplayList, ReplayDrawsWhatTheCanvasDrawsAndSurvivesTheBytes) {
  DisplayList list;
  drawScene(list);
  // The bytes must decode, and the decoded list must return exactly the same bytes.
  const auto decoded = DisplayList::fromBytes(list.bytes());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(std::equal(decoded->bytes().begin(), decoded->bytes().end(), list.bytes().begin(),
                         list.bytes().end()));

  Bitmap direct(64, 64);
  {
    Canvas canvas(direct);
    drawScene(canvas);
  }
  Bitmap replayed(64, 64);
  decoded->paint(replayed);
  // Exact equality, not a tolerance: replay must give the same pixels as direct drawing.
  EXPECT_EQ(replayed, direct);
}

TEST(DisplayList, OpenSavesAreClosedAtTheEndOfReplay) {
  DisplayList list;
  list.saveLayer(0.5f);
  list.fillRect({0, 0, 1, 1}, kRed);
  list.save();
  list.scale(4, 4);
  Bitmap frame(1, 1);
  Canvas canvas(frame);
  // The list ends with an open layer and an open save under a scale. Replay must close both,
  // leaving no saves, the identity transform, and the layer's red composited at half opacity.
  list.replay(canvas);
  EXPECT_EQ(canvas.saveCount(), 0);
  EXPECT_EQ(canvas.transform(), Transform{});
  EXPECT_LE(testing::channelDistance(frame.pixel(0, 0), 0x80800000), 1);
}

// Positions in `list` where one command ends and the next begins.
struct Recorded {
  DisplayList list;
  // Holds 0 and the byte length after each command, so every valid cut point is listed.
  std::vector<std::size_t> boundaries;
};

Recorded recordEveryCommand() {
  Recorded r;
  // Records the current byte length. It is called once before any command and once after each one.
  auto mark = [&] { r.boundaries.push_back(r.list.bytes().size()); };
  mark();
  // The comma operator keeps each command and its mark on one line.
  r.list.save(), mark();
  r.list.saveLayer(0.5f), mark();
  r.list.saveLayer({0, 0, 4, 4}, 1), mark();
  r.list.translate(1, 2), mark();
  r.list.scale(2, 2), mark();
  r.list.clipRect({0, 0, 8, 8}), mark();
  r.list.clipRoundedRect(RoundedRect::uniform({0, 0, 8, 8}, 2)), mark();
  r.list.fillRect({0, 0, 1, 1}, kRed), mark();
  r.list.strokeRect({0, 0, 1, 1}, 1, kRed), mark();
  r.list.fillRoundedRect(RoundedRect::uniform({0, 0, 4, 4}, 1), kRed), mark();
  r.list.strokeRoundedRect(RoundedRect::uniform({0, 0, 4, 4}, 1), 1, kRed), mark();
  r.list.fillCircle({2, 2}, 1, kRed), mark();
  r.list.strokeCircle({2, 2}, 1, 1, kRed), mark();
  r.list.fillPath(triangle(), kRed), mark();
  r.list.strokePath(triangle(), {}, kRed), mark();
  r.list.drawShadow(RoundedRect::uniform({0, 0, 4, 4}, 1), kRed, 2, {0, 1}), mark();
  r.list.drawParagraph(7, {1, 1}), mark();
  r.list.drawImage(9, {0, 0, 2, 2}), mark();
  // The three restores close the save and the two saveLayers above, so the list ends balanced.
  r.list.restore(), mark();
  r.list.restore(), mark();
  r.list.restore(), mark();
  return r;
}

TEST(DisplayListDecoding, EveryCutIsRejectedExceptBetweenCommands) {
  const Recorded r = recordEveryCommand();
  const auto bytes = r.list.bytes();
  // Every prefix length from 0 to the full size is tried. Only lengths that end exactly after a
  // command may decode.
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past the end is a sanitizer error.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    const bool boundary =
        std::find(r.boundaries.begin(), r.boundaries.end(), n) != r.boundaries.end();
    EXPECT_EQ(DisplayList::fromBytes(cut).has_value(), boundary) << "cut at " << n;
  }
}

// Four magic bytes followed by a version field whose first byte is 1. The "bad magic" and "unknown
// version" cases change one byte of this.
std::vector<std::uint8_t> header() {
  return {'J', 'W', 'D', 'L', 1, 0, 0, 0};
}

// Writes v low byte first, so 0x01020304 becomes 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
}

// memcpy copies the float's bit pattern into an integer without breaking aliasing rules. The bits
// are then written like any 32-bit field.
void putFloat(std::vector<std::uint8_t>& out, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(out, bits);
}

TEST(DisplayListDecoding, MalformedListsAreRejected) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // Command bytes as the decoder numbers them. They must match the encoder, or the cases below
  // would test the wrong commands.
  constexpr std::uint8_t fillRect = 9;
  constexpr std::uint8_t fillPath = 15;
  constexpr std::uint8_t strokePath = 16;
  constexpr std::uint8_t restore = 4;
  constexpr std::uint8_t save = 1;
  std::map<std::string, std::vector<std::uint8_t>> cases;
  cases["empty"] = {};
  cases["bad magic"] = {'J', 'W', 'D', 'X', 1, 0, 0, 0};
  cases["unknown version"] = {'J', 'W', 'D', 'L', 2, 0, 0, 0};
  cases["unknown command"] = header();
  cases["unknown command"].push_back(200);
  cases["command zero"] = header();
  cases["command zero"].push_back(0);
  // Decoding refuses a restore at depth zero, although recording silently drops one (see
  // RecordingIgnoresUnmatchedRestores).
  cases["restore without save"] = header();
  cases["restore without save"].push_back(restore);
  {
    auto& b = cases["not a number"] = header();
    // A fillRect payload is four floats and a 32-bit color. Here the second float is NaN.
    b.push_back(fillRect);
    for (float v : {0.f, nan, 4.f, 4.f}) {
      putFloat(b, v);
    }
    put32(b, 0xFFFFFFFF);
  }
  {
    auto& b = cases["infinite"] = header();
    b.push_back(fillRect);
    for (float v : {0.f, 0.f, std::numeric_limits<float>::infinity(), 4.f}) {
      putFloat(b, v);
    }
    put32(b, 0xFFFFFFFF);
  }
  {
    auto& b = cases["bad fill rule"] = header();
    // A fillPath payload is a rule byte, a color, a verb count, a point count, then the verb bytes
    // and the point floats. A rule byte of 2 must be refused.
    b.push_back(fillPath);
    b.push_back(2);
    put32(b, 0xFFFFFFFF);
    put32(b, 0);
    put32(b, 0);
  }
  {
    auto& b = cases["huge path counts"] = header();
    b.push_back(fillPath);
    b.push_back(0);
    // The counts are far larger than the bytes that follow, so decoding must fail and not read
    // past the end.
    put32(b, 0xFFFFFFFF);
    put32(b, 0xFFFFFFFF);
    put32(b, 0x7FFFFFFF);
  }
  {
    auto& b = cases["points do not match verbs"] = header();
    b.push_back(fillPath);
    b.push_back(0);
    put32(b, 0xFFFFFFFF);
    // The verbs move and line need two points, but only one pair of floats follows.
    put32(b, 2);  // move, line: two points needed
    put32(b, 1);
    b.push_back(0);
    b.push_back(1);
    putFloat(b, 1);
    putFloat(b, 1);
  }
  {
    auto& b = cases["bad verb"] = header();
    b.push_back(fillPath);
    b.push_back(0);
    put32(b, 0xFFFFFFFF);
    put32(b, 1);
    put32(b, 0);
    b.push_back(9);
  }
  {
    auto& b = cases["bad cap"] = header();
    // A strokePath payload is a width, a cap byte, a join byte, a float, a color and two empty
    // path counts. A cap byte of 3 must be refused.
    b.push_back(strokePath);
    putFloat(b, 1);
    b.push_back(3);
    b.push_back(0);
    putFloat(b, 4);
    put32(b, 0xFFFFFFFF);
    put32(b, 0);
    put32(b, 0);
  }
  {
    auto& b = cases["nested too deep"] = header();
    b.insert(b.end(), DisplayList::kMaxSaveDepth + 1, save);
  }
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(DisplayList::fromBytes(bytes).has_value()) << name;
  }
  auto deepest = header();
  // Exactly kMaxSaveDepth saves decode, so the limit includes its own value.
  deepest.insert(deepest.end(), DisplayList::kMaxSaveDepth, save);
  EXPECT_TRUE(DisplayList::fromBytes(deepest).has_value());
}

// Each open layer may hold pixels of its own, so their nesting is limited well below that of
// saves.
TEST(DisplayListDecoding, NestingIsLimitedWithAClearError) {
  // Opens `layers` layers first, then plain saves until the total depth reaches `saves`, so layers
  // count toward the save depth too.
  auto nested = [](int saves, int layers) {
    DisplayList list;
    for (int i = 0; i < layers; ++i) {
      list.saveLayer(0.5f);
    }
    for (int i = layers; i < saves; ++i) {
      list.save();
    }
    list.fillRect({0, 0, 1, 1}, kRed);
    return list;
  };
  struct Case {
    const char* name;
    DisplayList list;
    std::string error;
  };
  // Opens the deepest allowed layers, closes them all, then opens as many bounded ones. The depth
  // never exceeds the limit, so closed layers must not count toward it.
  DisplayList again = nested(DisplayList::kMaxLayerDepth, DisplayList::kMaxLayerDepth);
  for (int i = 0; i < DisplayList::kMaxLayerDepth; ++i) {
    again.restore();
  }
  for (int i = 0; i < DisplayList::kMaxLayerDepth; ++i) {
    again.saveLayer({0, 0, 1, 1}, 0.5f);
  }
  const Case cases[] = {
      {"deepest layers", nested(DisplayList::kMaxLayerDepth, DisplayList::kMaxLayerDepth), ""},
      {"deepest layers under the deepest saves",
       nested(DisplayList::kMaxSaveDepth, DisplayList::kMaxLayerDepth), ""},
      {"closed layers count no more", again, ""},
      {"one layer too many", nested(100, DisplayList::kMaxLayerDepth + 1),
       "layers nested deeper than 64"},
      {"one save too many", nested(DisplayList::kMaxSaveDepth + 1, 1),
       "saves nested deeper than 256"},
  };
  for (const Case& c : cases) {
    std::string error;
    // This overload fills `error`. The cases expect it to stay empty when decoding succeeds.
    const auto decoded = DisplayList::fromBytes(c.list.bytes(), error);
    EXPECT_EQ(decoded.has_value(), c.error.empty()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// A layer's pixels are reused by later layers of other sizes: nothing drawn into one may show
// through another.
TEST(DisplayList, LayersOneAfterAnotherKeepTheirOwnPixels) {
  DisplayList list;
  list.saveLayer(0.5f);
  list.fillRect({0, 0, 8, 8}, kRed);
  list.restore();
  list.saveLayer({2, 2, 5, 6}, 1);
  // This inner layer draws nothing. It must composite as transparent and not show the red left by
  // the first layer, whose pixels may be reused.
  list.saveLayer({3, 3, 4, 5}, 1);
  list.restore();
  list.fillRect({2, 2, 5, 6}, Color{0x800000FF});
  list.restore();
  Bitmap frame(8, 8);
  list.paint(frame);
  Bitmap expected(8, 8);
  {
    Canvas canvas(expected);
    canvas.fillRect({0, 0, 8, 8}, Color{0x80FF0000});
    canvas.fillRect({2, 2, 5, 6}, Color{0x800000FF});
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_LE(testing::channelDistance(frame.pixel(x, y), expected.pixel(x, y)), 1)
          << x << "," << y;
    }
  }
}

TEST(DisplayList, RecordingIgnoresUnmatchedRestores) {
  DisplayList list;
  // A restore with nothing open is not recorded, so the list stays empty.
  list.restore();
  EXPECT_TRUE(list.isEmpty());
  list.save();
  list.restore();
  // The extra restore is dropped here too, so the bytes stay balanced and decode.
  list.restore();
  EXPECT_TRUE(DisplayList::fromBytes(list.bytes()).has_value());
  // A decoded list knows its open saves.
  DisplayList open;
  open.save();
  auto decoded = DisplayList::fromBytes(open.bytes());
  ASSERT_TRUE(decoded.has_value());
  decoded->restore();
  decoded->restore();
  // After decoding, one save is open. The first restore is recorded as one byte, and the second is
  // dropped.
  EXPECT_EQ(decoded->bytes().size(), open.bytes().size() + 1);
}

TEST(DisplayList, AClearedListIsAsNewAndForgetsItsOpenSaves) {
  DisplayList list;
  list.save();
  list.fillRect(Rect::fromXYWH(0, 0, 4, 4), kRed);
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(std::ranges::equal(list.bytes(), DisplayList().bytes()));
  // clear also resets the open-save count, so this restore is dropped like one on a new list.
  list.restore();
  EXPECT_TRUE(list.isEmpty());
}

// Logs each paragraph with its origin mapped to device space and draws a 2×2 red square there, so
// a test can check both the call and the pixels. It returns bounds only for ids put into `bounds`.
class RecordingPainter : public ParagraphPainter {
 public:
  struct Call {
    std::uint64_t paragraph;
    Point deviceOrigin;
  };
  std::vector<Call> calls;
  std::map<std::uint64_t, Rect> bounds;

  void paintParagraph(Canvas& canvas, std::uint64_t paragraph, Point origin) override {
    calls.push_back({paragraph, canvas.transform().map(origin)});
    canvas.fillRect(Rect::fromXYWH(origin.x, origin.y, 2, 2), kRed);
  }
  std::optional<Rect> paragraphBounds(std::uint64_t paragraph) const override {
    const auto it = bounds.find(paragraph);
    return it == bounds.end() ? std::nullopt : std::optional<Rect>(it->second);
  }
};

// Resolves only handle 5. Any other handle yields nullptr.
class OneImage : public ImageSource {
 public:
  Bitmap bitmap{1, 1};
  const Bitmap* image(std::uint64_t handle) const override {
    return handle == 5 ? &bitmap : nullptr;
  }
};

TEST(DisplayList, TextAndImagesGoThroughTheirProviders) {
  DisplayList list;
  list.translate(10, 0);
  list.drawParagraph(42, {1, 2});
  // Bounds are relative to the paragraph's origin. {0,0,10,10} at (100,100), shifted by the
  // translate of 10, lies outside the 32×32 frame. Paragraph 42 has no bounds and is still
  // painted.
  list.drawParagraph(43, {100, 100});  // its bounds miss the frame: skipped
  list.drawImage(5, {0, 10, 4, 14});
  list.drawImage(6, {0, 20, 4, 24});  // unknown: nothing
  RecordingPainter painter;
  painter.bounds[43] = {0, 0, 10, 10};
  OneImage images;
  // Bitmap pixels are premultiplied, so the color is converted before it is stored.
  images.bitmap.setPixel(0, 0, premultiply(kBlue));
  Bitmap frame(32, 32);
  list.paint(frame, {&painter, &images});
  ASSERT_EQ(painter.calls.size(), 1u);
  EXPECT_EQ(painter.calls[0].paragraph, 42u);
  // The origin (1,2) plus the translate (10,0) gives the device point (11,2).
  EXPECT_EQ(painter.calls[0].deviceOrigin, (Point{11, 2}));
  EXPECT_EQ(frame.pixel(11, 2), 0xFFFF0000u);
  // The destination {0,10,4,14}, shifted to x 10 to 14, contains (12,12), which gets the single
  // blue pixel stretched over it.
  EXPECT_EQ(frame.pixel(12, 12), 0xFF0000FFu);
  EXPECT_EQ(frame.pixel(12, 22), 0u);
  // Without providers, text and images draw nothing.
  Bitmap bare(32, 32);
  list.paint(bare);
  EXPECT_EQ(bare, Bitmap(32, 32));
}

TEST(DisplayListRepaint, RedrawsOnlyTheDamageAndMatchesAFullPaint) {
  DisplayList before;
  before.fillRect({0, 0, 48, 48}, kWhite);
  before.fillCircle({24, 24}, 12, kRed);
  DisplayList after;
  after.fillRect({0, 0, 48, 48}, kWhite);
  after.fillCircle({30, 24}, 12, Color{0x800000FF});
  after.drawParagraph(1, {40, 40});

  Bitmap frame(48, 48);
  before.paint(frame);
  const Bitmap previous = frame;
  // Only pixels inside this rect may change. The loop below expects all others to keep the
  // previous frame's values.
  const IRect damage{8, 8, 36, 30};
  RecordingPainter painter;
  painter.bounds[1] = {0, 0, 4, 4};
  // The paragraph at (40,40) with 4×4 bounds covers 40 to 44, outside the damage, which ends at 36
  // and 30.
  after.repaint(frame, damage, {&painter});
  Bitmap full(48, 48);
  RecordingPainter fullPainter;
  after.paint(full, {&fullPainter});

  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const std::uint32_t expected =
          damage.contains(x, y) ? full.pixel(x, y) : previous.pixel(x, y);
      ASSERT_EQ(frame.pixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(painter.calls.empty());  // the paragraph lies outside the damage
  EXPECT_EQ(fullPainter.calls.size(), 1u);
}

}  // namespace
}  // namespace jw::raster

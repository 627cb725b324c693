/*
 * Sections of raster drawing checks, each a function that draws fixed shapes onto a Canvas and
 * ignores its float argument. They cover fills, paths, strokes, clips, transforms, opacity layers,
 * shadows, images and coverage masks, and many use fractional coordinates so edge coverage shows.
 * shapeSections pairs each function with its caption and the height in pixels its drawing needs.
 * Every function that saves canvas state restores it before returning, so sections do not leak
 * clips or transforms into one another.
 */
#include <cstdint>
#include <vector>

#include "platform/engine/raster/bitmap.h"
#include "tools/gallery/gallery_section.h"

namespace jw::gallery {
namespace {

using raster::Canvas;
using raster::Color;
using raster::CornerRadii;
using raster::Path;
using raster::Point;
using raster::Rect;
using raster::RoundedRect;

constexpr Color kPrimary{0xFF6750A4};
constexpr Color kBlue{0xFF2196F3};
constexpr Color kRed{0xFFF44336};
constexpr Color kGreen{0xFF4CAF50};
constexpr Color kAmber{0xFFFFA000};
constexpr Color kInk{0xFF1D1B20};
constexpr Color kSurface{0xFFFFFFFF};

// A five-pointed star as one self-crossing contour: the fill rule decides its centre.
Path star(Point c, float radius) {
  // Unit-circle points at 72° steps, starting straight up (y grows downward).
  constexpr float kCos[] = {0.f, 0.9511f, 0.5878f, -0.5878f, -0.9511f};
  constexpr float kSin[] = {-1.f, -0.3090f, 0.8090f, 0.8090f, -0.3090f};
  Path p;
  for (int i = 0; i < 5; ++i) {
    // k runs 0, 2, 4, 1, 3, so each edge skips one point and the contour crosses itself, which
    // leaves the centre pentagon with winding number 2.
    const int k = (i * 2) % 5;
    const Point v{c.x + radius * kCos[k], c.y + radius * kSin[k]};
    // The first point starts the contour; the rest extend it.
    i == 0 ? p.moveTo(v) : p.lineTo(v);
  }
  p.close();
  return p;
}

// Fills with edges on whole pixels and, in the second rectangle, on fractions of pixels, so edge
// coverage can be compared.
void fills(Canvas& canvas, float) {
  canvas.fillRect({8, 8, 88, 88}, kBlue);
  canvas.fillRect({104.25f, 8.5f, 183.75f, 87.5f}, kBlue.withAlpha(160));
  canvas.fillRoundedRect(RoundedRect::uniform({200, 8, 300, 88}, 16), kPrimary);
  // Each corner of this rectangle has its own radius, including a zero one.
  canvas.fillRoundedRect({{316, 8, 416, 88}, {0, 24, 8, 40}}, kGreen);
  canvas.fillRoundedRect(RoundedRect::uniform({432, 28, 552, 68}, 20), kAmber);
  canvas.fillCircle({608, 48}, 40, kRed);
  canvas.fillEllipse({664, 18, 784, 78}, kBlue);
  // Circles of radius 2.5, 6 and 12, where curve coverage is hardest to get right.
  canvas.fillCircle({820, 48}, 2.5f, kInk);
  canvas.fillCircle({840, 48}, 6, kInk);
  canvas.fillCircle({868, 48}, 12, kInk);
}

// Curves, fill rules and very thin triangles.
void paths(Canvas& canvas, float) {
  Path curves;
  // The control point lies above the canvas, but the curve peaks at t = 0.5, where y = 0.25·88 +
  // 0.5·(−20) + 0.25·88 = 34.
  curves.moveTo({8, 88}).quadTo({48, -20}, {88, 88}).close();
  canvas.fillPath(curves, kPrimary);
  Path wave;
  wave.moveTo({104, 88}).cubicTo({124, 0}, {164, 120}, {184, 20}).lineTo({184, 88}).close();
  canvas.fillPath(wave, kGreen);
  // Non-zero fills the centre pentagon, whose winding number is 2; even-odd on the next star
  // leaves it empty.
  canvas.fillPath(star({248, 50}, 42), kRed, raster::FillRule::nonZero);
  canvas.fillPath(star({352, 50}, 42), kRed, raster::FillRule::evenOdd);
  Path ring;
  // Even-odd turns two concentric circles into a ring between radii 22 and 40.
  ring.addCircle({456, 48}, 40).addCircle({456, 48}, 22);
  canvas.fillPath(ring, kBlue, raster::FillRule::evenOdd);
  Path thin;
  // Twelve triangles 12 apart, from x = 520 to 652, each 6.5 wide at its base and coming to a
  // point.
  for (int i = 0; i < 12; ++i) {
    const float x = 520 + i * 12.f;
    thin.moveTo({x, 88}).lineTo({x + 6, 8}).lineTo({x + 6.5f, 88}).close();
  }
  canvas.fillPath(thin, kInk);
}

// Strokes of several widths on rectangles, circles and paths.
void strokes(Canvas& canvas, float) {
  canvas.strokeRect({8, 8, 88, 88}, 1, kInk);
  // Edges on half pixels, set against the whole-pixel rectangle drawn just before.
  canvas.strokeRect({16.5f, 16.5f, 79.5f, 79.5f}, 1, kBlue);
  canvas.strokeRect({28, 28, 68, 68}, 6, kRed);
  canvas.strokeRoundedRect(RoundedRect::uniform({104, 8, 184, 88}, 12), 1, kInk);
  canvas.strokeRoundedRect(RoundedRect::uniform({116, 20, 172, 76}, 28), 4, kPrimary);
  canvas.strokeCircle({240, 48}, 38, 2, kGreen);
  canvas.strokeCircle({240, 48}, 20, 8, kAmber);
  raster::StrokeStyle style;
  style.width = 10;
  const raster::StrokeCap caps[] = {raster::StrokeCap::butt, raster::StrokeCap::round,
                                    raster::StrokeCap::square};
  const raster::StrokeJoin joins[] = {raster::StrokeJoin::miter, raster::StrokeJoin::round,
                                      raster::StrokeJoin::bevel};
  // Pairs cap i with join i (butt/miter, round/round, square/bevel) at x = 300, 400 and 500; the
  // 1-wide stroke drawn over each shows where the centreline runs.
  for (int i = 0; i < 3; ++i) {
    style.cap = caps[i];
    style.join = joins[i];
    const float x = 300 + i * 100.f;
    Path zigzag;
    zigzag.moveTo({x, 80}).lineTo({x + 20, 20}).lineTo({x + 40, 80}).lineTo({x + 70, 30});
    canvas.strokePath(zigzag, style, kBlue.withAlpha(200));
    raster::StrokeStyle hair;
    hair.width = 1;
    canvas.strokePath(zigzag, hair, kInk);
  }
  // A check mark as drawn in a checkbox, and a curve of width 2.
  raster::StrokeStyle check{2.5f, raster::StrokeCap::butt, raster::StrokeJoin::miter, 4};
  // Checkbox-sized square in primary, with the white check mark stroked on top.
  canvas.fillRoundedRect(RoundedRect::uniform({620, 30, 656, 66}, 4), kPrimary);
  Path mark;
  mark.moveTo({628, 48}).lineTo({636, 56}).lineTo({650, 40});
  canvas.strokePath(mark, check, kSurface);
  Path curve;
  curve.moveTo({680, 80}).cubicTo({700, 0}, {760, 100}, {780, 20});
  canvas.strokePath(curve, {2, raster::StrokeCap::round, raster::StrokeJoin::round, 4}, kRed);
}

// Clips of rectangles and rounded rectangles, nested and on fractional edges.
void clips(Canvas& canvas, float) {
  // Nested clips: a rounded rect inside a rect inside a rounded rect.
  canvas.save();
  canvas.clipRoundedRect(RoundedRect::uniform({8, 8, 168, 88}, 24));
  canvas.fillAll(kBlue);
  canvas.clipRect({40, 0, 136, 96});
  canvas.fillAll(kGreen);
  canvas.clipRoundedRect(RoundedRect::uniform({60, 20, 116, 76}, 28));
  canvas.fillAll(kAmber);
  canvas.restore();
  // An ink ripple clipped to a card's rounded shape.
  canvas.save();
  // The circle has radius 70 and reaches past the card, so only the clip keeps the ripple inside
  // the card's corners.
  canvas.fillRoundedRect(RoundedRect::uniform({184, 8, 344, 88}, 12), kSurface);
  canvas.clipRoundedRect(RoundedRect::uniform({184, 8, 344, 88}, 12));
  canvas.fillCircle({200, 40}, 70, kPrimary.withAlpha(40));
  canvas.restore();
  // A clip whose edges fall inside pixels.
  canvas.save();
  // Fractional clip edges make the red fill's border pixels partly covered.
  canvas.clipRect({360.5f, 8.25f, 439.5f, 87.75f});
  canvas.fillAll(kRed);
  canvas.restore();
}

// Translation and scaling applied to the same small shape.
void transforms(Canvas& canvas, float) {
  for (int i = 0; i < 4; ++i) {
    canvas.save();
    // s is 0.5, 1, 1.5 and 2; the translation places the copies at x = 8, 72, 200 and 392, so the
    // scaled 48-wide squares do not overlap.
    const float s = 0.5f + 0.5f * i;
    canvas.translate(8 + i * 80.f * (i + 1) / 2.5f, 8);
    canvas.scale(s, s);
    canvas.fillRoundedRect(RoundedRect::uniform({0, 0, 48, 48}, 8), kPrimary);
    canvas.fillCircle({24, 24}, 12, kSurface);
    canvas.restore();
  }
  canvas.save();
  canvas.translate(640, 8);
  // Non-uniform scale: the radius-30 circle becomes an ellipse 180 wide and 60 tall, centred at x
  // = 712.
  canvas.scale(3, 1);
  canvas.fillCircle({24, 40}, 30, kGreen);
  canvas.restore();
}

void layers(Canvas& canvas, float) {
  // Without a layer the overlap of two translucent discs is darker; within one it is not.
  canvas.fillCircle({48, 48}, 36, kRed.withAlpha(128));
  canvas.fillCircle({88, 48}, 36, kBlue.withAlpha(128));
  // Inside the layer the two discs are opaque; the whole layer is then composited at half opacity,
  // so their overlap shows no darker band.
  canvas.saveLayer(0.5f);
  canvas.fillCircle({208, 48}, 36, kRed);
  canvas.fillCircle({248, 48}, 36, kBlue);
  canvas.restore();
  const float opacities[] = {1.f, 0.75f, 0.5f, 0.35f, 0.15f};
  for (int i = 0; i < 5; ++i) {
    // The white bar is drawn into the layer, so it fades with the card rather than staying opaque.
    canvas.saveLayer(opacities[i]);
    canvas.fillRoundedRect(RoundedRect::uniform({340 + i * 72.f, 16, 400 + i * 72.f, 80}, 8),
                           kPrimary);
    canvas.fillRect({352 + i * 72.f, 40, 388 + i * 72.f, 56}, kSurface);
    canvas.restore();
  }
}

// Shadows for several elevations, plus one coloured shadow.
void shadows(Canvas& canvas, float) {
  // Material elevations as a key shadow plus an ambient one.
  const float elevations[] = {1, 3, 6, 8, 12};
  for (int i = 0; i < 5; ++i) {
    const float e = elevations[i];
    const RoundedRect card = RoundedRect::uniform({16 + i * 150.f, 16, 136 + i * 150.f, 88}, 12);
    // The key shadow uses half the elevation for both the third argument and the downward offset;
    // e = 8 gives 4 and (0, 4), then the ambient pass gives 8 and (0, 8).
    canvas.drawShadow(card, Color{0x33000000}, e * 0.5f, {0, e * 0.5f});
    canvas.drawShadow(card, Color{0x1F000000}, e, {0, e});
    canvas.fillRoundedRect(card, kSurface);
  }
  canvas.drawShadow(RoundedRect::uniform({780, 24, 900, 84}, 30), kPrimary.withAlpha(160), 10,
                    {4, 4});
}

void images(Canvas& canvas, float) {
  // 2×2-pixel cells in an 8×8 bitmap; colours are premultiplied before setPixel, so the amber
  // cells at alpha 128 are half transparent.
  raster::Bitmap checker(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
      checker.setPixel(x, y, raster::premultiply(dark ? kPrimary : kAmber.withAlpha(128)));
    }
  }
  // Scales of 10× and 5×, then 1:1, then a 160×80 stretch placed at half-pixel offsets.
  canvas.drawImage(checker, {8, 8, 88, 88});
  canvas.drawImage(checker, {104, 28, 144, 68});
  canvas.drawImage(checker, {160, 44, 168, 52});
  canvas.drawImage(checker, {184.5f, 8.5f, 344.5f, 88.5f});
}

void masks(Canvas& canvas, float) {
  // A coverage ramp and a ring as 8-bit masks, the way glyphs are drawn.
  raster::AlphaMask ramp(256, 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 256; ++x) {
      ramp.row(y)[x] = static_cast<std::uint8_t>(x);
    }
  }
  canvas.fillMask(ramp.view(), {8, 8}, kInk);
  canvas.fillMask(ramp.view(), {8, 40}, kPrimary);
  raster::AlphaMask ring(41, 41);
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      // A squared distance between 200 and 400 from the centre keeps a ring between radius about
      // 14.1 and 20.
      const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
      ring.row(y)[x] = d2 < 400 && d2 > 200 ? 255 : 0;
    }
  }
  canvas.fillMask(ring.view(), {290, 12}, kGreen);
  canvas.save();
  // The 30-wide rounded clip cuts across the ring drawn at 345, so the mask and the clip combine.
  canvas.clipRoundedRect(RoundedRect::uniform({350, 12, 380, 53}, 15));
  canvas.fillMask(ring.view(), {345, 12}, kRed);
  canvas.restore();
}

}  // namespace

// Caption, height and drawing function for each section. Most drawings fit in 96 pixels, the
// shadows need 132 for their blur and offset below the cards, and the masks end at row 64 (40 +
// 24).
std::vector<GallerySection> shapeSections() {
  return {
      {"Fills: rects, rounded rects, circles, ellipses", 96, fills},
      {"Paths: quadratic, cubic, non-zero and even-odd", 96, paths},
      {"Strokes: widths, caps, joins", 96, strokes},
      {"Clips: nested rect and rounded rect", 96, clips},
      {"Transforms: translate and scale", 96, transforms},
      {"Opacity layers", 96, layers},
      {"Shadows: elevation 1, 3, 6, 8, 12", 132, shadows},
      {"Images: scaled", 96, images},
      {"Masks: coverage blits", 64, masks},
  };
}

}  // namespace jw::gallery

/*
 * Builds one frame by copying the root layer's display list and splicing in each child layer's
 * commands at its recorded byte offset, each wrapped in a save and a restore. During the walk, it
 * maps every layer's own bounds into window space. For each layer recorded afresh, it adds both
 * the new reach and the reach from the previous frame to the damage. Each layer then stores its
 * composed reach and has its fresh flag cleared.
 */
#include "platform/toolkit/painting/frame_composer.h"

#include <cmath>
#include <span>

namespace jw::ui {
namespace {

constexpr Rect kEverywhere{-kInfinity, -kInfinity, kInfinity, kInfinity};

// The display list's header and the bytes of a save and of a restore, taken from the recorder
// itself so that the format has one writer.
struct Snippets {
  // These are the bytes a new list starts with. Every layer's copy skips them, so only the root's
  // header ends up in the frame.
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> save;
  std::vector<std::uint8_t> restore;

  Snippets() {
    raster::DisplayList list;
    header.assign(list.bytes().begin(), list.bytes().end());
    list.save();
    save.assign(list.bytes().begin() + static_cast<long>(header.size()), list.bytes().end());
    const std::size_t saved = list.bytes().size();
    list.restore();
    restore.assign(list.bytes().begin() + static_cast<long>(saved), list.bytes().end());
  }
};

const Snippets& snippets() {
  // The snippets are built once, on first use, by recording into a throwaway list.
  static const Snippets s;
  return s;
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::optional<ComposedFrame> FrameComposer::compose(const Layer& root, bool whole) {
  const Snippets& s = snippets();
  out_.clear();
  damage_ = {};
  anyFresh_ = false;
  append(out_, s.header);
  emit(root, Placement{}, kEverywhere, false);
  // When nothing was re-recorded and no full frame was requested, the previous frame still stands.
  if (!anyFresh_ && !whole) {
    return std::nullopt;
  }
  ComposedFrame frame{std::move(out_), std::nullopt};
  // `out_` was moved from, so it is reset to a known empty vector for the next call.
  out_ = {};
  // A whole frame leaves the damage unset, which means the entire window.
  if (!whole) {
    // Anti-aliased edges reach into the pixel beyond a fractional edge.
    frame.damage = raster::IRect{static_cast<int>(std::floor(damage_.left)) - 1,
                                 static_cast<int>(std::floor(damage_.top)) - 1,
                                 static_cast<int>(std::ceil(damage_.right)) + 1,
                                 static_cast<int>(std::ceil(damage_.bottom)) + 1};
    // When fresh layers reached nothing, the damage is left empty instead of being the padded rect
    // built from an empty one.
    if (damage_.isEmpty()) {
      frame.damage = raster::IRect{};
    }
  }
  return frame;
}

Rect FrameComposer::emit(const Layer& layer, const Placement& placement, const Rect& clip,
                         bool withinFresh) {
  const Snippets& s = snippets();
  const std::span<const std::uint8_t> bytes = layer.commands().bytes();
  const bool fresh = layer.fresh_;
  // A layer clipped away entirely contributes an empty reach.
  Rect reach = placement.map(layer.ownBounds()).intersected(clip);
  if (reach.isEmpty()) {
    reach = {};
  }
  std::size_t from = s.header.size();
  for (const Layer::Child& child : layer.children()) {
    // This layer's own commands come first, up to the child's offset. The child's commands follow
    // inside a save and restore, so any state the child sets ends with it.
    append(out_, bytes.subspan(from, child.at - from));
    from = child.at;
    append(out_, s.save);
    // The clip in force at the child, mapped to window space, narrows the parent's clip.
    const Rect childClip = clip.intersected(placement.map(child.clip));
    reach = reach.united(
        emit(*child.layer, placement.then(child.placement), childClip, withinFresh || fresh));
    append(out_, s.restore);
  }
  append(out_, bytes.subspan(from));

  if (fresh) {
    anyFresh_ = true;
    // Inside a fresh ancestor, the ancestor's reach and earlier bounds already include this
    // layer's, so only the outermost fresh layer adds damage.
    if (!withinFresh) {
      damage_ = damage_.united(reach);
      if (layer.composedBounds_) {
        damage_ = damage_.united(*layer.composedBounds_);
      }
    }
  }
  // Every layer walked is cleared, so an unchanged layer adds no damage on the next frame.
  layer.fresh_ = false;
  layer.composedBounds_ = reach;
  return reach;
}

}  // namespace jw::ui

#pragma once

namespace jw::ui {

// How a row or column spreads its children along its direction.
enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
// How it places them across its direction; stretch makes each as wide (or high) as the line.
enum class CrossAxisAlignment { start, end, center, stretch };
// Whether it takes all the room along its direction (max) or only what its children need (min).
enum class MainAxisSize { max, min };
// Whether a flexible child must fill its share (tight) or may be smaller (loose).
enum class FlexFit { tight, loose };

}  // namespace jw::ui

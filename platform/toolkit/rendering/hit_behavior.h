#pragma once

namespace jw::ui {

// Whether a region counts as hit: anywhere within it (opaque), or only where a child is hit
// (deferToChild).
enum class HitBehavior { opaque, deferToChild };

}  // namespace jw::ui

#pragma once

namespace jw::ui {

// How strongly a control's content colour is laid over its container to show an interaction,
// and how faint disabled controls are drawn.
namespace state_layer {

inline constexpr float hover = 0.08f;
inline constexpr float focus = 0.10f;
inline constexpr float pressed = 0.10f;
inline constexpr float dragged = 0.16f;

// Disabled content (labels, icons) and disabled containers, as opacity of on-surface.
inline constexpr float disabledContent = 0.38f;
inline constexpr float disabledContainer = 0.12f;

}  // namespace state_layer
}  // namespace jw::ui

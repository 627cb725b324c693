#pragma once

namespace jw::gallery {

// gallery --toolkit <output.png> [device-pixel ratio]: a page of the toolkit's layout and
// gesture controls, drawn by the toolkit on the headless engine.
int toolkitPage(int argc, char** argv);

}  // namespace jw::gallery

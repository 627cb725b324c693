#pragma once

namespace jw::gallery {

// `gallery --scheme '#RRGGBB' light|dark`: prints the colour scheme generated from the seed, one
// `role #rrggbb` line per role. Returns the process's exit code.
int printScheme(int argc, char** argv);

}  // namespace jw::gallery

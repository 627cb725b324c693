#pragma once

// <windows.h> for the engine's own code, without the empty parameter annotations IN and OUT,
// which would erase the engine's line-break class of the same name.
#include <windows.h>
#undef IN
#undef OUT

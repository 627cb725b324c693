#pragma once

#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::engine {

// Sets the text entries of the function table (create_paragraph to get_range_rects).
void setParagraphFunctions(JwEngineApi& api);

}  // namespace jw::engine

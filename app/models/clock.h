#pragma once

#include <functional>

#include "models/date_time.h"

namespace jotwell {

// The local clock's current time, as every model and service reads it.
DateTime now();

// Replaces the clock that now() reads; an empty function restores the system clock. For tests.
void setClock(std::function<DateTime()> clock);

}  // namespace jotwell

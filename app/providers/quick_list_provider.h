#pragma once

#include <memory>

#include "models/quick_item.h"
#include "platform/state/computed_provider.h"
#include "platform/state/family.h"
#include "platform/state/stream_provider.h"
#include "services/quick_list_service.h"

namespace jotwell {

// One service per list kind for the run, over the default app's database.
extern const jw::state::Family<QuickListKind,
                               jw::state::ComputedProvider<std::shared_ptr<const QuickListService>>>
    quickListServiceProvider;

// The signed-in user's items of one list, oldest first, followed live; one constant empty list
// while nobody is signed in. Restarts at every change of the sign-in state.
extern const jw::state::Family<QuickListKind, jw::state::StreamProvider<QuickItemList>>
    quickListItemsProvider;

}  // namespace jotwell

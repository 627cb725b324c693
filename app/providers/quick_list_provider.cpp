/*
 * Defines two families keyed by list kind: one builds a QuickListService per kind over the cloud
 * database instance, the other turns that service's stream into shared, immutable item lists. The
 * item stream watches the sign-in state, so it is rebuilt whenever that changes.
 */
#include "providers/quick_list_provider.h"

#include <vector>

#include "providers/auth_provider.h"
#include "providers/empty_lists.h"

namespace jotwell {

using jw::state::ComputedProvider;
using jw::state::Ref;
using jw::state::StreamProvider;

const jw::state::Family<QuickListKind, ComputedProvider<std::shared_ptr<const QuickListService>>>
    quickListServiceProvider([](const QuickListKind& kind) {
      return ComputedProvider<std::shared_ptr<const QuickListService>>([kind](Ref&) {
        return std::make_shared<const QuickListService>(kind, jw::cloud::CloudDatabase::instance());
      });
    });

const jw::state::Family<QuickListKind, StreamProvider<QuickItemList>> quickListItemsProvider(
    [](const QuickListKind& kind) {
      return StreamProvider<QuickItemList>([kind](Ref& ref) -> jw::async::Stream<QuickItemList> {
        // With no known user the service is never watched and the stream is just the one shared
        // empty list.
        if (!knownUser(ref.watch(authStateProvider))) {
          return jw::async::Stream<QuickItemList>::fromValue(noQuickItems());
        }
        return ref.watch(quickListServiceProvider(kind))
            ->stream()
            .map([](const std::vector<QuickItem>& items) {
              return QuickItemList(std::make_shared<const std::vector<QuickItem>>(items));
            });
      });
    });

}  // namespace jotwell

#pragma once

#include <memory>

#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// The screen of a signed-out application: signs in, or creates an account, with an e-mail
// address and a password, and remembers the pair after a success so that the next start signs
// in by itself. It never navigates: the root object replaces it once the sign-in state reports
// the user. Fresh state each time it is shown: sign-in mode, empty fields, no error.
struct LoginScreen {
  jw::ui::Key key{};

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell

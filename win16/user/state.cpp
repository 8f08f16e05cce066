#include "user/state.h"

namespace win16::user {

UserState::UserState(const Config&) {}

} // namespace win16::user

// USER's share of the Windows state.
#pragma once

#include "config.h"

namespace win16::user {

struct UserState {
    explicit UserState(const Config& config);
};

} // namespace win16::user

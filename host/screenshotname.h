// What a screenshot's file name must look like, for --screenshot and the
// script's screenshot event alike.
#pragma once

#include <string_view>

namespace orvo {

// Whether the name ends in ".png", in any case.
bool endsInPng(std::string_view name);

// Whether its last part has a name before the ".png" (".png" and
// "shots/.png" have none).
bool hasNameBeforePng(std::string_view name);

} // namespace orvo

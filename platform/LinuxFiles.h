// File services shared by the Linux sources of the platform layer.
#pragma once

#include "Result.h"

#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Replaces the file's whole content in one step through a sibling file that gets the given mode
// and is then renamed over it, so no reader ever sees half of it.
Status replaceFileWithMode(const std::string& path, std::span<const std::string_view> pieces,
                           mode_t mode);

// The system's text for an error number.
std::string errnoText(int error);

} // namespace platform

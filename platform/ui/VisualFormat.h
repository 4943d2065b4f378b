#pragma once
// The reader of the visual constraint format (see NSLayoutConstraint.h).

#include <string>

#include "platform/ui/NSLayoutConstraint.h"

namespace VisualFormat {

// The constraints the format describes; nothing, with `error` set, when it
// cannot be read.
std::vector<std::shared_ptr<NSLayoutConstraint>> parse(const std::string& format, std::uint32_t options,
                                                       const NSLayoutConstraint::Metrics& metrics,
                                                       const NSLayoutConstraint::Views& views, std::string& error);

}  // namespace VisualFormat

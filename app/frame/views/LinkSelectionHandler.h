#pragma once
// What a tapped reference in a text does, wherever it shows: a link that
// begins and ends with "#" opens the page of the tag between the marks; any
// other link opens the profile of the user named by the link without its
// first character (the "@"), as the own-profile variant when that is the
// signed-in user's name. A lone "#" or "@" names nothing and is ignored.
//
//   label->setSelectionHandler(linkSelectionHandler);

#include <string>

#include "platform/foundation/Geometry.h"

void linkSelectionHandler(NSRange range, const std::string& text);

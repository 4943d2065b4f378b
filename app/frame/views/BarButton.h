#pragma once
// The tab-like toggle buttons of the work bars (the action row under a work
// and the detail page's list header): a picture and a grey 14-point title
// on a half-transparent white ground, and their count titles.

#include <memory>
#include <string>

class DigButton;

namespace BarButton {

// A custom DigButton with the normal and selected pictures, the normal
// title, and a 1 x 1 white background image at `whiteAlpha`.
std::shared_ptr<DigButton> make(const std::string& normalImage, const std::string& selectedImage,
                                const std::string& title, double whiteAlpha);

}  // namespace BarButton

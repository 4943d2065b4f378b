#pragma once
// One photo of a work's detail page per row, in a thumbnail that opens the
// photo browser. The owner sets the image view's frame, picture and browser
// settings; the detail page registers the class under "imageCell".
//
//   table->registerClass_forCellReuseIdentifier<ImageTableViewCell>(ImageTableViewCell::kReuseIdentifier);
//   cell->sdImageView()->setFrame(CGRectMake(0, 0, width, width));
//   cell->sdImageView()->setImageWithURL(PublicMethod::getImageP720AddressWithSuburl(path).value_or(""));

#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class BrowserImageView;

class ImageTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "imageCell";

  static std::shared_ptr<ImageTableViewCell> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                           const std::string& reuseIdentifier);
  // Use the factory: it places the photo.
  explicit ImageTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              std::string reuseIdentifier = {})
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  std::shared_ptr<BrowserImageView> sdImageView();
  void setSdImageView(const std::shared_ptr<BrowserImageView>& view) { sdImageView_ = view; }

 private:
  std::shared_ptr<BrowserImageView> sdImageView_;
};

/*
 * Builds one activity image from a reply dictionary: the image URL from act_img, and the title.
 * Both are plain and are absent when missing.
 */
#include "app/base/model/huoDongImage.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<huoDongImage> huoDongImage::init() { return std::make_shared<huoDongImage>(); }

std::shared_ptr<huoDongImage> huoDongImage::parseHuoDongImageWithDictionary(const Value& dictionary) {
  auto image = init();
  image->image_url = Reading::plain(dictionary, "act_img");
  image->title = Reading::plain(dictionary, "title");
  return image;
}

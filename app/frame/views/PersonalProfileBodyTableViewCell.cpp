/*
 * Shows a profile's body text, in which picture addresses sit between opening and closing markers,
 * and measures how much room text needs at a given width. setTextForDesrLabel turns escaped line
 * breaks into real ones, sizes the link label to the measured text and starts fetchPictures, which
 * at once shows the text with every marker dropped and then asks the shared image loader for each
 * web address. When the last answer is in, each fetched picture's JPEG data in Base64 replaces its
 * address between the markers, while failed ones are dropped with their markers. A counter bumped
 * for every new text leaves answers for an older text unused.
 */
#include "app/frame/views/PersonalProfileBodyTableViewCell.h"

#include <mutex>
#include <optional>
#include <vector>

#include "app/frame/views/CellMeasure.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageManager.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/MarkupTextView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

constexpr std::string_view kOpening = PersonalProfileBodyTableViewCell::kImageOpening;
constexpr std::string_view kClosing = PersonalProfileBodyTableViewCell::kImageClosing;

// A marker's content, by byte positions (the markers are ASCII, so byte and
// UTF-16 scans find the same markers).
struct Marker {
  std::size_t opening = 0;
  std::size_t contentStart = 0;
  std::size_t contentEnd = 0;
};

// Every closed marker, left to right; an opening without a closing after it
// ends the scan and stays as text.
std::vector<Marker> findMarkers(const std::string& text) {
  std::vector<Marker> markers;
  std::size_t from = 0;
  while (true) {
    const std::size_t opening = text.find(kOpening, from);
    if (opening == std::string::npos) break;
    const std::size_t start = opening + kOpening.size();
    const std::size_t end = text.find(kClosing, start);
    if (end == std::string::npos) break;
    markers.push_back({opening, start, end});
    // Content runs to the first closing marker after the opening, even if another opening comes in
    // between, and scanning resumes past that closing, so markers never overlap.
    from = end + kClosing.size();
  }
  return markers;
}

// The text with each marker's content replaced, or the whole marker left
// out when there is no content for it.
std::string rewrite(const std::string& text, const std::vector<Marker>& markers,
                    const std::vector<std::optional<std::string>>& contents) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const Marker& marker = markers[i];
    // Say a marker has opening 3, contentStart 8 and contentEnd 20, with a 6-byte closing marker:
    // with content, bytes 0 to 7 (opening marker included) are copied, then the content, and
    // copying resumes at 20, keeping the closing marker; without content, bytes 0 to 2 are copied
    // and copying resumes at 26, past the closing marker.
    if (contents[i]) {
      out.append(text, copied, marker.contentStart - copied);
      out += *contents[i];
    } else {
      out.append(text, copied, marker.opening - copied);
    }
    copied = marker.contentEnd;
    if (!contents[i]) copied += kClosing.size();
  }
  out.append(text, copied, std::string::npos);
  return out;
}

bool isWebAddress(const std::string& address) {
  return Text::hasPrefix(address, "http://") || Text::hasPrefix(address, "https://");
}

std::optional<std::string> inlinePicture(const std::shared_ptr<UIImage>& image) {
  if (!image) return std::nullopt;
  // JPEG at quality 0.5, then Base64; a missing picture or an empty encoding gives no content, so
  // its marker is dropped.
  const Bytes jpeg = UIImageJPEGRepresentation(image, 0.5);
  if (jpeg.empty()) return std::nullopt;
  return Base64::encode(jpeg);
}

// The answers of one text's pictures, applied once the last is in.
struct PictureFetch {
  std::string text;
  std::vector<Marker> markers;
  std::vector<std::optional<std::string>> contents;
  // Answers still outstanding, shared by every callback through the same PictureFetch.
  std::size_t remaining = 0;
};

}  // namespace

CGSize PersonalProfileBodyTableViewCell::getContentLabelSizeWithText(const std::string& text) {
  // Defaults: font size 15 and an 8-point inset on each side.
  return getContentLabelSizeWithText_fontSize_indentation(text, 15, 8);
}

CGSize PersonalProfileBodyTableViewCell::getContentLabelSizeWithText_fontSize_indentation(const std::string& text,
                                                                                         CGFloat fontSize,
                                                                                         CGFloat indentation) {
  // Wrapped to the key window's width less both insets: at 320 points wide with the default inset,
  // 304.
  return CellMeasure::textSize(text, fontSize, indentation, CellMeasure::keyWindowWidth() - 2 * indentation);
}

void PersonalProfileBodyTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto address = addressLabel();
  // Placed 70 below the address label's top, or at 70 without an address label; desrLabel uses the
  // same top.
  const CGFloat top = (address ? address->frame().origin.y : 0) + 70;
  const CGFloat width = contentView()->frame().size.width;
  // The frame (6, top, width - 2, 1000) inset by 20 at the left and the right.
  coreTextView_ = MarkupTextView::initWithFrame(CGRectMake(26, top, width - 42, 1000));
  coreTextView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  const auto pictures = MarkupTextStyle::styleWithName(MarkupTextView::kImageTag);
  pictures->setTextAlignment(NSTextAlignment::Center);
  coreTextView_->addStyle(pictures);
  contentView()->addSubview(coreTextView_);
}

std::shared_ptr<LinkLabel> PersonalProfileBodyTableViewCell::desrLabel() {
  // Made on first use at x 6, 1000 high until setTextForDesrLabel sizes it to its text.
  if (!desrLabel_) {
    const auto address = addressLabel();
    const CGFloat top = (address ? address->frame().origin.y : 0) + 70;
    desrLabel_ = LinkLabel::initWithFrame(CGRectMake(6, top, contentView()->frame().size.width - 2, 1000));
    desrLabel_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    desrLabel_->setNumberOfLines(0);
  }
  return desrLabel_;
}

void PersonalProfileBodyTableViewCell::setTextForDesrLabel(const std::string& text) {
  // Replaces the literal four characters backslash, r, backslash, n with one newline.
  textForDesrLabel_ = Text::stringByReplacingOccurrencesOfString(text, "\\r\\n", "\n");
  LOG_DEBUG("body text: {}", text);
  LOG_DEBUG("body text shown: {}", textForDesrLabel_);
  const auto label = desrLabel();
  const CGRect frame = label->frame();
  const CGSize size = getContentLabelSizeWithText(textForDesrLabel_);
  label->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
  // Bumped before fetching so answers still on their way for an earlier text are ignored.
  ++generation_;
  fetchPictures(textForDesrLabel_);
}

void PersonalProfileBodyTableViewCell::fetchPictures(const std::string& text) {
  const auto fetch = std::make_shared<PictureFetch>();
  fetch->text = text;
  fetch->markers = findMarkers(text);
  fetch->contents.assign(fetch->markers.size(), std::nullopt);
  // What shows until the pictures are in: the text without them.
  if (coreTextView_) coreTextView_->setText(rewrite(text, fetch->markers, fetch->contents));
  if (fetch->markers.empty()) return;

  // The cell must already be owned by a shared_ptr, or shared_from_this throws; callbacks hold it
  // only weakly, so a released cell gets no update.
  const std::weak_ptr<PersonalProfileBodyTableViewCell> weak =
      std::static_pointer_cast<PersonalProfileBodyTableViewCell>(shared_from_this());
  const std::uint64_t generation = generation_;
  const auto finishOne = [fetch, weak, generation](std::size_t index, std::optional<std::string> content) {
    fetch->contents[index] = std::move(content);
    // Until the last answer arrives each call only records its content; the text is rewritten
    // once, from all answers together.
    if (--fetch->remaining > 0) return;
    const auto self = weak.lock();
    // A newer text set since this fetch began, or a released cell, drops the result.
    if (!self || self->generation_ != generation) return;
    self->textForDesrLabel_ = rewrite(fetch->text, fetch->markers, fetch->contents);
    if (self->coreTextView_) self->coreTextView_->setText(self->textForDesrLabel_);
  };
  // Set before the loop because a marker that is not fetched calls finishOne right away, which
  // must not count down from zero.
  fetch->remaining = fetch->markers.size();
  const auto loader = UIImageView::imageManager();
  for (std::size_t i = 0; i < fetch->markers.size(); ++i) {
    const Marker& marker = fetch->markers[i];
    const std::string address = text.substr(marker.contentStart, marker.contentEnd - marker.contentStart);
    LOG_DEBUG("body picture: {}", address);
    // Not a web address, or no loader: counted as answered with no content, so that marker is
    // dropped.
    if (!isWebAddress(address) || !loader) {
      LOG_WARN("body picture not fetched: {}", address);
      finishOne(i, std::nullopt);
      continue;
    }
    loader->loadImageWithURL_options_completed(
        address, ImageLoadRetryFailed,
        [finishOne, i](std::shared_ptr<UIImage> image, const NSError* error, ImageCacheType, const std::string& url) {
          if (error) LOG_WARN("body picture failed: {}: {}", url, error->description());
          // A failed load still counts as an answer; with no picture its marker is dropped.
          finishOne(i, inlinePicture(image));
        });
  }
}

void PersonalProfileBodyTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Runs once per process, naming the layout file's outlets and the setters that receive them.
    LayoutClassRegistry::registerClass<PersonalProfileBodyTableViewCell>("PersonalProfileBodyTableViewCell",
                                                                         "UITableViewCell")
        .outlet("startLabel", &PersonalProfileBodyTableViewCell::setStartLabel)
        .outlet("endLabel", &PersonalProfileBodyTableViewCell::setEndLabel)
        .outlet("addressLabel", &PersonalProfileBodyTableViewCell::setAddressLabel)
        .outlet("timeImageView", &PersonalProfileBodyTableViewCell::setTimeImageView)
        .outlet("addressImageView", &PersonalProfileBodyTableViewCell::setAddressImageView)
        .outlet("desrLabel", &PersonalProfileBodyTableViewCell::setDesrLabel);
  });
}

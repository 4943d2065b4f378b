#include "app/people/CoverRow.h"

#include <algorithm>

#include "app/base/model/ActivityContent.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/ZavoFanObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/RootNavigation.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/works/ContentViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

namespace {

// Pushes a row's separator off screen.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);
constexpr const char* kActivityWorkTable = "ActivityGroupPic";
constexpr const char* kDetailTitle = "正文";

void pushFrom(const std::weak_ptr<UIViewController>& weakOpener, const std::shared_ptr<ContentViewController>& page) {
  const auto opener = weakOpener.lock();
  if (!opener) return;
  page->setTitle(kDetailTitle);
  if (const auto navigation = opener->navigationController()) {
    navigation->pushViewController_animated(page, true);
  } else {
    RootNavigation::push(page);
  }
}

}  // namespace

namespace CoverRow {

CGFloat side() { return UIScreen::mainScreen().bounds().size.width / 3; }

std::size_t shownCovers(const ZavoFanObject& user) {
  return user.cover_list.is_array() ? std::min(user.cover_list.size(), kMaxCovers) : 0;
}

void configure(UITableViewCellWithCollectionView& cell, const std::shared_ptr<UICollectionViewDataSource>& dataSource,
               const std::shared_ptr<UICollectionViewDelegate>& delegate, NSInteger tag, bool hasCovers) {
  cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell.setSeparatorInset(kHiddenSeparator);
  if (const auto avatar = cell.avatar()) avatar->setHidden(true);
  if (const auto button = cell.followButton()) button->setHidden(true);
  const auto covers = cell.collectionView();
  if (!covers) return;
  if (const auto holder = covers->superview(); holder && holder.get() != cell.contentView().get()) {
    holder->setFrame(CGRectMake(0, 0, holder->frame().size.width, holder->frame().size.height));
  }
  covers->setDelegate(delegate);
  covers->setDataSource(dataSource);
  covers->setUserInteractionEnabled(true);
  covers->setTag(tag);
  cell.setCollectionViewFrameWithImageCount(hasCovers ? 3 : 0);
  covers->reloadData();
}

void openWork(const Value& cover, const std::shared_ptr<UIViewController>& opener) {
  const char* key = "group_id";
  if (const Value* id = findKey(cover, key); !id || id->is_null()) key = "groupId";
  if (const Value* id = findKey(cover, key); !id || id->is_null()) return;
  const std::string id = SafeStringForKey::safeStringForKey(cover, key);
  Value parameters = Value::object();
  if (const auto token = SignedInAccount::accessToken()) parameters[PreferenceKeys::kAccessToken] = *token;
  parameters["group_id"] = id;
  const std::weak_ptr<UIViewController> weakOpener = opener;

  if (SafeStringForKey::safeStringForKey(cover, "table") == kActivityWorkTable) {
    const auto page = ContentViewController::initWithGroupID_isCustom(id, false);
    PublicMethod::getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
        parameters,
        [weakOpener, page](std::shared_ptr<ActivityContent> work) {
          if (!work) return;
          work->copyInto(*page->contentObject());
          pushFrom(weakOpener, page);
        },
        nullptr);
    return;
  }
  const auto page = ContentViewController::initWithGroupID_isCustom(id, true);
  PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      parameters,
      [page](std::shared_ptr<ContentObject> work) {
        if (work) page->setContentObject(std::move(work));
      },
      [weakOpener, page](bool success, const std::string& text) {
        if (!success) {
          if (weakOpener.lock()) Alert::showAlert(text);
          return;
        }
        pushFrom(weakOpener, page);
      });
}

}  // namespace CoverRow

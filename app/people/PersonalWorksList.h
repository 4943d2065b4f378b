#pragma once
// The works of a person's page below its header (section 0): a grid of first
// photos (section 1: the grid row and the load-more row) or one card per work
// (sections 1..n, then a load-more section while pages remain). The page
// keeps the works and its paging state and answers them through the Host;
// the list fills the rows, answers the grid and the likers strips as their
// data source and delegate, and opens what a row or an item opens on the
// page's navigation stack. The personal centre and the profile page differ
// only in their Options.
//
//   list_ = PersonalWorksList::initWithPage_options_host(self, PersonalWorksList::centreOptions(), host);
//   PersonalWorksList::registerCells(*table);
//   ... numberOfSectionsInTableView: return list_->numberOfSections();

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/SquareObject.h"
#include "app/people/WorkCards.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UITableView.h"

class AvatarImageViewDelegate;
class DigButton;
class UIImage;
class UIViewController;

class PersonalWorksList : public UICollectionViewDataSource,
                          public UICollectionViewDelegateFlowLayout,
                          public std::enable_shared_from_this<PersonalWorksList> {
 public:
  static constexpr NSInteger kGridTag = -1;
  static constexpr const char* kAvatarCell = "avatarCell";
  static constexpr const char* kMoreCell = "moreCell";
  static constexpr const char* kButtonCell = "buttonCell";
  static constexpr const char* kContentCell = "contentCell";
  static constexpr const char* kPlainCell = "tableViewCell";
  static constexpr const char* kImageCell = "imageCell";
  static constexpr const char* kLikersCell = "likePeopleList";
  static constexpr const char* kCommentCell = "squComment";
  static constexpr const char* kCommentHeadCell = "commentHead";

  struct Options {
    // The grid cell's reuse identifier.
    std::string selfCellIdentifier;
    // The like button shows the viewer's name among the likers (else is_digged).
    bool likedFromLikers = false;
    // The card's ding button is wired (to Host::digGroup, tag s).
    bool dingButton = false;
    WorkCards::HeightRules heights;
  };
  static Options centreOptions();
  static Options profileOptions();

  // What the page answers. Every member must be set.
  struct Host {
    std::function<const std::vector<std::shared_ptr<SquareObject>>&()> works;
    std::function<bool()> isLargePic;
    std::function<bool()> hasMorePages;
    // NO while a works page is on its way (the load-more spinner turns).
    std::function<bool()> request;
    std::function<std::shared_ptr<UserObject>()> selfUser;
    // What the row standing for an empty list says; none, no row (before the
    // first page's answer, or where the page shows nothing for no works).
    std::function<std::optional<std::string>()> emptyListText;
    std::function<void(DigButton&)> iLike;
    std::function<void(DigButton&)> comment;
    std::function<void(DigButton&)> share;
    std::function<void(DigButton&)> digGroup;
  };

  // `page` is the photo browser's and the avatars' delegate and the screen
  // whose navigation controller takes what the list opens; held weakly.
  template <typename Page>
  static std::shared_ptr<PersonalWorksList> initWithPage_options_host(const std::shared_ptr<Page>& page,
                                                                      Options options, Host host) {
    auto list = std::make_shared<PersonalWorksList>(std::move(options), std::move(host));
    list->page_ = page;
    list->browserDelegate_ = page;
    list->avatarDelegate_ = page;
    return list;
  }
  PersonalWorksList(Options options, Host host) : options_(std::move(options)), host_(std::move(host)) {}

  // The photo browser's delegate when the page is not one (held weakly).
  void setBrowserDelegate(const std::shared_ptr<UIViewController>& delegate) { browserDelegate_ = delegate; }

  // Registers every cell kind the list dequeues (the page's grid under its
  // own identifier).
  void registerCells(UITableView& tableView) const;

  // ---- The table, section 0 included (it only holds the empty-list row)
  NSInteger numberOfSections() const;
  NSInteger numberOfRowsInSection(NSInteger section) const;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  CGFloat heightForRowAtIndexPath(const NSIndexPath& indexPath, CGFloat viewWidth) const;
  CGFloat heightForFooterInSection(NSInteger section) const;
  static std::shared_ptr<UIView> footerView();
  // List mode: comments open the comment list, the photo the browser, the
  // likers the liker list; the row is deselected in every case.
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  // Rows 0 to 3 of the section light up together.
  static void highlightCard(UITableView& tableView, const NSIndexPath& indexPath, bool highlighted);
  std::shared_ptr<UITableViewCell> emptyCell(UITableView& tableView, const NSIndexPath& indexPath) const;

  // ---- The grid (tag -1) and the likers strips (tag 2s - 1)
  std::optional<NSInteger> numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
  NSInteger collectionView_numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout,
                                                                     const NSIndexPath& path) override;
  void collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& path) override;

  // ---- The photo browser's answers for the work at `index`
  std::vector<std::string> photoURLArray(NSInteger index) const;
  std::vector<std::shared_ptr<UIImage>> placeholderImages(NSInteger index) const;

  std::shared_ptr<SquareObject> workAt(NSInteger index) const;

 private:
  std::shared_ptr<UITableViewCell> moreCell(UITableView& tableView, const NSIndexPath& indexPath) const;
  std::shared_ptr<UITableViewCell> gridCell(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> cardCell(UITableView& tableView, const NSIndexPath& indexPath);
  void fillButtons(UITableViewCell& dequeued, const SquareObject& work, NSInteger section);
  void commentTapped(NSInteger section, NSInteger row, NSRange range, const std::string& tapped);
  void push(const std::shared_ptr<UIViewController>& screen) const;
  NSInteger workCount() const;

  Options options_;
  Host host_;
  std::weak_ptr<UIViewController> page_;
  std::weak_ptr<UIViewController> browserDelegate_;
  std::weak_ptr<AvatarImageViewDelegate> avatarDelegate_;
};

#pragma once
// Photos full size, one page per photo, swiped sideways, with "n/count" as
// the title and a "确定(count)" button below the pages that closes it.
//
// From the photo grid (fromEL YES) it shows the selected records, in
// selection order, at full resolution and upright, and changes nothing. From
// the compose screen (fromEL NO) it shows the screen's images; a button in
// the navigation bar deletes the photo on screen after a confirmation and
// tells selectBlock its position first. It is pushed and closes by popping.
//
// Compose screen use:
//   auto preview = ShowBigViewController::init();
//   preview->setReturArray(infos);          // the picked-photo records
//   preview->setFromEL(false);
//   preview->setArrayOK(images);            // the same photos, same order
//   preview->setSelectBlock([weak](NSInteger position) { ... });
//   navigationController()->pushViewController_animated(preview, true);

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "app/publishing/picker/ELCAsset.h"
#include "app/publishing/picker/ELCAssetDelegate.h"
#include "app/publishing/picker/ELCAssetSelectionDelegate.h"
#include "app/publishing/picker/PickedPhotoInfo.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UIScrollView;

class ShowBigViewController : public UIViewController,
                              public UIScrollViewDelegate,
                              public UINavigationControllerDelegate,
                              public ELCAssetDelegate,
                              public UIAlertViewDelegate {
 public:
  // A grid record (fromEL YES) or a compose-screen image (fromEL NO).
  using Page = std::variant<std::shared_ptr<ELCAsset>, std::shared_ptr<UIImage>>;
  using SelectBlock = std::function<void(NSInteger position)>;

  static std::shared_ptr<ShowBigViewController> init();

  bool fromEL() const { return fromEL_; }
  void setFromEL(bool on) { fromEL_ = on; }
  const std::vector<Page>& arrayOK() const { return arrayOK_; }
  void setArrayOK(std::vector<Page> pages) { arrayOK_ = std::move(pages); }
  void setArrayOK(const std::vector<std::shared_ptr<ELCAsset>>& records);
  void setArrayOK(const std::vector<std::shared_ptr<UIImage>>& images);
  const std::vector<PickedPhotoInfo>& returArray() const { return returArray_; }
  void setReturArray(std::vector<PickedPhotoInfo> infos) { returArray_ = std::move(infos); }
  const SelectBlock& selectBlock() const { return selectBlock_; }
  void setSelectBlock(SelectBlock block) { selectBlock_ = std::move(block); }
  std::shared_ptr<ELCAssetSelectionDelegate> parent() const { return parent_.lock(); }
  void setParent(const std::weak_ptr<ELCAssetSelectionDelegate>& parent) { parent_ = parent; }

  std::int32_t numPage() const { return numPage_; }
  const std::shared_ptr<UIScrollView>& scrollerview() const { return scrollerview_; }
  const std::shared_ptr<UIButton>& btnOK() const { return btnOK_; }
  const std::shared_ptr<UIButton>& rightbtn() const { return rightbtn_; }

  // The view starts below the navigation bar: a page under it would lose
  // its upper part, and its lower part below the strip.
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // Builds the pages again from the lists.
  void layOut();
  // The page number follows the page the pages rest on: after a drag that
  // stops on a page as well as after one that glides to it.
  void scrollViewDidEndDragging_willDecelerate(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
  // The "确定(count)" button: back to the screen below.
  void complete(UIButton& sender);
  // The delete button ("delete:", a reserved word here): asks for a confirmation.
  void deleteAction(UIButton& sender);
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger index) override;
  void dismiss();
  void OK(UIButton& sender);

 private:
  void deletePhotoOnScreen();
  void followRestingPage(const UIScrollView& scrollView);
  // The pages fill the view above the button's strip, one page a view's width.
  void placeViews();

  bool fromEL_ = false;
  std::vector<Page> arrayOK_;
  std::vector<PickedPhotoInfo> returArray_;
  SelectBlock selectBlock_;
  std::weak_ptr<ELCAssetSelectionDelegate> parent_;
  std::int32_t numPage_ = 1;
  std::shared_ptr<UIScrollView> scrollerview_;
  std::shared_ptr<UIButton> btnOK_;
  std::shared_ptr<UIButton> rightbtn_;
  std::vector<std::shared_ptr<UIView>> pages_;
};

/*
 * Registers every app view, cell, panel and screen that layout files name with the layout class
 * registry, all inside one std::call_once on a function-local flag. Most classes register
 * themselves through their own registerLayoutClass. BrowserImageView and LinkLabel are registered
 * directly through LayoutClassRegistry::registerClass, each with a class name and a platform class
 * name. Screens come last, through the plural registerLayoutClasses.
 */
#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/frame/AppLayoutClasses.h"
#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/CommentHeadTableViewCell.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/LargePicTableViewCell.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/MultiSelectSearchResultTableViewCell.h"
#include "app/frame/views/MultiSelectTableViewCell.h"
#include "app/frame/views/MultiSelectedPanel.h"
#include "app/frame/views/PersonalProfileBodyTableViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/frame/views/UITableViewCellWithDottedSeparator.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/CommentDigTableViewCell.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/people/DiscoverInterstTableViewCell.h"
#include "app/people/InteristTableViewCell.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/TAGTableViewCell.h"
#include "app/works/CommentTableViewCell.h"
#include "app/works/SquareImageCell.h"
#include "app/works/TagHeaderView.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/LinkLabel.h"

void registerAppLayoutClasses() {
  // std::call_once makes concurrent first callers wait for the one body that is running. If a
  // registration throws, the flag stays unset and the next call runs the whole body again,
  // including the registrations that had already succeeded.
  static std::once_flag once;
  std::call_once(once, [] {
    // Views and controls the files place.
    AvatarImageView::registerLayoutClass();
    DigButton::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    TypeTextField::registerLayoutClass();
    BindingPhoneTextField::registerLayoutClass();
    ZavoAtLabel::registerLayoutClass();
    ZavoActivityLabel::registerLayoutClass();
    ZavoAtTextView::registerLayoutClass();
    // Registered under the name the files use and paired with the UIImageView name. The LinkLabel
    // call below follows the same pattern with UILabel.
    LayoutClassRegistry::registerClass<BrowserImageView>("BrowserImageView", "UIImageView");
    // A platform label the comment line's file places.
    LayoutClassRegistry::registerClass<LinkLabel>("LinkLabel", "UILabel");

    // Cells and panels.
    UITableViewCellWithDottedSeparator::registerLayoutClass();
    SelfTableViewCell::registerLayoutClass();
    UITableViewCellWithCollectionView::registerLayoutClass();
    AllLikeCollectionViewCell::registerLayoutClass();
    SquCommentTableViewCell::registerLayoutClass();
    CommentHeadTableViewCell::registerLayoutClass();
    MoreTableViewCell::registerLayoutClass();
    LargePicTableViewCell::registerLayoutClass();
    FansTableViewCell::registerLayoutClass();
    PersonalProfileBodyTableViewCell::registerLayoutClass();
    SquareImageCell::registerLayoutClass();
    // Rows and headers of the message, people, tag and activity screens.
    CommentDigTableViewCell::registerLayoutClass();
    // Only the class name is qualified by the MessageCentre namespace; the registration call is
    // the same as for its neighbours.
    MessageCentre::MessageTableViewCell::registerLayoutClass();
    DiscoverInterstTableViewCell::registerLayoutClass();
    InteristTableViewCell::registerLayoutClass();
    PersonalProfileHeaderView::registerLayoutClass();
    TAGTableViewCell::registerLayoutClass();
    TagHeaderView::registerLayoutClass();
    PerCtrTableViewCell::registerLayoutClass();
    ZavoFanTableViewCell::registerLayoutClass();
    CommentTableViewCell::registerLayoutClass();
    MultiSelectTableViewCell::registerLayoutClass();
    MultiSelectSearchResultTableViewCell::registerLayoutClass();
    MultiSelectedPanel::registerLayoutClass();

    // Screens that own files.
    LoginViewController::registerLayoutClasses();
    SignUpViewController::registerLayoutClasses();
    VerifyCodeViewController::registerLayoutClasses();
    ProfileViewController::registerLayoutClasses();
    FindPasswordViewController::registerLayoutClasses();
    FindPasswordSetp2ViewController::registerLayoutClasses();
    FindPasswordSetp3ViewController::registerLayoutClasses();
    BindingPhoneViewController::registerLayoutClasses();
    ConfirmVerifyCodeViewController::registerLayoutClasses();
  });
}

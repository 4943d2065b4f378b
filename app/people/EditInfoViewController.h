/*
 * Declares the editor screen. The caller sets the edit type and the starting text. The layout
 * registered in registerLayoutClasses fills the outlets through their setters. The 保存 bar item is
 * kept so done() can disable it while a save is out.
 */
#pragma once
// The one-field editor of the signed-in user's nickname (at most 14 units)
// or intro (at most 70), from the layout file "EditInfoViewController".
// "保存" sends the text and, once accepted, posts "changesucceed" and pops;
// "返回" always asks "放弃编辑?" first. Limits hold while typing and wait
// for a Chinese syllable still being composed.
//
//   auto editor = EditInfoViewController::initWithChangeType(EditInfoTypeName);
//   editor->setName(currentName);
//   navigationController()->pushViewController_animated(editor, true);

#include <cstddef>
#include <memory>
#include <string>

#include "app/frame/views/ZavoAlertView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIBarButtonItem;
class UILabel;
class UITextField;
class UITextView;
struct NSNotification;

// Values 1 and 3. viewDidLoad tests only for EditInfoTypeName, so any other value edits the intro.
enum EditInfoType : NSInteger { EditInfoTypeName = 1, EditInfoTypeDescr = 3 };

class EditInfoViewController : public UIViewController,
                               public UITextFieldDelegate,
                               public UITextViewDelegate,
                               public ZavoAlertViewDelegate {
 public:
  static constexpr const char* kNibName = "EditInfoViewController";
  // The caps count UTF-16 units, so an emoji outside the basic plane uses two of the 14.
  static constexpr std::size_t kNameCap = 14;
  static constexpr std::size_t kDescrCap = 70;
  // These alerts show when typing passes a cap; their numbers must match kNameCap and kDescrCap.
  static constexpr const char* kNameTooLong = "昵称不能超过14个字";
  static constexpr const char* kDescrTooLong = "简介不能超过70个字";

  static std::shared_ptr<EditInfoViewController> initWithChangeType(NSInteger type);
  ~EditInfoViewController() override;

  NSInteger editType() const { return editType_; }
  void setEditType(NSInteger type) { editType_ = type; }
  const std::string& name() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& descr() const { return descr_; }
  void setDescr(const std::string& descr) { descr_ = descr; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void done();
  void dismiss();
  void ZavoAlertView_didClickButtonForIndex(ZavoAlertView& alertView, NSInteger index) override;
  void textFiledEditChanged(const NSNotification& notification);
  void textViewEditChanged(const NSNotification& notification);

  std::shared_ptr<UITextField> NameTf() const { return NameTf_; }
  void setNameTf(const std::shared_ptr<UITextField>& v) { NameTf_ = v; }
  std::shared_ptr<UITextView> descrTv() const { return descrTv_; }
  void setDescrTv(const std::shared_ptr<UITextView>& v) { descrTv_ = v; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  void setNameLabel(const std::shared_ptr<UILabel>& v) { nameLabel_ = v; }
  std::shared_ptr<UILabel> ncNubLab() const { return ncNubLab_; }
  void setNcNubLab(const std::shared_ptr<UILabel>& v) { ncNubLab_ = v; }
  std::shared_ptr<UILabel> numbLabel() const { return numbLabel_; }
  void setNumbLabel(const std::shared_ptr<UILabel>& v) { numbLabel_ = v; }
  std::shared_ptr<UILabel> noneLab() const { return noneLab_; }
  void setNoneLab(const std::shared_ptr<UILabel>& v) { noneLab_ = v; }
  // Created in viewDidLoad and null before then.
  std::shared_ptr<UIBarButtonItem> saveItem() const { return saveItem_; }

  static void registerLayoutClasses();

 private:
  // Defaults to nickname editing when setEditType is never called.
  NSInteger editType_ = EditInfoTypeName;
  // This starting text is copied into the fields only in viewDidLoad, so setting it after load
  // does not change what is shown.
  std::string name_;
  std::string descr_;
  // The layout registry fills these outlets; any of them may be null, and every use in the screen
  // checks for that.
  std::shared_ptr<UITextField> NameTf_;
  std::shared_ptr<UITextView> descrTv_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UILabel> ncNubLab_;
  std::shared_ptr<UILabel> numbLabel_;
  std::shared_ptr<UILabel> noneLab_;
  std::shared_ptr<UIBarButtonItem> saveItem_;
};

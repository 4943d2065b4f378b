// The profile editor against a scripted server: its rows from the profile
// reply, the saved avatar, the editors the rows open, the picture sheet, the
// cover kept on the phone and the avatar upload.

#include <gtest/gtest.h>

#include "app/base/storage/Path.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/TableViewCellWithAvatar.h"
#include "app/people/TableViewCellWithTextField.h"
#include "app/people/TableViewCellWithTextView.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/server/NotAMessage.h"
#include "tests/app/people/ProfileTestSupport.h"

namespace {

// Builds a square of side × side RGBA pixels with every byte set to grey, so alpha takes that
// value too. The buffer is four bytes a pixel: side 40 gives 6,400 bytes. Tests tell pictures
// apart only by their size.
std::shared_ptr<UIImage> square(std::size_t side, std::uint8_t grey = 0x80) {
  return UIImage::imageWithPixels(side, side, CGPixelFormat::RGBA8Premultiplied, Bytes(side * side * 4, grey));
}

// Joins a file name onto Path::imageDirectory() with a "/". Both the files that SetUp removes and
// the files the tests check are built through it.
std::string imageFile(const char* name) { return Path::imageDirectory() + "/" + name; }

// The success payload of a person with id "1" and the avatar path "/a/1.jpg". The first test looks
// for that path in avatarURL(), and the lost-reply test replaces it to stand for a stored upload.
Value profile(const std::string& name, const std::string& descr) {
  return {{"user_id", "1"}, {"user_name", name}, {"descr", descr}, {"user_avatar", "/a/1.jpg"}};
}

// The fixture removes files kept from earlier tests. It puts a blank screen under the editor, so a
// closed editor leaves another controller on top.
class EditPersonalInfoViewControllerTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Without this, a saved avatar from an earlier test would make hassavedpath() true, and a
    // saved cover would pass the fileExistsAtPath checks before anything was picked.
    for (const char* file : {EditPersonalInfoViewController::kSavedAvatarFile, EditPersonalInfoViewController::kSavedPostFile})
      (void)NSFileManager::defaultManager()->removeItemAtPath(imageFile(file));
    // Clears the camera availability and the scripted camera picture. Until a test sets them
    // again, taking a photo finds no camera, which is what
    // WithoutACameraTakingAPhotoOnlyClosesTheSheet relies on.
    UIImagePickerController::resetForTesting();
    navigation->setNavigationBarHidden(false);
    // The blank root is what top() returns once the editor closes. The upload tests check for that
    // with EXPECT_NE(top(), editor).
    navigation->pushViewController_animated(std::make_shared<UIViewController>(), false);
  }
  // The profile reply must be scripted before the push. The first test finds the user_profile
  // request already sent once open returns.
  std::shared_ptr<EditPersonalInfoViewController> open(const Reply& reply) {
    server.reply("SjUserCenter", "user_profile", reply);
    auto editor = EditPersonalInfoViewController::init();
    push(editor);
    return editor;
  }
  // Lays the table out first, so the cell of section 0 at that index exists. The cast yields null
  // when the row holds a different cell class, which the ASSERT_TRUE checks catch.
  template <class Cell>
  static std::shared_ptr<Cell> row(EditPersonalInfoViewController& editor, NSInteger index) {
    const auto table = editor.tableView();
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(index, 0)));
  }
  // Back on the editor after a modal picker closed: the screen appears again.
  void pickerClosed() {
    // One second lets the dismissal animation end. runUntilIdle then drains the work the
    // reappearing editor queues.
    RunLoopTesting::advance(1);
    RunLoopTesting::runUntilIdle();
  }
  // Taps a sheet button by its title. It waits one second for the picker to be presented and
  // returns it, or null when nothing was presented.
  std::shared_ptr<UIImagePickerController> pickFromSheet(EditPersonalInfoViewController& editor,
                                                         const char* source) {
    EXPECT_TRUE(Finger::tap(source));
    RunLoopTesting::advance(1);
    return std::dynamic_pointer_cast<UIImagePickerController>(editor.presentedViewController());
  }
};

// The rows are: 0 the avatar, 1 the nickname field, 2 the intro text view and 3 the cover row. 完成
// stays disabled until a new avatar is picked.
TEST_F(EditPersonalInfoViewControllerTest, RowsShowTheProfileAndDoneWaitsForANewAvatar) {
  // Resetting MobClick makes the last page event this editor's own page start (true), not a
  // leftover from an earlier test.
  MobClick::resetForTesting();
  const auto editor = open(success(profile("小明", "爱拍照")));
  EXPECT_EQ(sent("SjUserCenter", "user_profile", "access_token"), std::vector<std::string>{kToken});
  EXPECT_EQ(editor->title(), "基本信息");
  EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, "编辑资料总页面"}));
  EXPECT_FALSE(editor->doneItem()->isEnabled());
  EXPECT_EQ(editor->tableView()->numberOfRowsInSection(0), 4);

  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "小明");
  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->staticLabel()->text(), "昵称");
  EXPECT_EQ(row<TableViewCellWithTextView>(*editor, 2)->textView()->text(), "爱拍照");
  // The intro is changed only through the editor that its row button opens, never in place.
  EXPECT_FALSE(row<TableViewCellWithTextView>(*editor, 2)->textView()->isEditable());
  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 3)->staticLabel()->text(), "编辑封面");
  ASSERT_TRUE(editor->avatarURL());
  EXPECT_NE(editor->avatarURL()->find("/a/1.jpg"), std::string::npos);
}

// Rows 1 and 3 use the same cell class. A reused cell could therefore bring the nickname into the
// cover row, so four reloads check that row 3 clears its field every time.
TEST_F(EditPersonalInfoViewControllerTest, TheCoverRowShowsItsOwnTitleAfterReloads) {
  const auto editor = open(success(profile("小明", "爱拍照")));
  for (int reload = 0; reload < 4; ++reload) {
    SCOPED_TRACE(reload);
    const auto cover = row<TableViewCellWithTextField>(*editor, 3);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->staticLabel()->text(), "编辑封面");
    EXPECT_EQ(cover->textField()->text(), "") << "never the nickname of a reused row";
    EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "小明");
    editor->tableView()->reloadData();
  }
}

TEST_F(EditPersonalInfoViewControllerTest, ASavedAvatarWinsOverTheServersPicture) {
  // The saved file is 40 × 40 at full JPEG quality. That size is what tells it apart from any
  // picture the server's avatar path would load.
  const Bytes jpeg = UIImageJPEGRepresentation(square(40, 0x20), 1.0);
  ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
      jpeg, imageFile(EditPersonalInfoViewController::kSavedAvatarFile), true));
  const auto editor = open(success(profile("小明", "")));
  EXPECT_TRUE(editor->hassavedpath());
  const auto shown = row<TableViewCellWithAvatar>(*editor, 0)->avatar()->image();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->size(), CGSizeMake(40, 40));
}

TEST_F(EditPersonalInfoViewControllerTest, AFailedProfileLeavesTheRowsEmptyAndTheEditorsUsable) {
  // A refusal with a message shows the server's own text as the toast.
  const auto editor = open(refusal("请先登录"));
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"请先登录"});
  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "");
  // The nickname editor still opens after a failed read, with nothing to edit.
  ASSERT_TRUE(Finger::tap(row<TableViewCellWithTextField>(*editor, 1)->btn()));
  RunLoopTesting::advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<EditInfoViewController>(top()));
}

// A profile reply that holds no person (data without the user, an empty id,
// data that is no dictionary) is a failed read: the failure toast, and the
// rows keep the nickname and intro they showed rather than offer empty ones.
TEST_F(EditPersonalInfoViewControllerTest, AProfileReplyWithoutThePersonFailsAndTheRowsStay) {
  // Starts from a full profile and blanks only the id, so the id alone makes the reply fail.
  Value emptyId = profile("", "");
  emptyId["user_id"] = "";
  const struct {
    const char* what;
    Value data;
  } cases[] = {{"data without the user", {{"total_page", 1}, {"total_count", 0}}},
               {"an empty id", emptyId},
               {"data a text", "abc"}};
  // Opens with a good profile first, so the rows have text that a failed reread must keep.
  const auto editor = open(success(profile("小明", "爱拍照")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops any toast left from the earlier case, so each case sees only its own.
    takeToasts();
    // A saved nickname elsewhere has the editor read the profile again.
    server.reply("SjUserCenter", "user_profile", success(c.data));
    NSNotificationCenter::defaultCenter().postNotificationName(EditPersonalInfoViewController::kChangeSucceed);
    waitForReplies();
    // These replies have status success, yet they show the network-failure toast rather than any
    // server text.
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"网络连接失败!"});
    EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "小明");
    EXPECT_EQ(row<TableViewCellWithTextView>(*editor, 2)->textView()->text(), "爱拍照");
  }
}

// Without a text for the user the refusal says it failed in our words:
// never a number, a dump of what the server sent, or "(null)".
TEST_F(EditPersonalInfoViewControllerTest, ARefusedProfileWithoutATextSaysItFailedInOurWords) {
  // Each kind from notAMessageKinds() puts something other than usable text where the refusal's
  // message goes. Every one of them must end in the same fixed toast.
  for (const auto& kind : notAMessageKinds()) {
    SCOPED_TRACE(kind.name);
    const auto editor = open(Reply::json(refusalWith(kind)));
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"用户信息加载失败"});
    // The refusal toast leaves the editor open.
    EXPECT_EQ(top(), editor);
    // Pops this editor before the next kind opens a new one on the blank root.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

// A profile without an intro and with a dictionary for a name, as a faulty
// server sends it: neither row shows "(null)" or a dump, and saving either
// through its editor sends nothing of them back.
TEST_F(EditPersonalInfoViewControllerTest, AnAbsentIntroAndANameThatIsNoTextAreNeitherShownNorSent) {
  // user_name is a dictionary and descr is absent altogether. Both must reach the rows as empty
  // text.
  const Value reply = {
      {"user_id", "1"}, {"user_name", {{"comment_me_list", 1}, {"at_me_list", 0}}}, {"user_avatar", "/a/1.jpg"}};
  const auto editor = open(success(reply));
  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "");
  EXPECT_EQ(row<TableViewCellWithTextView>(*editor, 2)->textView()->text(), "");
  const struct {
    NSInteger row;
    const char* field;
  } cases[] = {{2, "descry"}, {1, "user_name"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const auto button = c.row == 1 ? row<TableViewCellWithTextField>(*editor, 1)->btn()
                                   : row<TableViewCellWithTextView>(*editor, 2)->btn();
    ASSERT_TRUE(Finger::tap(button));
    RunLoopTesting::advance(1);
    const auto opened = std::dynamic_pointer_cast<EditInfoViewController>(top());
    ASSERT_TRUE(opened);
    // Both editors start empty, whichever row opened them, since neither value was usable text.
    EXPECT_EQ(opened->name(), "");
    EXPECT_EQ(opened->descr(), "");
    // Scripted afresh each pass, because each save uses up one edit_profile reply.
    server.reply("SjUserCenter", "edit_profile", success(Value::object()));
    ASSERT_TRUE(Finger::tap("保存"));
    waitForReplies();
    RunLoopTesting::advance(1);
    // The field must have been sent, and its last value must be empty, not a dump of the
    // dictionary.
    ASSERT_FALSE(sent("SjUserCenter", "edit_profile", c.field).empty());
    EXPECT_EQ(sent("SjUserCenter", "edit_profile", c.field).back(), "");
    // Saving closes the sub-editor and returns to this editor.
    EXPECT_EQ(top(), editor);
  }
}

// A reply nested far deeper than any the server sends (a name of 12,000
// arrays) is an unreadable reply: the call fails as one, nothing crashes.
TEST_F(EditPersonalInfoViewControllerTest, AReplyNestedTooDeepFailsAsAnUnreadableOne) {
  // 12,000 opening brackets, then 12,000 closing ones: 24,000 characters of arrays nested 12,000
  // deep.
  const std::string deepName = std::string(12000, '[') + std::string(12000, ']');
  // The raw JSON text carries the nesting as sent, with status 1 and the id present. Only the
  // depth makes the reply unreadable.
  const auto editor = open(Reply::text(R"({"status":1,"data":{"user_id":"1","user_name":)" + deepName + "}}",
                                       "application/json"));
  // The reply is unreadable, so it gets the network-failure toast, never a server text.
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"网络连接失败!"});
  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "");
  EXPECT_EQ(top(), editor);
}

TEST_F(EditPersonalInfoViewControllerTest, RowButtonsOpenTheEditorOfTheirKindWithTheCurrentText) {
  struct Case {
    NSInteger row;
    NSInteger type;
    const char* name;
    const char* descr;
  };
  // The nickname row opens a name editor that is given only the name. The intro row opens a descr
  // editor that is given only the intro.
  const Case cases[] = {{1, EditInfoTypeName, "小明", ""}, {2, EditInfoTypeDescr, "", "爱拍照"}};
  const auto editor = open(success(profile("小明", "爱拍照")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const auto button = c.row == 1 ? row<TableViewCellWithTextField>(*editor, 1)->btn()
                                   : row<TableViewCellWithTextView>(*editor, 2)->btn();
    ASSERT_TRUE(Finger::tap(button));
    RunLoopTesting::advance(1);
    const auto opened = std::dynamic_pointer_cast<EditInfoViewController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->editType(), c.type);
    EXPECT_EQ(opened->name(), c.name);
    EXPECT_EQ(opened->descr(), c.descr);
    // Returns to the editor before the next row's button is tapped.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

TEST_F(EditPersonalInfoViewControllerTest, ASavedNicknameComesBackReloaded) {
  const auto editor = open(success(profile("小明", "")));
  // The second reply is scripted before the notification, so the reread that the notification
  // starts gets the new nickname.
  server.reply("SjUserCenter", "user_profile", success(profile("大明", "")));
  NSNotificationCenter::defaultCenter().postNotificationName("changesucceed");
  waitForReplies();
  EXPECT_EQ(editor->userName(), "大明");
  EXPECT_EQ(row<TableViewCellWithTextField>(*editor, 1)->textField()->text(), "大明");
}

TEST_F(EditPersonalInfoViewControllerTest, ACoverIsKeptOnThePhoneAndClosesTheEditor) {
  const auto editor = open(success(profile("小明", "")));
  const auto before = posted("changesucceed").size();
  // Row 3's button opens the picture sheet for the cover, not for the avatar.
  ASSERT_TRUE(Finger::tap(row<TableViewCellWithTextField>(*editor, 3)->btn()));
  // 0.2 s is enough for the sheet to be on screen before its place is checked.
  RunLoopTesting::advance(0.2);
  EXPECT_FALSE(editor->isAvatar());
  EXPECT_EQ(editor->actionView()->superview(), window);
  // The sheet's top sits kSheetHeight above 568, so its bottom meets the bottom of a window 568
  // points tall.
  EXPECT_EQ(editor->actionView()->frame().origin.y, 568 - EditPersonalInfoViewController::kSheetHeight);

  // Without a camera, 拍照 presents no picker; see the next test.
  UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
  const auto picker = pickFromSheet(*editor, "拍照");
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->allowsEditing());
  ASSERT_TRUE(picker->takePicture());
  pickerClosed();
  // The cover is written to kSavedPostFile. No request carries it, as the edit_profile check below
  // shows.
  EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(imageFile(EditPersonalInfoViewController::kSavedPostFile)));
  // Exactly one more changesucceed is posted, so screens that show the cover read it again.
  EXPECT_EQ(posted("changesucceed").size(), before + 1);
  EXPECT_NE(top(), editor);
  EXPECT_TRUE(server.requests("SjUserCenter", "edit_profile").empty());
  // Both overlays of the sheet are gone from the window once the picker closes.
  EXPECT_EQ(editor->tempView()->superview(), nullptr);
  EXPECT_EQ(editor->alphaView()->superview(), nullptr);
}

TEST_F(EditPersonalInfoViewControllerTest, WithoutACameraTakingAPhotoOnlyClosesTheSheet) {
  const auto editor = open(success(profile("小明", "")));
  // Tapping the avatar opens the same sheet, with isAvatar() true.
  ASSERT_TRUE(Finger::tap(row<TableViewCellWithAvatar>(*editor, 0)->avatar()));
  RunLoopTesting::advance(0.3);
  EXPECT_TRUE(editor->isAvatar());
  EXPECT_EQ(editor->tempView()->superview(), window);
  ASSERT_TRUE(Finger::tap("拍照"));
  RunLoopTesting::advance(1);
  // No camera was made available, so no picker is presented and the sheet simply goes away.
  EXPECT_EQ(editor->presentedViewController(), nullptr);
  EXPECT_EQ(editor->tempView()->superview(), nullptr);
  EXPECT_EQ(editor->actionView()->superview(), nullptr);
}

// Each case picks a camera picture of the given side. The upload is at most 900 a side, while the
// file kept on the phone keeps the full side: 1200 is sent as 900, and 600 as 600.
TEST_F(EditPersonalInfoViewControllerTest, APickedAvatarIsKeptWholeAndSentAtMostNineHundred) {
  struct Case {
    std::size_t side;
    std::size_t sent;
  };
  for (const Case c : {Case{1200, 900}, Case{600, 600}}) {
    SCOPED_TRACE(c.side);
    // Clears the replies and requests of the earlier case, so the counts below belong to this one.
    server.reset();
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
    UIImagePickerController::setCameraPicture(square(c.side));
    const auto editor = open(success(profile("小明", "")));
    ASSERT_TRUE(Finger::tap(row<TableViewCellWithAvatar>(*editor, 0)->avatar()));
    RunLoopTesting::advance(0.3);
    const auto picker = pickFromSheet(*editor, "拍照");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::Camera);
    ASSERT_TRUE(picker->takePicture());
    pickerClosed();
    ASSERT_TRUE(editor->avatarImage());
    // The row shows the very image the editor holds, before anything is uploaded.
    EXPECT_EQ(row<TableViewCellWithAvatar>(*editor, 0)->avatar()->image(), editor->avatarImage());
    EXPECT_TRUE(editor->doneItem()->isEnabled());

    // edit_profile answers once. user_profile answers every reread, because the upload is followed
    // by a fresh profile read.
    server.reply("SjUserCenter", "edit_profile", success(Value::object()));
    // The profile as read again once the server holds the new avatar.
    server.replyByDefault("SjUserCenter", "user_profile", success(profile("小明", "")));
    const std::size_t told = posted("changesucceed").size();
    ASSERT_TRUE(Finger::tap("完成"));
    waitForReplies();
    const auto files = sent("SjUserCenter", "edit_profile", "avatar_file");
    ASSERT_EQ(files.size(), 1u);
    // Bad base64 turns into empty bytes, so the ASSERT_TRUE below stops the test instead of
    // decoding garbage.
    const auto uploaded = UIImage::imageWithData(Base64::decode(files[0]).value_or(Bytes{}));
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->size(), CGSizeMake(c.sent, c.sent));
    // The field name "avtar_file_extension" is the one that is sent. The lost-reply test counts
    // uploads by it.
    EXPECT_EQ(sent("SjUserCenter", "edit_profile", "avtar_file_extension"), std::vector<std::string>{"jpg"});
    const auto kept = UIImage::imageWithContentsOfFile(imageFile(EditPersonalInfoViewController::kSavedAvatarFile));
    ASSERT_TRUE(kept);
    // The kept file is the picture as taken, not the reduced upload.
    EXPECT_EQ(kept->size(), CGSizeMake(c.side, c.side));
    EXPECT_NE(top(), editor);
    // Every screen that shows the avatar (我的's header) reads it again.
    EXPECT_EQ(posted("changesucceed").size(), told + 1);
  }
}

// A refused upload leaves the picture pending. The editor stays, 完成 stays enabled, and the file
// saved on the phone remains.
TEST_F(EditPersonalInfoViewControllerTest, ARefusedAvatarKeepsTheEditorToBeSentAgain) {
  const auto editor = open(success(profile("小明", "")));
  ASSERT_TRUE(Finger::tap(row<TableViewCellWithAvatar>(*editor, 0)->avatar()));
  RunLoopTesting::advance(0.3);
  UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
  const auto picker = pickFromSheet(*editor, "拍照");
  ASSERT_TRUE(picker);
  ASSERT_TRUE(picker->takePicture());
  pickerClosed();
  server.reply("SjUserCenter", "edit_profile", refusal("头像格式不对"));
  ASSERT_TRUE(Finger::tap("完成"));
  waitForReplies();
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"头像格式不对"});
  EXPECT_EQ(top(), editor);
  EXPECT_TRUE(editor->doneItem()->isEnabled()) << "a picture the server did not take may be sent again";
  // The avatar file already exists after a refused upload, so the picture is kept on the phone
  // whatever the server answers.
  EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(imageFile(EditPersonalInfoViewController::kSavedAvatarFile)));
}

// An upload whose reply is lost and whose profile read fails too leaves the
// server's avatar unknown: the next 完成 reads the profile before it sends
// the picture again, and sends nothing when the server already has it.
TEST_F(EditPersonalInfoViewControllerTest, ASecondDoneAfterALostReplyAsksBeforeSendingThePictureAgain) {
  const struct {
    const char* name;
    // The avatar the server holds when the second 完成 asks.
    const char* held;
    std::size_t uploads;
  } cases[] = {{"the first upload was stored", "/uploads/9.jpg", 1}, {"it was not", "/a/1.jpg", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
    UIImagePickerController::setCameraPicture(square(60));
    const auto editor = open(success(profile("小明", "")));
    ASSERT_TRUE(Finger::tap(row<TableViewCellWithAvatar>(*editor, 0)->avatar()));
    RunLoopTesting::advance(0.3);
    const auto picker = pickFromSheet(*editor, "拍照");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->takePicture());
    pickerClosed();

    // The upload gets no answer, and the profile read that follows gets a 500. The server's avatar
    // is therefore unknown.
    server.reply("SjUserCenter", "edit_profile", Reply::unanswered());
    server.reply("SjUserCenter", "user_profile", Reply::status(500));
    ASSERT_TRUE(Finger::tap("完成"));
    waitForReplies();
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"网络连接失败!"});
    EXPECT_EQ(top(), editor);
    // 完成 remains enabled, so the user can try again.
    ASSERT_TRUE(editor->doneItem()->isEnabled());

    Value now = profile("小明", "");
    now["user_avatar"] = c.held;
    // Scripted by default, since the second 完成 may read the profile more than once.
    server.replyByDefault("SjUserCenter", "user_profile", success(now));
    server.reply("SjUserCenter", "edit_profile", success(Value::object()));
    ASSERT_TRUE(Finger::tap("完成"));
    waitForReplies();
    // Counts every upload of the case, the lost one included.
    EXPECT_EQ(sent("SjUserCenter", "edit_profile", "avtar_file_extension").size(), c.uploads);
    EXPECT_NE(top(), editor) << "the server holds the new avatar";
    EXPECT_TRUE(takeToasts().empty());
    // Rebuilds the stack that SetUp made: the root, then a blank screen for the next case's
    // editor.
    navigation->popToRootViewControllerAnimated(false);
    navigation->pushViewController_animated(std::make_shared<UIViewController>(), false);
  }
}

TEST_F(EditPersonalInfoViewControllerTest, NicknameFieldIsCutAtThirteen) {
  const auto editor = open(success(profile("", "")));
  const auto field = row<TableViewCellWithTextField>(*editor, 1)->textField();
  ASSERT_TRUE(field->becomeFirstResponder());
  // Typing 14 characters keeps the first 13 and shows kTooLongToast.
  ASSERT_TRUE(field->type(std::string(14, 'x')));
  EXPECT_EQ(field->text(), std::string(13, 'x'));
  EXPECT_EQ(takeToasts(), std::vector<std::string>{EditPersonalInfoViewController::kTooLongToast});
  // An emoji that would be cut in two goes whole.
  field->setText("");
  // Twelve characters and an emoji that the 13 limit would split. The field keeps only the twelve.
  ASSERT_TRUE(field->type(std::string(12, 'x') + "😀"));
  EXPECT_EQ(field->text(), std::string(12, 'x'));
  // Clears the toast this typing shows, without checking it.
  takeToasts();
}

}  // namespace

/*
 * Loads JSON layout files into live objects and checks what each load produces. App classes are
 * registered by name with a platform base, along with the outlets and actions a file may use.
 * UINib takes a file's text directly or finds "<name>.layout.json" in a bundle folder. Each
 * instantiation builds fresh objects, applies properties, binds outlets and actions by object id,
 * then wakes children before their parents. The fixture registers the classes and points UINib at
 * a temporary folder before each test. A faulty file must yield an error naming the file, no
 * objects and no wake-ups.
 */
#include <chrono>
#include <filesystem>
#include <fstream>

#include "ListTestSupport.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITextField.h"

namespace {

// Stands for an app cell made from a layout file: weak outlets, an action,
// and a wake-up that relies on the outlets.
class FansCell : public UITableViewCell {
 public:
  // Outlets are held weakly, so they never keep a view alive; lock() yields null once no other
  // owner holds the view.
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
  void setNameLabel(const std::shared_ptr<UILabel>& l) { nameLabel_ = l; }
  std::shared_ptr<UIImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<UIImageView>& v) { avatar_ = v; }
  std::shared_ptr<UIButton> fansButton() const { return fansButton_.lock(); }
  void setFansButton(const std::shared_ptr<UIButton>& b) { fansButton_ = b; }

  // Records this cell's place in the shared wake order and whether every outlet was bound by then;
  // the "(null)" text shows that this ran, since the file gives the label no text.
  void awakeFromNib() override {
    order.push_back("FansCell");
    outletsAtWake = nameLabel() && avatar() && fansButton();
    if (auto l = nameLabel()) l->setText("(null)");
  }
  // Bound under the selector "follow:", which a file's action must name exactly.
  void follow(UIControl&) { ++follows; }

  bool outletsAtWake = false;
  int follows = 0;
  // Static and shared by every FansCell and WakingButton, so it collects the wake order across a
  // whole load; SetUp and the error cases clear it before use.
  static inline std::vector<std::string> order;

 private:
  std::weak_ptr<UILabel> nameLabel_;
  std::weak_ptr<UIImageView> avatar_;
  std::weak_ptr<UIButton> fansButton_;
};

// A button subclass that styles itself when it wakes.
class WakingButton : public UIButton {
 public:
  void awakeFromNib() override { FansCell::order.push_back("WakingButton"); }
};

// An app's text field, registered by name with its platform base.
class TypeTextField : public UITextField {};

class LoginScreen : public UIViewController {
 public:
  // A strong pointer, unlike FansCell's weak outlets; it is filled through the "hint" owner
  // outlet.
  std::shared_ptr<UILabel> hint;
  void confirm() { ++confirmed; }
  int confirmed = 0;
};

// Each base name lets a file set the base class's properties on the app class; a file naming an
// outlet or action not registered here gets an error.
void registerTestClasses() {
  LayoutClassRegistry::registerClass<FansCell>("FansCell", "UITableViewCell")
      .outlet("nameLabel", &FansCell::setNameLabel)
      .outlet("avatar", &FansCell::setAvatar)
      .outlet("fansButton", &FansCell::setFansButton)
      .action("follow:", &FansCell::follow);
  LayoutClassRegistry::registerClass<WakingButton>("WakingButton", "UIButton");
  LayoutClassRegistry::registerClass<TypeTextField>("TypeTextField", "UITextField");
  // The template argument names the view type this outlet accepts.
  LayoutClassRegistry::registerClass<LoginScreen>("LoginScreen", "UIViewController")
      .outlet<UILabel>("hint", [](LoginScreen& s, const std::shared_ptr<UILabel>& l) { s.hint = l; })
      .action("confirm", &LoginScreen::confirm);
}

// Two top-level objects: the 10 by 10 spare view first and the cell last, so instantiating the
// first and the last pick different objects. Ids such as "name" and "cell" are what the outlets
// and action targets refer to.
const char* kFansCell = R"({
  "objects": [
    {"class": "UIView", "id": "spare", "frame": [0, 0, 10, 10]},
    {"class": "FansCell", "id": "cell", "frame": [0, 0, 320, 60],
     "properties": {"reuseIdentifier": "fans", "backgroundColor": [248, 248, 250], "selectionStyle": "none"},
     "outlets": {"nameLabel": "name", "avatar": "avatar", "fansButton": "button"},
     "subviews": [
       {"class": "UIImageView", "id": "avatar", "frame": [8, 5, 50, 50], "properties": {"cornerRadius": 25}},
       {"class": "UILabel", "id": "name", "frame": [66, 10, 200, 21],
        "properties": {"font": {"size": 16, "bold": true}, "textColor": "#333333", "numberOfLines": 2}},
       {"class": "WakingButton", "id": "button", "frame": [270, 15, 30, 30],
        "properties": {"titles": {"normal": "+关注", "selected": "取消关注"}},
        "actions": [{"event": "touchUpInside", "target": "cell", "selector": "follow:"}]}
     ]}
  ]
})";

}  // namespace

class LayoutFileTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    registerTestClasses();
    FansCell::order.clear();
    // The process id keeps concurrent test runs out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("zavo-layouts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // From here on, named layouts are looked up in this folder.
    UINib::setBundle(NSBundle::bundleWithPath(folder_.string()));
  }
  void TearDown() override {
    UINib::setBundle(nullptr);
    std::filesystem::remove_all(folder_);
    ListTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the next load.
    std::ofstream(folder_ / (name + ".layout.json")) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(LayoutFileTest, ACellLoadsWithItsOutletsBoundBeforeItWakes) {
  NSError error;
  auto nib = UINib::nibWithText("FansCell", kFansCell);
  // The last top-level object is the cell; on failure, the error explains the null result.
  auto cell = std::dynamic_pointer_cast<FansCell>(nib->instantiateLastTopLevelObject(nullptr, &error));
  ASSERT_TRUE(cell) << error.localizedDescription;
  EXPECT_TRUE(cell->outletsAtWake);
  // WakingButton sits inside the cell, so it wakes first.
  EXPECT_EQ(FansCell::order, (std::vector<std::string>{"WakingButton", "FansCell"})) << "children wake first";
  EXPECT_EQ(cell->reuseIdentifier(), "fans");
  EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
  EXPECT_EQ(cell->backgroundColor(), UIColor::rgb255(248, 248, 250));

  auto name = cell->nameLabel();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->superview(), cell->contentView()) << "a cell's subviews go into its content view";
  EXPECT_EQ(name->frame(), CGRectMake(66, 10, 200, 21));
  EXPECT_TRUE(name->font().isBold());
  EXPECT_EQ(name->textColor(), UIColor::rgb255(0x33, 0x33, 0x33));
  // Written by awakeFromNib through the bound outlet.
  EXPECT_EQ(name->text(), "(null)");
  EXPECT_EQ(cell->avatar()->layer()->cornerRadius(), 25);
  EXPECT_EQ(cell->fansButton()->titleForState(UIControlStateSelected), "取消关注");

  // The button's action names target "cell" by id, so the event reaches this cell's follow:.
  cell->fansButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(cell->follows, 1);

  auto first = nib->instantiateFirstTopLevelObject(nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame().size, CGSizeMake(10, 10));
  // A second load of the same nib yields a different cell object.
  EXPECT_NE(std::dynamic_pointer_cast<FansCell>(nib->instantiateLastTopLevelObject(nullptr)), cell)
      << "each instantiation makes new objects";
}

TEST_F(LayoutFileTest, ATableDequeuesCellsFromARegisteredFile) {
  write("FansCell", kFansCell);
  auto source = std::make_shared<RowSource>();
  source->sections = RowSource::named({{"a"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 200));
  // Cells for "row" come from the file that the bundle finds in the fixture's folder.
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("FansCell"), "row");
  auto cell = std::dynamic_pointer_cast<FansCell>(table->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->outletsAtWake);
  // The file gives 320 by 60, but the table sets the frame to its own row, 320 by 44.
  EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 320, 44));
}

TEST_F(LayoutFileTest, AFileIsReadAgainOnlyWhenItChanges) {
  const auto layout = [](const std::string& text) {
    return R"({"objects": [{"class": "UILabel", "frame": [0, 0, 100, 20], "properties": {"text": ")" + text + R"("}}]})";
  };
  const auto shown = [] {
    NSError error;
    const auto nib = UINib::nibWithNibName_bundle("Hint");
    const auto label = std::dynamic_pointer_cast<UILabel>(nib->instantiateFirstTopLevelObject(nullptr, &error));
    return label ? label->text() : "error: " + error.localizedDescription;
  };
  const auto path = folder_ / "Hint.layout.json";
  write("Hint", layout("一"));
  EXPECT_EQ(shown(), "一");
  EXPECT_EQ(shown(), "一");
  // Rewritten with as many bytes: its time tells.
  const auto before = std::filesystem::last_write_time(path);
  // "一" and "二" each take three bytes in UTF-8, so this rewrite keeps the file's size.
  write("Hint", layout("二"));
  // Moved a second past the old time, because a rewrite within the clock's resolution could keep
  // the same time.
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  EXPECT_EQ(shown(), "二");
  // Longer, in the same tick of the clock: its size tells.
  write("Hint", layout("第三"));
  // Set to the same time as the last version, so the six-byte "第三" against three bytes is the only
  // difference.
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  EXPECT_EQ(shown(), "第三");
  // Broken, then mended: the error is not kept either.
  write("Hint", R"({"objects": [)");
  EXPECT_NE(shown().find("malformed JSON"), std::string::npos);
  write("Hint", layout("四"));
  EXPECT_EQ(shown(), "四");
}

TEST_F(LayoutFileTest, AScreenLoadsItsViewFromItsOwnFile) {
  write("LoginScreen", R"({
    "objects": [{"class": "UIView", "id": "root", "frame": [0, 0, 320, 568], "subviews": [
      {"class": "UILabel", "id": "hint", "frame": [20, 100, 280, 20], "properties": {"text": "请输入手机号"}},
      {"class": "UIButton", "id": "go", "frame": [20, 200, 280, 44], "properties": {"title": "登录"},
       "actions": [{"event": "touchUpInside", "target": "owner", "selector": "confirm"}]}]}],
    "ownerOutlets": {"view": "root", "hint": "hint"}
  })");
  auto screen = std::make_shared<LoginScreen>();
  // With a nib name, the view comes from "LoginScreen.layout.json": "ownerOutlets" bind the root
  // to the screen's view and "hint" to its hint, and the "owner" target sends the button's action
  // to this screen.
  screen->setNibName("LoginScreen");
  auto window = showWindow(screen);
  pump();
  ASSERT_TRUE(screen->hint);
  EXPECT_EQ(screen->hint->text(), "请输入手机号");
  EXPECT_EQ(screen->view()->subviews().front(), screen->hint);
  // Finds the button on screen by its title and taps it.
  ASSERT_TRUE(Finger::tap("登录"));
  EXPECT_EQ(screen->confirmed, 1);
}

// TypeTextField registers no properties of its own; placeholder and keyboardType come from its
// base, UITextField.
TEST_F(LayoutFileTest, AppClassesTakeThePropertiesOfTheirRegisteredBases) {
  NSError error;
  auto field = std::dynamic_pointer_cast<TypeTextField>(
      UINib::nibWithText("Phone", R"({"objects": [{"class": "TypeTextField", "frame": [20, 80, 280, 40],
        "properties": {"placeholder": "手机号", "keyboardType": "numberPad", "tag": 1, "hidden": false}}]})")
          ->instantiateFirstTopLevelObject(nullptr, &error));
  ASSERT_TRUE(field) << error.localizedDescription;
  EXPECT_EQ(field->placeholder(), "手机号");
  EXPECT_EQ(field->keyboardType(), UIKeyboardType::NumberPad);
  EXPECT_EQ(field->tag(), 1);
}

TEST_F(LayoutFileTest, ProblemsAreErrorsNamingTheFileAndMakeNothing) {
  struct Case {
    const char* name;
    std::string text;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"malformed", R"({"objects": [ {"class": "UIView" )", "malformed JSON"},
      {"no objects", R"({"objects": []})", "non-empty \"objects\""},
      {"unknown class", R"({"objects": [{"class": "GreenColorButton"}]})", "unknown class \"GreenColorButton\""},
      {"missing outlet",
       R"({"objects": [{"class": "FansCell", "outlets": {"nickLabel": "l"}, "subviews": [{"class": "UILabel", "id": "l"}]}]})",
       "class \"FansCell\" has no outlet \"nickLabel\""},
      {"outlet to nothing", R"({"objects": [{"class": "FansCell", "outlets": {"nameLabel": "ghost"}}]})",
       "unknown object \"ghost\""},
      {"outlet of the wrong kind",
       R"({"objects": [{"class": "FansCell", "outlets": {"nameLabel": "b"}, "subviews": [{"class": "UIButton", "id": "b"}]}]})",
       "outlet \"nameLabel\" of \"FansCell\" cannot hold \"UIButton\""},
      {"unknown property", R"({"objects": [{"class": "UILabel", "properties": {"txt": "a"}}]})",
       "class \"UILabel\" has no property \"txt\""},
      {"unreadable value", R"({"objects": [{"class": "UILabel", "properties": {"textColor": "mauve"}}]})",
       "property \"textColor\" of \"UILabel\" cannot take \"mauve\""},
      {"unknown action",
       R"({"objects": [{"class": "FansCell", "id": "c", "subviews": [{"class": "UIButton", "actions": [{"event": "touchUpInside", "target": "c", "selector": "unfollow:"}]}]}]})",
       "class \"FansCell\" has no action \"unfollow:\""},
      {"bad frame", R"({"objects": [{"class": "UIView", "frame": [0, 0, 10]}]})", "\"frame\" must be [x, y, width, height]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a wake-up is charged to the case that caused it.
    FansCell::order.clear();
    NSError error;
    auto objects = UINib::nibWithText("Broken", c.text)->instantiateWithOwner_options(nullptr, &error);
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(error.domain, UINibErrorDomain);
    // Text given directly is still named as "<name>.layout.json" in the message.
    EXPECT_NE(error.localizedDescription.find("layout file Broken.layout.json"), std::string::npos)
        << error.localizedDescription;
    EXPECT_NE(error.localizedDescription.find(c.problem), std::string::npos) << error.localizedDescription;
    // Some cases fail only after a FansCell is built; no awakeFromNib may run in those either.
    EXPECT_TRUE(FansCell::order.empty()) << "nothing woke";
  }

  NSError missing;
  // A name with no file in the folder fails in the same way, with "not found".
  EXPECT_TRUE(UINib::nibWithNibName_bundle("Nowhere")->instantiateWithOwner_options(nullptr, &missing).empty());
  EXPECT_NE(missing.localizedDescription.find("layout file Nowhere.layout.json: not found"), std::string::npos);

  // A screen whose file is missing gets a plain view, and the fault names the file.
  auto screen = std::make_shared<LoginScreen>();
  // A view loaded from a missing file still yields a plain view, and the failure is reported as
  // one fault.
  screen->setNibName("Nowhere");
  EXPECT_TRUE(screen->view());
  const auto faults = takeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].message.find("Nowhere.layout.json"), std::string::npos);
}

// The picture row's rating (the slider dragged by a finger, "打分" tapped,
// the grade answered by the loopback server) and the comment row from its
// layout file, in a window.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/base/model/ImageObject.h"
#include "app/base/model/SourceObject.h"
#include "app/base/model/SquareObject.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/works/CommentTableViewCell.h"
#include "app/works/SquareImageCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/works/WorksTestSupport.h"

namespace {

// Tests two cells loaded from their layout files into a window: the rating panel of
// SquareImageCell and the comment row. `show` instantiates a layout, moves the cell to y 64 and
// lays the window out. `workWithPhotos` builds a work with a given number of photos. In the rating
// test, binding a work hides the panel. The test then shows it, drags the slider and taps "打分".
// The grade reply is held while the progress notice is checked, then released. The notice looks
// and ends differently for a taken and a refused grade. TearDown resets the progress notice before
// the base teardown, so a notice left by one test cannot show up in the next.
class WorkCellsTest : public WorksTest {
 protected:
  void TearDown() override {
    ProgressHUD::resetForTesting();
    WorksTest::TearDown();
  }

  // The cell of that layout file, in the window under the navigation bar.
  template <class Cell>
  std::shared_ptr<Cell> show(const std::string& layout) {
    // instantiateLastTopLevelObject takes the layout's last top-level object. The cast yields null
    // when that object is not a Cell, and callers assert on that.
    NSError error;
    auto cell = std::dynamic_pointer_cast<Cell>(
        UINib::nibWithNibName_bundle(layout)->instantiateLastTopLevelObject(nullptr, &error));
    if (!cell) return nullptr;
    auto frame = cell->frame();
    // Only the origin's y moves; the cell keeps the width and height from its layout.
    frame.origin.y = 64;
    cell->setFrame(frame);
    window->addSubview(cell);
    window->layoutIfNeeded();
    return cell;
  }

  // Photo URLs run /w/0.jpg through /w/(photos-1).jpg. For example, binding workWithPhotos(9)
  // shows "9" in imgNumLabel.
  static std::shared_ptr<SquareObject> workWithPhotos(int photos) {
    auto work = SquareObject::init();
    work->source = SourceObject::init();
    for (int i = 0; i < photos; ++i) {
      auto photo = ImageObject::init();
      photo->img_url = "/w/" + std::to_string(i) + ".jpg";
      work->source->imageArray.push_back(photo);
    }
    return work;
  }
};

TEST_F(WorkCellsTest, ARatingDraggedAndSentShowsTheGradeOnlyWhenTheServerTakesIt) {
  const struct {
    const char* name;
    Reply reply;
    bool graded;
  } cases[] = {
      {"taken", success(Value::object()), true},
      {"refused", refusal("不能打分"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one window, so the server is reset and the cell is removed at the end of
    // each pass.
    server.reset();
    const auto cell = show<SquareImageCell>(SquareImageCell::kNibName);
    ASSERT_TRUE(cell);
    cell->squareImageCellBindSquareObject(workWithPhotos(9));
    EXPECT_EQ(cell->imgNumLabel()->text(), "9");
    EXPECT_EQ(cell->scoreLabel()->text(), "0.0");
    EXPECT_EQ(cell->scorePersonLabel()->text(), "没有人为此作品打分");
    EXPECT_TRUE(cell->sliderView()->isHidden()) << "every bind hides the panel";

    // The owner offers the panel; a finger drags the slider to the right.
    cell->sliderView()->setHidden(false);
    const auto slider = cell->scoresSlider();
    const float before = slider->value();
    CGPoint start;
    ASSERT_TRUE(Finger::touchPoint(slider, start));
    // The finger drags 60 points right from the slider's touch point, so the value must grow. The
    // score label shows it with two decimals, so 0.5 would read "0.50".
    ASSERT_TRUE(Finger::swipe(start, CGPointMake(start.x + 60, start.y)));
    EXPECT_GT(slider->value(), before);
    EXPECT_EQ(cell->sliderScoreLabel()->text(), fmt::format("{:.2f}", slider->value()));

    // The reply is held so the black-masked "正在打分~" notice can be seen while the call is out.
    server.reply("", "", c.reply.heldUntil("grade"));
    ASSERT_TRUE(Finger::tap("打分")) << Finger::lastError();
    EXPECT_TRUE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::status(), "正在打分~");
    EXPECT_EQ(ProgressHUD::maskType(), ProgressHUDMaskType::Black);
    server.release("grade");
    waitForReplies();

    EXPECT_EQ(cell->scoreLabel()->text(), c.graded ? "65.28" : "0.0");
    EXPECT_EQ(cell->scorePersonLabel()->text(), c.graded ? "70人为此作品打分" : "没有人为此作品打分");
    EXPECT_EQ(cell->sliderView()->isHidden(), c.graded);
    if (c.graded) {
      EXPECT_FALSE(ProgressHUD::isVisible());
    } else {
      EXPECT_EQ(ProgressHUD::look(), ProgressHUD::Look::Info);
      EXPECT_EQ(ProgressHUD::status(), SquareImageCell::kGradeFailed) << "not without a word";
      // A refused grade leaves an info notice with the cell's failure text, and that notice must
      // be gone after 5 s with no tap.
      RunLoopTesting::advance(5);
      EXPECT_FALSE(ProgressHUD::isVisible()) << "the notice goes by itself";
    }
    cell->removeFromSuperview();
  }
}

TEST_F(WorkCellsTest, TheCommentRowGrowsWithItsTextAndItsButtonKeepsItsPicture) {
  const auto cell = show<CommentTableViewCell>(CommentTableViewCell::kNibName);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->avatar()->image()->name(), "logo");
  const auto button = cell->commentButton();
  EXPECT_EQ(button->imageForState(UIControlStateNormal)->name(), "comment");
  EXPECT_EQ(button->imageForState(UIControlStateSelected)->name(), "comment");
  ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
  EXPECT_EQ(button->currentImage()->name(), "comment") << "a tap toggles it without changing its look";

  const CGPoint origin = cell->commentLabel()->frame().origin;
  CGFloat previous = 0;
  const auto repeated = [](int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += "好看";
    return text;
  };
  // The texts are 1, 40 and 200 characters long. The traced size is bytes (3, 120 and 600 in
  // UTF-8), and each longer text must give a taller label.
  for (const std::string& text : {std::string("好"), repeated(20), repeated(100)}) {
    SCOPED_TRACE(text.size());
    cell->setTextForCommentLabel(text);
    const auto label = cell->commentLabel();
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(cell->textForCommentLabel(), text);
    EXPECT_NEAR(label->frame().origin.x, origin.x, 1e-6) << "the label keeps its place";
    EXPECT_NEAR(label->frame().origin.y, origin.y, 1e-6);
    // The label's size must equal getContentLabelSizeWithText for the same text, and stay within
    // the window's width minus 16.
    EXPECT_EQ(label->frame().size, CommentTableViewCell::getContentLabelSizeWithText(text));
    EXPECT_LE(label->frame().size.width, window->bounds().size.width - 16);
    EXPECT_GT(label->frame().size.height, previous) << "a longer text takes more lines";
    previous = label->frame().size.height;
  }
}

}  // namespace

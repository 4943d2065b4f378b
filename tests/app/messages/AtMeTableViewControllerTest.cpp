// The older mentions list against a scripted server: its rows are the shared
// avatar, text and photo-grid cells, with the grid taking touches.

#include <gtest/gtest.h>

#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarAccusationButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/messages/AtMeTableViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "tests/app/messages/MessagesTestSupport.h"

namespace {

Value mention(const Value& photos) {
  return {{"create_format_time", "刚刚"},
          {"user_info", {{"user_id", "2"}, {"user_name", "阿青"}, {"user_avatar", "/a/2.jpg"}}},
          {"source", {{"source_content", {{"content", "看[smile]"}}}, {"photo_list", photos}}}};
}

class AtMeTableViewControllerTest : public MessagesTest {
 protected:
  std::shared_ptr<AtMeTableViewController> openWith(const Value& photos) {
    server.reply("SjUserCenter", "at_me_list",
                 success({{"at_me_list", Value::array({mention(photos)})}, {"total_page", 1}}));
    auto list = AtMeTableViewController::init();
    push(list);
    return list;
  }
  template <class Cell>
  static std::shared_ptr<Cell> row(const std::shared_ptr<AtMeTableViewController>& list, NSInteger row) {
    const auto table = list->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
  }
};

TEST_F(AtMeTableViewControllerTest, AMentionIsShownInTheSharedCells) {
  const auto list = openWith(Value::array({{{"photo_url", "/p/1.jpg"}}, {{"photo_url", "/p/2.jpg"}}}));
  ASSERT_EQ(list->atMeList().size(), 1u);

  const auto head = row<UITableViewCellWithAvatarAccusationButton>(list, 0);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->nickNameLabel()->text(), "阿青");
  EXPECT_EQ(head->timeLabel()->text(), "刚刚");
  const auto text = row<UITableViewCellWithAdjustableHeightLabel>(list, 1);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textForContent(), "看😄");

  const auto photos = row<UITableViewCellWithCollectionView>(list, 2);
  ASSERT_TRUE(photos);
  const auto grid = photos->collectionView();
  ASSERT_TRUE(grid);
  grid->layoutIfNeeded();
  EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
  EXPECT_TRUE(photos->followButton()->isHidden());
  EXPECT_FALSE(photos->accusationButton()->isHidden());
  EXPECT_TRUE(grid->isUserInteractionEnabled()) << "a photo tap has to reach the grid to open the browser";
}

}  // namespace

// Every server operation against the built sample server: each answers with
// a reply the operation parses without a failure, and the changes a call
// makes (likes, follows, comments, joins, reviews, messages, edits,
// deletions) show in the next reply.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "platform/foundation/Base64.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/Patience.h"

namespace {

// What one request answered.
struct Answer {
  // Set only by the block that respond builds, or by a test's own block; awaitSuccess polls it, so
  // a callback that never sets it ends in a timeout.
  bool responded = false;
  // The first argument of the ResponseBlock. awaitSuccess expects it to be true once the answer
  // has come in.
  bool success = false;
  // The reply text of the ResponseBlock. succeed returns it, and tests compare it with the
  // server's message, such as "1" for comment paging.
  std::string text;
  // True only when a list completion got items. A nullopt, which is what a reply that did not
  // parse gives, leaves it false.
  bool completed = false;
  // The parsed value, stored under its own type. Each test any_casts it back to exactly that type,
  // so a different type throws std::bad_any_cast.
  std::any result;
  // Carries the conversation's to_user_id from the detail's info Value.
  std::string other;
  // The two strings of an InfoBlock, in the order they came. The notices test reads info[1] as the
  // notice count.
  std::vector<std::string> info;
};

// Each test gets a started sample server, a key window and user 1 signed in. The token and user id
// are stored where the app's own code reads them, so every PublicMethod call acts as user 1.
class SampleServerWalkTest : public AppTest {
 protected:
  // The order matters: the server has to be running before its settings are installed, and the
  // sign-in needs both. Any ASSERT here stops SetUp before the next step.
  void SetUp() override {
    AppTest::SetUp();
    std::string error;
    // start fills `error` when it fails, and the message prints it.
    ASSERT_TRUE(server_.start(&error)) << error;
    Settings::set(server_.settings());
    // Kept for TearDown, which reads the toasts this window showed.
    window_ = showKeyWindow();
    // A falsy session means the sign-in was refused, and the ASSERT below stops the test.
    const auto session = server_.signIn("13800000001", "sample1");
    ASSERT_TRUE(session);
    token_ = session->token;
    // The access_token and user_id keys are the ones the app reads for the signed-in user; the id
    // "1" matches the account signed in above.
    EncryptedPreferences::setEncryptedValue_forKey(token_, "access_token");
    EncryptedPreferences::setEncryptedValue_forKey("1", "user_id");
  }
  // Networking is shut down before the toasts are compared, so no late reply can add a toast while
  // the check runs.
  void TearDown() override {
    // Closes the kept-alive connections, so the server stops at once.
    HTTPRequestManager::shutdownNetworking();
    // expectedToasts_ starts empty, so any toast fails the test unless the test lists it, as the
    // deletion test does.
    EXPECT_EQ(toastTexts(window_), expectedToasts_) << "a toast is a failure (server log: " << server_.logPath() << ")";
    AppTest::TearDown();
  }

  // Takes the fields by value and adds the session token. An access_token passed in by the caller
  // is overwritten. The follow calls skip this helper because they send "token" instead.
  Value form(Value fields) const {
    fields["access_token"] = token_;
    return fields;
  }

  // Runs a list operation and waits for its ResponseBlock, which must say YES
  // after a CompletionBlock; answers the list.
  template <class Item, class Call>
  std::vector<Item> list(const std::string& what, Call call) {
    // Shared, so the blocks that capture it keep the Answer alive even if they run after this
    // frame has returned.
    auto answer = std::make_shared<Answer>();
    // completed stays false when the operation hands nullopt, and the list then returns empty.
    ListCompletionBlock<Item> completion = [answer](std::optional<std::vector<Item>> items) {
      answer->completed = items.has_value();
      if (items) answer->result = std::move(*items);
    };
    // Recorded but not checked here; the notices test does its own InfoBlock check.
    InfoBlock info = [answer](const std::string& first, const std::string& second) { answer->info = {first, second}; };
    // call gets (completion, response, info). Each lambda passes them on in its operation's own
    // parameter order; fetchFansFollowList takes info before response.
    call(completion, respond(answer), info);
    // Waits for the ResponseBlock first. The completion may run later in the same turn, so the
    // settle inside awaitSuccess runs before completed is checked.
    awaitSuccess(what, answer);
    EXPECT_TRUE(answer->completed) << what;
    // Returns empty instead of casting when nothing completed. Callers' size or non-empty checks
    // then fail cleanly rather than throwing.
    return answer->completed ? std::any_cast<std::vector<Item>>(answer->result) : std::vector<Item>{};
  }

  // Runs an operation whose result is its ResponseBlock; answers its text.
  template <class Call>
  std::string succeed(const std::string& what, Call call) {
    // For operations with no parsed result: only the ResponseBlock's flag and text matter.
    auto answer = std::make_shared<Answer>();
    call(respond(answer));
    awaitSuccess(what, answer);
    return answer->text;
  }

  // Static, and shared by every operation. It copies the block's two arguments into the Answer and
  // marks it answered.
  static ResponseBlock respond(const std::shared_ptr<Answer>& answer) {
    return [answer](bool success, const std::string& text) {
      answer->responded = true;
      answer->success = success;
      answer->text = text;
    };
  }

  // A fatal ASSERT in this void helper returns only from the helper. The caller goes on, and its
  // own checks report what follows.
  void awaitSuccess(const std::string& what, const std::shared_ptr<Answer>& answer) {
    // Polls the run loop for up to kPatienceSeconds; on timeout the failure names the operation.
    ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answer->responded; }, kPatienceSeconds)) << what << ": no answer";
    // Runs the work the reply queued, such as completion blocks and toasts, before any check reads
    // their effects.
    settle();
    // On refusal the server's text is printed next to the operation's name.
    EXPECT_TRUE(answer->success) << what << " refused: " << answer->text;
  }

  using Comments = std::vector<std::shared_ptr<CommentObject>>;
  // Reads only page 1 with limit 10, so has() looks only at the first ten likers.
  Comments likers(const std::string& groupId) {
    return list<std::shared_ptr<CommentObject>>("likers of " + groupId, [&](auto c, auto r, auto i) {
      PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(
          form({{"group_id", groupId}, {"page", "1"}, {"limit", "10"}}), c, r, i);
    });
  }
  // Matches on the nested user's user_id, so a liker counts only through its user object.
  static bool has(const Comments& entries, const std::string& userId) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e->user->user_id == userId; });
  }
  // flagStyle picks the feed. other_uid is sent even when empty; the tests pass "5" with a uid to
  // read that user's works.
  std::vector<SquareFeedItem> feed(const std::string& flagStyle, const std::string& otherUid = "") {
    return list<SquareFeedItem>("feed " + flagStyle, [&](auto c, auto r, auto) {
      PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
          form({{"page", "1"}, {"limit", "10"}, {"flagStyle", flagStyle}, {"other_uid", otherUid}}), c, r);
    });
  }

  // One server process a test, started in SetUp.
  SampleServerProcess server_;
  // User 1's session.
  std::string token_;
  // Read by TearDown's toast check.
  std::shared_ptr<UIWindow> window_;
  // The toasts a test expects, compared in order with those the window showed.
  std::vector<std::string> expectedToasts_;
};

TEST_F(SampleServerWalkTest, WorksCommentsAndLikes) {
  // Each of the three feed styles must answer with at least one item.
  for (const char* style : {"14", "1", "9"}) {
    const auto items = feed(style);
    EXPECT_FALSE(items.empty()) << style;
  }
  const auto hot = feed("14");
  // SquareFeedItem is a variant: the hot feed must hold at least one SquareHD among its
  // SquareObjects.
  EXPECT_TRUE(std::any_of(hot.begin(), hot.end(), [](const auto& i) {
    return std::holds_alternative<std::shared_ptr<SquareHD>>(i);
  })) << "the hot feed carries an activity banner";
  const auto theirs = feed("5", "2");
  ASSERT_FALSE(theirs.empty());
  // std::get throws std::bad_variant_access on any item that is not a SquareObject, so a banner in
  // this feed would end the test.
  for (const auto& item : theirs) EXPECT_EQ(std::get<std::shared_ptr<SquareObject>>(item)->user->user_id, "2");

  auto detail = std::make_shared<Answer>();
  PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      form({{"group_id", "5"}}), [detail](std::shared_ptr<ContentObject> c) { detail->result = c; }, respond(detail));
  awaitSuccess("work detail", detail);
  ASSERT_TRUE(detail->result.has_value());
  // Group 5's detail must carry four image URLs.
  EXPECT_EQ(std::any_cast<std::shared_ptr<ContentObject>>(detail->result)->imageUrlArray.size(), 4u);

  auto activityDetail = std::make_shared<Answer>();
  PublicMethod::getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      form({{"group_id", "6"}}), [activityDetail](std::shared_ptr<ActivityContent> c) { activityDetail->result = c; },
      respond(activityDetail));
  awaitSuccess("activity work detail", activityDetail);
  ASSERT_TRUE(activityDetail->result.has_value());
  // Compared with the activity title the sample server holds for group 6.
  EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityContent>>(activityDetail->result)->activity_Title, "城市夜色");

  // A like shows in the next likers reply, and so does taking it back.
  EXPECT_FALSE(has(likers("4"), "1"));
  // The like is sent under feed_id 504, and its effect is read from the likers of group 4;
  // add_digg and del_digg are the two acts.
  succeed("like", [&](auto r) {
    PublicMethod::likeAGruopWithParameters_aAct_responseBlock(form({{"feed_id", "504"}}), "add_digg", r);
  });
  EXPECT_TRUE(has(likers("4"), "1"));
  succeed("unlike", [&](auto r) {
    PublicMethod::likeAGruopWithParameters_aAct_responseBlock(form({{"feed_id", "504"}}), "del_digg", r);
  });
  EXPECT_FALSE(has(likers("4"), "1"));
  // The activity like is taken back without one having been made first. The check below expects
  // user 1 absent while other likers remain.
  succeed("unlike an activity work", [&](auto r) {
    PublicMethod::likeAActivityGruopWithParameters_aAct_responseBlock(form({{"feed_id", "506"}}), "del_digg", r);
  });
  const auto activityLikers = list<std::shared_ptr<CommentObject>>("activity likers", [&](auto c, auto r, auto i) {
    PublicMethod::getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock(
        form({{"group_id", "6"}, {"page", "1"}, {"limit", "10"}}), c, r, i);
  });
  EXPECT_FALSE(has(activityLikers, "1"));
  EXPECT_FALSE(activityLikers.empty());

  // A comment is the first of the next comment page.
  EXPECT_EQ(succeed("comment",
                    [&](auto r) {
                      // The expected text at the content check below includes the plus sign and
                      // spaces, so they have to come back unchanged through the form encoding.
                      PublicMethod::sendCommentWithParameters_responseBlock(form({{"content", "清晨的雾真美 + 安静"},
                                                                                  {"source_table", "squgrouppic"},
                                                                                  {"source_id", "4"},
                                                                                  {"if_share_feed", "0"},
                                                                                  {"to_comment_id", "0"},
                                                                                  {"to_uid", "0"}}),
                                                                            r);
                    }),
            "评论成功");
  // The new comment is expected first, so this page lists comments newest first.
  const auto comments = list<std::shared_ptr<CommentObject>>("comments", [&](auto c, auto r, auto i) {
    PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
        form({{"group_id", "4"}, {"page", "1"}, {"limit", "10"}}), c, r, i);
  });
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.front()->content, "清晨的雾真美 + 安静");
  EXPECT_EQ(comments.front()->user->userName, "小明");

  // A reply to comment 61 addressed to user 1. It still has to come back first on the activity's
  // comment page.
  succeed("activity comment", [&](auto r) {
    PublicMethod::sendActivityCommentWithParameters_responseBlock(form({{"content", "夜色真好"},
                                                                        {"source_table", "activitygrouppic"},
                                                                        {"source_id", "6"},
                                                                        {"to_comment_id", "61"},
                                                                        {"to_uid", "1"}}),
                                                                  r);
  });
  const auto activityComments = list<std::shared_ptr<CommentObject>>("activity comments", [&](auto c, auto r, auto i) {
    PublicMethod::getActivityContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
        form({{"group_id", "6"}, {"page", "1"}, {"limit", "10"}}), c, r, i);
  });
  ASSERT_FALSE(activityComments.empty());
  EXPECT_EQ(activityComments.front()->content, "夜色真好");

  auto pullUp = std::make_shared<Answer>();
  // Paging with act comment_squ_list. The completion only records whether comments parsed, and the
  // response text must be "1".
  PublicMethod::contentPullUpWithParameters_aAct_competionBlock_responseBlock(
      form({{"group_id", "4"}, {"page", "1"}, {"limit", "10"}}), "comment_squ_list",
      [pullUp](std::optional<Comments> c) { pullUp->completed = c.has_value(); }, respond(pullUp));
  awaitSuccess("comment paging", pullUp);
  EXPECT_TRUE(pullUp->completed);
  EXPECT_EQ(pullUp->text, "1");
}

TEST_F(SampleServerWalkTest, TagsAndGrade) {
  const auto works = list<std::shared_ptr<TagSingleObejct>>("tag works", [&](auto c, auto r, auto i) {
    PublicMethod::getTagViewControllerImageWithParameters_competionBlock_responseBlock_infoBlock(
        form({{"keyWords", "街拍"}, {"isUser", "0"}, {"page", "1"}, {"limit", "12"}}), c, r, i);
  });
  // Exactly one work is expected for this keyword with isUser 0, and the next call uses isUser 1
  // to get people.
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0]->group_id, "5");
  const auto people = list<std::shared_ptr<UserObject>>("tag people", [&](auto c, auto r, auto i) {
    PublicMethod::getTagViewControllerFansWithParameters_competionBlock_responseBlock_infoBlock(
        form({{"keyWords", "人像"}, {"isUser", "1"}, {"page", "1"}, {"limit", "12"}}), c, r, i);
  });
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0]->userName, "Luna_摄影");

  auto count = std::make_shared<Answer>();
  PublicMethod::getTagNumberWithParameter_competionBlock_responseBlock(
      form({{"keyWords", "人像"}}), [count](const std::string& total) { count->result = total; }, respond(count));
  awaitSuccess("tag count", count);
  EXPECT_EQ(std::any_cast<std::string>(count->result), "2");

  auto grade = std::make_shared<Answer>();
  // This operation has only a (bool, Value) completion, so the block fills responded and success
  // itself to reuse awaitSuccess. It sends no token.
  PublicMethod::gradeSeedGroupWithParameter_completionBlock(Value::object(), [grade](bool success, const Value&) {
    grade->responded = true;
    grade->success = success;
  });
  awaitSuccess("grade", grade);
}

TEST_F(SampleServerWalkTest, PeopleAndFollows) {
  // The act followed_list asks for the user's fans; follow_list further down asks for those user 1
  // follows.
  const auto fansOf = [&](const std::string& userId) {
    return list<std::shared_ptr<UserObject>>("fans of " + userId, [&](auto c, auto r, auto i) {
      PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
          form({{"user_id", userId}, {"page", "1"}, {"limit", "20"}}), "followed_list", c, i, r);
    });
  };
  const auto includesMe = [](const std::vector<std::shared_ptr<UserObject>>& users) {
    return std::any_of(users.begin(), users.end(), [](const auto& u) { return u->user_id == "1"; });
  };
  EXPECT_FALSE(includesMe(fansOf("4")));
  EXPECT_EQ(succeed("follow",
                    [&](auto r) {
                      // Follows two users in one call through a comma-separated list.
                      PublicMethod::followSomeBodyWithParameters_act_responseBlock(
                          {{"token", token_}, {"user_id_list", "4,6"}}, "add_interest", r);
                    }),
            "关注成功！");
  EXPECT_TRUE(includesMe(fansOf("4")));
  succeed("unfollow", [&](auto r) {
    // Unfollows only user 4, so user 6 stays followed and the following count below is 3.
    PublicMethod::followSomeBodyWithParameters_act_responseBlock({{"token", token_}, {"user_id_list", "4"}},
                                                                 "un_interest", r);
  });
  EXPECT_FALSE(includesMe(fansOf("4")));
  const auto following = list<std::shared_ptr<UserObject>>("following", [&](auto c, auto r, auto i) {
    PublicMethod::fetchFansFollowListWithParameters_act_competionBlock_infoBlock_responseBlock(
        form({{"user_id", "1"}, {"page", "1"}, {"limit", "20"}}), "follow_list", c, i, r);
  });
  EXPECT_EQ(following.size(), 3u) << "2, 3 and the newly followed 6";

  for (const char* act : {"zavoPushUser", "findZavoFans"}) {
    const auto users = list<std::shared_ptr<ZavoFanObject>>(act, [&](auto c, auto r, auto i) {
      PublicMethod::getZavofanInfoWithParameters_act_competionBlock_responseBlock_infoBlock(
          form({{"page", "1"}, {"limit", "10"}}), act, c, r, i);
    });
    EXPECT_FALSE(users.empty()) << act;
    // Neither recommendation list may offer the signed-in user.
    for (const auto& user : users) EXPECT_NE(user->user->user_id, "1") << act;
  }
  const auto friends = list<std::shared_ptr<ZavoFanObject>>("friends", [&](auto c, auto r, auto) {
    // Three numbers, one with a space after its comma. The check expects two matches.
    PublicMethod::findFriendsWithParameters_competionBlock_responseBlock(
        form({{"phone_numbers", "13800000002, 13800000004,13900000000"}}), c, r);
  });
  EXPECT_EQ(friends.size(), 2u);
  const auto found = list<std::shared_ptr<ZavoFanObject>>("search", [&](auto c, auto r, auto i) {
    PublicMethod::searchZavofanWithParameters_competionBlock_responseBlock_infoBlock(
        form({{"keyWords", "小明"}, {"page", "1"}, {"limit", "10"}}), c, r, i);
  });
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0]->cover_list.empty());

  // Profile edits show in the next profile reply.
  EXPECT_EQ(succeed("edit self-description",
                    [&](auto r) {
                      PublicMethod::editPersonalInfoWithParameters_responseBlock(form({{"descry", "新的简介"}}), r);
                    }),
            "成功！");
  // A 4×4 RGB8 image needs 4 × 4 × 3 = 48 bytes, all set to 0x60 here.
  const auto picture = UIImage::imageWithPixels(4, 4, CGPixelFormat::RGB8, Bytes(48, 0x60));
  succeed("edit avatar", [&](auto r) {
    // The avatar goes as Base64 of a JPEG at quality 0.8, with the extension under the key spelled
    // as it is.
    PublicMethod::editPersonalInfoWithParameters_responseBlock(
        form({{"avatar_file", Base64::encode(UIImageJPEGRepresentation(picture, 0.8))},
              {"avtar_file_extension", "jpg"}}),
        r);
  });
  auto profile = std::make_shared<Answer>();
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      "1", [profile](std::shared_ptr<UserObject> user) { profile->result = user; }, respond(profile));
  awaitSuccess("profile", profile);
  const auto me = std::any_cast<std::shared_ptr<UserObject>>(profile->result);
  EXPECT_EQ(me->descr, "新的简介");
  // value_or("") turns a missing avatar URL into a failed prefix check instead of a bad optional
  // access.
  EXPECT_TRUE(me->avatarURL.value_or("").starts_with("/uploads/")) << me->avatarURL.value_or("");

  auto binding = std::make_shared<Answer>();
  // bound is stored as success, so awaitSuccess fails when no phone is bound; the number is kept
  // as text.
  PublicMethod::isBindingMobilePhoneWithCompetionBlock([binding](const std::string& tel, bool bound) {
    binding->responded = true;
    binding->success = bound;
    binding->text = tel;
  });
  awaitSuccess("phone binding", binding);
  EXPECT_EQ(binding->text, "13800000001");
}

TEST_F(SampleServerWalkTest, NoticesMessagesAndDeletion) {
  const struct {
    const char* act;
    int messageType;
  } lists[] = {{"at_me_list", 0}, {"comment_me_list", 1}, {"digg_me_list", 2}};
  for (const auto& notices : lists) {
    auto answer = std::make_shared<Answer>();
    PublicMethod::getAtMeListWithParameters_act_messageType_competionBlock_responseBlock_infoBlock(
        form({{"page", "1"}, {"limit", "10"}}), notices.act, notices.messageType,
        [answer](std::optional<std::vector<NoticeItem>> items) {
          // A failed parse becomes an empty vector, which the non-empty check then reports.
          answer->result = items.value_or(std::vector<NoticeItem>{});
        },
        respond(answer),
        [answer](const std::string& pages, const std::string& count) {
          answer->info = {pages, count};
        });
    awaitSuccess(notices.act, answer);
    const auto items = std::any_cast<std::vector<NoticeItem>>(answer->result);
    EXPECT_FALSE(items.empty()) << notices.act;
    // Makes sure the InfoBlock ran before info[1] is read.
    ASSERT_EQ(answer->info.size(), 2u);
    // The count the server reports must equal the notices parsed, so a notice dropped while
    // parsing shows as a mismatch.
    EXPECT_EQ(answer->info[1], std::to_string(items.size())) << notices.act << ": every notice is complete";
  }

  const auto conversation = [&](const std::string& listId) {
    auto answer = std::make_shared<Answer>();
    PublicMethod::getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
        form({{"list_id", listId}, {"page", "1"}, {"limit", "20"}}),
        [answer](const Value& info, std::vector<std::shared_ptr<MessageDetail>> messages) {
          answer->other = info.value("to_user_id", "");
          answer->result = std::move(messages);
        },
        respond(answer), nullptr);
    awaitSuccess("conversation " + listId, answer);
    return std::make_pair(answer->other, std::any_cast<std::vector<std::shared_ptr<MessageDetail>>>(answer->result));
  };
  const auto [other, before] = conversation("1");
  EXPECT_EQ(other, "2");
  ASSERT_EQ(before.size(), 3u);
  // The first message must still be marked new on this first read.
  EXPECT_TRUE(before.front()->is_new) << "newest first";
  succeed("send", [&](auto r) {
    PublicMethod::sendMSGWithParameters_act_responseBlock(form({{"content", "晚上见"}, {"list_id", "1"}}),
                                                          "message_send", r);
  });
  const auto after = conversation("1").second;
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.front()->content, "晚上见");
  EXPECT_TRUE(after.front()->is_me_send);
  // The earlier read marked the old newest message as read, so it is no longer new.
  EXPECT_FALSE(after[1]->is_new) << "read by the previous reply";
  succeed("first message", [&](auto r) {
    // message_create with to_user_id starts a conversation with user 5; only the server's
    // acceptance is checked.
    PublicMethod::sendMSGWithParameters_act_responseBlock(form({{"content", "你好"}, {"to_user_id", "5"}}),
                                                          "message_create", r);
  });

  // A deleted work leaves the user's feed.
  const auto mine = feed("5", "1");
  const auto holds = [](const std::vector<SquareFeedItem>& items, const std::string& groupId) {
    return std::any_of(items.begin(), items.end(), [&](const auto& item) {
      // std::get assumes every item of a user's works feed is a SquareObject, and its group id
      // field is read as spelled.
      return std::get<std::shared_ptr<SquareObject>>(item)->source->gruopID == groupId;
    });
  };
  EXPECT_TRUE(holds(mine, "1"));
  succeed("delete", [&](auto r) {
    PublicMethod::deleteItemWithParameters_responseBlock(form({{"group_id", "1"}, {"app_row_id", "1"}}), r);
  });
  // Set after the delete, and checked only in TearDown, so the toast the delete showed is
  // accepted.
  expectedToasts_ = {"删除成功！"};
  EXPECT_FALSE(holds(feed("5", "1"), "1"));
}

TEST_F(SampleServerWalkTest, ActivitiesJoinPassAndReject) {
  const auto activities = [&](const std::string& act, const std::string& flag) {
    // Limit 20 lets the seventeen expected activities fit on one page.
    return list<std::shared_ptr<HuoDongObject>>(act + " " + flag, [&](auto c, auto r, auto i) {
      PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
          form({{"page", "1"}, {"limit", "20"}, {"flag", flag}}), act, c, r, i);
    });
  };
  // The first users' two current activities and the crowd's fifteen.
  EXPECT_EQ(activities("index", "1").size(), 17u);
  EXPECT_EQ(activities("oldIndex", "1").size(), 1u);
  const auto mine = activities("index", "4");
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]->title, "山野晨光");

  const auto works = list<std::shared_ptr<SquareObject>>("activity works", [&](auto c, auto r, auto i) {
    PublicMethod::getActivityDetailWithParameter_competionBlock_responseBlock_infoBlock(
        form({{"actId", "1"}, {"page", "1"}, {"limit", "10"}, {"display", "1"}}), c, r, i);
  });
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0]->source->activity_Title, "城市夜色");

  // Returns nullopt when the user is not among the first 20 participants, which is also how "not
  // joined" is told.
  const auto statusOf = [&](const std::string& actId, const std::string& userId) -> std::optional<ParticipantStatus> {
    const auto participants = list<std::shared_ptr<HuodongMFObject>>("participants", [&](auto c, auto r, auto i) {
      PublicMethod::getActivityDetailZavofanWithParameter_competionBlock_responseBlock_infoBlock(
          form({{"actId", actId}, {"page", "1"}, {"limit", "20"}}), c, r, i);
    });
    for (const auto& p : participants) {
      if (p->user->user_id == userId) return p->userStatus;
    }
    return std::nullopt;
  };
  EXPECT_EQ(statusOf("1", "1"), std::nullopt);
  succeed("join", [&](auto r) { PublicMethod::joinActivityWithParameters_responseBlock(form({{"actID", "1"}}), r); });
  // A join must leave user 1 pending on activity 1.
  EXPECT_EQ(statusOf("1", "1"), ParticipantStatusPending);

  succeed("pass", [&](auto r) {
    // Pass and reject act on two different users of activity 3, and both are read back only after
    // both calls.
    PublicMethod::passActivityZavofanWithParameter_responseBlock(form({{"actID", "3"}, {"otherUid", "3"}}), r);
  });
  succeed("reject", [&](auto r) {
    PublicMethod::rejectActivityZavofanWithParameter_responseBlock(form({{"actID", "3"}, {"otherUid", "6"}}), r);
  });
  EXPECT_EQ(statusOf("3", "3"), ParticipantStatusPassed);
  EXPECT_EQ(statusOf("3", "6"), ParticipantStatusRejected);
}

}  // namespace

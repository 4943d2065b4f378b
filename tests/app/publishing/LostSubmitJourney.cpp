/*
 * Supports journeys where the app's work submit is put off on the sample server's manual clock,
 * then carried out with its reply lost or lost on its way in. `intoActivity` picks the call names
 * that the fail switch, the log counts and the direct server calls all key on. A test usually
 * calls `publishWithTheSubmitPutOff`, then `waitForSubmits`, and reads `topRow` or taps retry
 * before `expectNothingWaits`. `submits` and `worksReads` count lines in the server's log.
 * `publishIn`, `deleteAs` and `worksHeldIn` post straight to the server under other sessions,
 * beside the app.
 */
#include "tests/app/publishing/LostSubmitJourney.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/UploadRequests.h"
#include "app/works/BaseSquareViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "tests/app/works/SquareFeedTestSupport.h"
#include "tests/support/Patience.h"

std::string LostSubmitJourney::submitAct() const {
  return intoActivity() ? "SjActivity/postAct" : "SjSecUserCenter/submitPost";
}

std::string LostSubmitJourney::readCall() const { return intoActivity() ? "SjActivity/actWorks" : "SjIndex/index"; }

std::string LostSubmitJourney::topRow() {
  const auto square = std::dynamic_pointer_cast<SquareTMViewController>(tabs->selectedViewController());
  const auto feed =
      square ? std::dynamic_pointer_cast<BaseSquareViewController>(square->selectedViewController()) : nullptr;
  // Yields "" unless the square tab is chosen and its current feed has items, which is why
  // `topRowNow` shows the square first.
  if (!feed || feed->groupListArray().empty()) return "";
  const auto top = SquareListItems::work(feed->groupListArray().front());
  // Only the app's locally held work (`isFake`) counts; a work read from the server on top gives
  // "".
  if (!top || !top->isFake) return "";
  const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(feed->tableView(), 0, 0);
  // Told apart from "": the item is there but no cell is laid out for it.
  if (!row) return "(no row)";
  const bool retry = !row->reUploadButton()->isHidden();
  // The time label, plus the button's title when retry shows, e.g. "发送失败! 重发".
  return row->timeLabel()->text() + (retry ? " " + row->reUploadButton()->currentTitle().value_or("") : "");
}

std::string LostSubmitJourney::topRowNow() {
  showSquare();
  return topRow();
}

std::size_t LostSubmitJourney::submits() const {
  // The trailing blank keeps longer call names that share this prefix from matching. The second
  // term counts submits the server lost before carrying them out.
  return sampleServer.timesLogged("POST " + submitAct() + " ") +
         sampleServer.timesLogged(submitAct() + " lost on its way in");
}

std::size_t LostSubmitJourney::worksReads() const {
  const std::string call = "POST " + readCall() + " ";
  // Reads asking for any other limit are left out.
  const std::string limit = "\"limit\":\"" + std::to_string(UploadRequests::kWorksReadLimit) + "\"";
  std::size_t reads = 0;
  std::istringstream log(sampleServer.logText());
  for (std::string line; std::getline(log, line);) {
    if (line.find(call) != std::string::npos && line.find(limit) != std::string::npos) ++reads;
  }
  return reads;
}

void LostSubmitJourney::tapRetry() {
  showSquare();
  ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError() << "\n" << shown();
  RunLoopTesting::runUntilIdle();
  // Moves the clock until the retried work shows as sent.
  ASSERT_TRUE(tickUntil([this] { return topRow() == "发送成功!"; })) << topRow() << "\n" << shown();
}

void LostSubmitJourney::waitUntilTheSubmitIsPutOff() {
  const auto putOff = [this] { return sampleServer.timesLogged("delaying " + submitAct()) > 0; };
  // Up to 30 rounds. Each advances the app by one tick so its upload timers fire, then waits until
  // the server logs the delay or no post is in flight.
  for (int round = 0; round < 30 && !putOff(); ++round) {
    RunLoopTesting::advance(UploadRequests::kTickInterval);
    RunLoopTesting::waitUntil([&] { return putOff() || HTTPRequestManager::postsInFlight() == 0; }, kPatienceSeconds);
  }
  ASSERT_TRUE(putOff()) << sampleServer.logText();
}

void LostSubmitJourney::publishWithTheSubmitPutOff(std::size_t photos, const std::string& text, double delay,
                                                   bool made) {
  // Builds e.g. "once+delay:60+drop"; the delay is truncated to whole seconds.
  ASSERT_TRUE(sampleServer.fail(submitAct(), "once+delay:" + std::to_string(static_cast<int>(delay)) + "+" +
                                                 (made ? "drop" : "lose")));
  publish(photos, text, intoActivity());
  ASSERT_NO_FATAL_FAILURE(waitUntilTheSubmitIsPutOff());
}

void LostSubmitJourney::waitForSubmits(std::size_t count) {
  ASSERT_TRUE(tickUntil([this, count] {
    // Also requires the work to have stopped uploading, so a retry still under way is not taken
    // for the end.
    return submits() == count && PendingWork::shared()->status() != UploadStatusUploading;
  })) << sampleServer.logText();
}

void LostSubmitJourney::expectNothingWaits() {
  const std::string top = topRowNow();
  EXPECT_TRUE(top.empty() || top == "发送成功!") << top << "\n" << shown();
  EXPECT_EQ(shown().find("发送失败!"), std::string::npos) << shown();
  // The pending work's file must be gone, not merely hidden.
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()))
      << "nothing waits to be sent";
}

std::optional<std::string> LostSubmitJourney::place() const {
  return intoActivity() ? std::optional<std::string>(kActivityId) : std::nullopt;
}

std::string LostSubmitJourney::publishAs(const std::string& token, std::size_t photos, const std::string& text) const {
  return publishIn(place(), token, photos, text);
}

std::string LostSubmitJourney::publishIn(const std::optional<std::string>& activity, const std::string& token,
                                         std::size_t photos, const std::string& text) const {
  std::string attachIds;
  // Uploads one photo per request with its own code shade, 30, 70, 110 and so on, and joins the
  // ids with commas.
  for (std::size_t i = 0; i < photos; ++i) {
    const Value uploaded = sampleServer.postAs(
        token, "SjSecUserCenter", "uploadImg",
        {{"photos[0][file_code]", SampleServerProcess::photoCode(static_cast<std::uint8_t>(30 + 40 * i))},
         {"photos[0][old_name]", "elsewhere-" + std::to_string(i) + ".jpg"}});
    const Value accepted = SampleServerProcess::dataOf(uploaded);
    EXPECT_TRUE(accepted.is_array() && !accepted.empty()) << toJSON(uploaded);
    // With no accepted photo it returns "" rather than submit a work without it.
    if (!accepted.is_array() || accepted.empty()) return "";
    attachIds += (attachIds.empty() ? "" : ",") + accepted[0].value("attach_id", "");
  }
  Value form = {{"attach_ids", attachIds}, {"content", text}, {"title", ""}, {"tags", ""}};
  if (activity) {
    form["type"] = UploadRequests::kActivityType;
    form["actID"] = *activity;
  } else {
    form["type"] = UploadRequests::kSquareType;
  }
  const Value reply = activity ? sampleServer.postAs(token, "SjActivity", "postAct", form)
                               : sampleServer.postAs(token, "SjSecUserCenter", "submitPost", form);
  EXPECT_EQ(SampleServerProcess::statusOf(reply), 1) << toJSON(reply);
  // Gives "" when the reply carries no group id.
  return SampleServerProcess::dataOf(reply).value("group_id", "");
}

void LostSubmitJourney::deleteAs(const std::string& token, const std::string& groupId) const {
  const Value reply = sampleServer.postAs(token, "SjOther", "delWorks", {{"group_id", groupId}});
  EXPECT_EQ(SampleServerProcess::statusOf(reply), 1) << toJSON(reply);
}

std::size_t LostSubmitJourney::worksHeld(const std::string& userId, const std::string& text,
                                         std::size_t photos) const {
  return worksHeldIn(place(), userId, text, photos);
}

std::size_t LostSubmitJourney::worksHeldIn(const std::optional<std::string>& activity, const std::string& userId,
                                           const std::string& text, std::size_t photos) const {
  // Reads as a separate sample session, giving 0 when that sign-in fails.
  const auto session = sampleServer.signIn("13800000001", "sample1");
  if (!session) return 0;
  const Value feed = sampleServer.postAs(session->token, "SjIndex", "index",
                                         {{"flagStyle", "5"}, {"other_uid", userId}, {"page", "1"}, {"limit", "1000"}});
  std::size_t works = 0;
  for (const auto& entry : SampleServerProcess::dataOf(feed).value("feedList", Value::array())) {
    const Value source = entry.value("source", Value::object());
    if (entry.value("group_descr", "") != text) continue;
    if (source.value("dataList", Value::array()).size() != photos) continue;
    // Square works are matched by an empty `act_id`, since `place()` is empty for them.
    if (source.value("act_id", "") != activity.value_or("")) continue;
    ++works;
  }
  return works;
}

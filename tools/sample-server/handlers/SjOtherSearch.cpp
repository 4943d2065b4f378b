// Module SjOther, searches: the works or the people of a tag, the number of
// works of a tag, and users by name. Search words count as they show: the
// blanks at their ends are no part of them (" 老周 " finds what "老周"
// finds), and a name is searched as it shows (SampleTexts::nameHolds).

#include <algorithm>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"
#include "tools/sample-server/SampleTexts.h"

namespace {

// The tag as typed, with or without its marks, without the blanks at its ends.
std::string tagOf(const Call& call) {
  std::string tag = call.field("keyWords");
  tag.erase(std::remove(tag.begin(), tag.end(), '#'), tag.end());
  return SampleTexts::trimmed(tag);
}

std::vector<const SampleWork*> worksTagged(const std::string& tag, const SampleData& data) {
  std::vector<const SampleWork*> found;
  if (tag.empty()) return found;
  for (const auto& work : data.works) {
    const auto tags = SampleData::tagsOf(work.content);
    if (std::find(tags.begin(), tags.end(), tag) != tags.end()) found.push_back(&work);
  }
  return found;
}

Value taggedWork(const SampleWork* work) {
  return {{"whereFrom", work->activity_id.empty() ? "squ" : "activity"},
          {"group_id", work->group_id},
          {"uid", work->uid},
          {"gname", work->group_name},
          {"imgUrl", work->photos.empty() ? "" : work->photos.front().img_url},
          // The search names the tables as the tag page compares them.
          {"table", work->activity_id.empty() ? "SquGroupPic" : "ActivityGroupPic"}};
}

ServerReply searchTag(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const auto works = worksTagged(tagOf(call), data);
  if (call.field("isUser") == "1") {
    std::vector<const SampleUser*> people;
    for (const SampleWork* work : works) {
      const SampleUser* author = data.user(work->uid);
      if (author != nullptr && std::find(people.begin(), people.end(), author) == people.end())
        people.push_back(author);
    }
    const auto page = SampleRecords::paging(call, people.size());
    return ServerReply::envelope(
        {{"dataList", SampleRecords::pageOf(
                          people, page, [&](const SampleUser* u) { return SampleRecords::userInfo(*u, me, data); })},
         {"total_page", page.totalPages},
         {"total_count", page.total}});
  }
  const auto page = SampleRecords::paging(call, works.size());
  return ServerReply::envelope({{"dataList", SampleRecords::pageOf(works, page, taggedWork)},
                                {"total_page", page.totalPages},
                                {"total_count", page.total}});
}

ServerReply tagCount(const Call& call, SampleData& data) {
  if (!SampleRecords::signedIn(call, data)) return ServerReply::refusal("请先登录");
  return ServerReply::envelope({{"total_count", worksTagged(tagOf(call), data).size()}});
}

ServerReply searchUsers(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const std::string words = call.field("keyWords");
  if (SampleTexts::isBlank(words)) return ServerReply::refusal("请输入要搜索的昵称");
  std::vector<const SampleUser*> found;
  for (const auto& user : data.users) {
    if (SampleTexts::nameHolds(user.userName, words)) found.push_back(&user);
  }
  const auto page = SampleRecords::paging(call, found.size());
  return ServerReply::envelope(
      {{"group_list",
        SampleRecords::pageOf(found, page, [&](const SampleUser* u) { return SampleRecords::fanEntry(*u, me, data); })},
       {"total", page.total},
       {"total_page", page.totalPages}});
}

[[maybe_unused]] const bool registeredSjOtherSearch = Router::registerModule([](Router& router) {
  router.add("SjOther", "searchKeyWorks", searchTag);
  router.add("SjOther", "keyWordsNum", tagCount);
  router.add("SjOther", "searchUserName", searchUsers);
});

}  // namespace

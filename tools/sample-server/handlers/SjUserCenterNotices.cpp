// Module SjUserCenter, the signed-in user's notices, read off the data set as
// it stands: mentions of "@name" in others' works and comments (the name as
// it shows, SampleTexts::mentions), others' comments on the user's works,
// and others' likes of them (the like notices come under comment_me_list
// too). Newest first. Reading a list clears the user's unread counter of
// its kind.
//
// Each notice names who acted (user_info) and the owner of the work it
// points at (source_user_info), the work the notice shows below its text:
// for a mention the work's author, whoever wrote the mention; for a comment
// or a like the reader, whose work it is.

#include <algorithm>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"
#include "tools/sample-server/SampleTexts.h"

namespace {

struct Notice {
  std::int64_t time = 0;
  Value entry;
};

// The table a notice names for its work: notices name an activity's works
// "ActivityGroupPic", as the notice lists expect.
std::string sourceTable(const SampleWork& work) {
  return work.activity_id.empty() ? SampleRecords::workTable(work) : "ActivityGroupPic";
}

Value source(const SampleWork& work, const SampleUser* me) {
  return {{"source_content",
           {{"app_row_table", SampleRecords::workTable(work)},
            {"app_row_id", work.group_id},
            {"post_type", "1"},
            {"source_table", sourceTable(work)},
            {"source_id", work.group_id},
            {"content", work.content},
            {"group_name", work.group_name},
            {"group_descr", work.content},
            {"group_count", work.photos.size()},
            {"create_time", std::to_string(work.publish_time)},
            {"poster", work.photos.empty() ? "" : work.photos.front().img_url},
            {"group_data", SampleRecords::groupData(work, me)}}},
          {"photo_list", SampleRecords::photoList(work)}};
}

// `owner` owns `work`.
Value notice(const SampleUser& from, const SampleUser& me, const SampleWork& work, const SampleUser& owner,
             const SampleData& data, std::int64_t time, Value fields) {
  fields["create_format_time"] = SampleRecords::timeText(time);
  fields["user_info"] = SampleRecords::userInfo(from, &me, data);
  fields["source_user_info"] = SampleRecords::userInfo(owner, &me, data);
  fields["source"] = source(work, &me);
  return fields;
}

std::vector<Notice> mentions(const SampleUser& me, const SampleData& data) {
  std::vector<Notice> found;
  for (const auto& work : data.works) {
    const SampleUser* author = data.user(work.uid);
    // A work without its author is shown to nobody.
    if (author == nullptr) continue;
    if (author != &me && SampleTexts::mentions(work.content, me.userName)) {
      found.push_back({work.publish_time, notice(*author, me, work, *author, data, work.publish_time,
                                                 {{"app_row_table", SampleRecords::workTable(work)},
                                                  {"app_row_id", work.group_id},
                                                  {"content", work.content}})});
    }
    for (const auto& comment : work.comments) {
      const SampleUser* writer = data.user(comment.uid);
      if (writer != nullptr && writer != &me && SampleTexts::mentions(comment.content, me.userName)) {
        found.push_back({comment.create_time, notice(*writer, me, work, *author, data, comment.create_time,
                                                     {{"app_row_table", "comment"},
                                                      {"app_row_id", comment.comment_id},
                                                      {"comment_id", comment.comment_id},
                                                      {"content", comment.content}})});
      }
    }
  }
  return found;
}

std::vector<Notice> commentsOnMine(const SampleUser& me, const SampleData& data) {
  std::vector<Notice> found;
  for (const auto& work : data.works) {
    if (work.uid != me.user_id) continue;
    for (const auto& comment : work.comments) {
      const SampleUser* writer = data.user(comment.uid);
      if (writer == nullptr || writer == &me) continue;
      found.push_back(
          {comment.create_time, notice(*writer, me, work, me, data, comment.create_time,
                                       {{"comment_id", comment.comment_id}, {"content", comment.content}})});
    }
  }
  return found;
}

std::vector<Notice> likesOfMine(const SampleUser& me, const SampleData& data) {
  std::vector<Notice> found;
  for (const auto& work : data.works) {
    if (work.uid != me.user_id) continue;
    for (const auto& id : work.likes) {
      const SampleUser* liker = data.user(id);
      if (liker == nullptr || liker == &me) continue;
      found.push_back({work.publish_time, notice(*liker, me, work, me, data, work.publish_time,
                                                 {{"comment_id", ""}, {"content", "赞了你的作品"}})});
    }
  }
  return found;
}

// Reading a list clears its unread counter.
ServerReply notices(const Call& call, SampleData& data, const char* listKey,
                    std::vector<Notice> (*collect)(const SampleUser&, const SampleData&),
                    long long SampleUnread::*counter) {
  SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  me->unread.*counter = 0;
  auto found = collect(*me, data);
  std::stable_sort(found.begin(), found.end(), [](const Notice& a, const Notice& b) { return a.time > b.time; });
  const auto page = SampleRecords::paging(call, found.size());
  return ServerReply::envelope({{listKey, SampleRecords::pageOf(found, page, [](const Notice& n) { return n.entry; })},
                                {"total_page", page.totalPages},
                                {"total_count", page.total}});
}

[[maybe_unused]] const bool registeredSjUserCenterNotices = Router::registerModule([](Router& router) {
  router.add("SjUserCenter", "at_me_list", [](const Call& call, SampleData& data) {
    return notices(call, data, "at_me_list", mentions, &SampleUnread::at);
  });
  router.add("SjUserCenter", "comment_me_list", [](const Call& call, SampleData& data) {
    return notices(call, data, "comment_me_list", commentsOnMine, &SampleUnread::comment);
  });
  router.add("SjUserCenter", "digg_me_list", [](const Call& call, SampleData& data) {
    return notices(call, data, "comment_me_list", likesOfMine, &SampleUnread::digg);
  });
});

}  // namespace

#include "app/base/server/ServerCallCatalogue.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"

namespace {

constexpr CallKind R = CallKind::Read;
constexpr CallKind W = CallKind::Write;

// By module, then action. A write the screens send carries the text its
// refusal shows when the server gives no reason of its own: the screen's own
// failure text where it has one ("评论失败", "操作失败!", "删除失败！"), else
// a short one; none speaks of the network, since the server did answer.
// Sign-in has its own ("登录名或密码错误"), and the push token and the grade
// request are never shown.
constexpr ServerCallCatalogue::Entry kCalls[] = {
    // The grade request of the feed's picture cell: what the server does
    // with it is not known here, so it is not asked twice.
    {"", "", W},
    {"About", "get_lastest_version", R},
    {"SjActivity", "actGroupDetails", R},
    {"SjActivity", "actGroupDiggList", R},
    {"SjActivity", "actInfo", R},
    {"SjActivity", "actWorks", R},
    {"SjActivity", "addActZavofan", R},
    {"SjActivity", "comment_act_list", R},
    {"SjActivity", "index", R},
    {"SjActivity", "oldIndex", R},
    {"SjActivity", "postAct", W, "作品发送失败"},
    {"SjActivity", "userAddAct", W, "申请参加失败"},
    {"SjActivity", "userPassAct", W, "操作失败!"},
    {"SjActivity", "userRefuseAct", W, "操作失败!"},
    {"SjIndex", "index", R},
    {"SjNoLogin", "reTelYzm", W, "验证码发送失败"},  // sends an SMS code
    {"SjNoLogin", "updatePwd", W, "密码修改失败"},
    {"SjOther", "bindingPhoneFirst", W, "验证码发送失败"},  // sends an SMS code
    {"SjOther", "bindingPhoneTwo", W, "绑定失败"},
    {"SjOther", "delMsgList", W, "删除失败！"},
    {"SjOther", "delWorks", W, "删除失败"},
    {"SjOther", "findZavoFans", R},
    {"SjOther", "isBindingMoblie", R},
    {"SjOther", "keyWordsNum", R},
    {"SjOther", "phoneUserList", R},  // looks the address book's numbers up
    {"SjOther", "searchKeyWorks", R},
    {"SjOther", "searchUserName", R},
    {"SjOther", "zavoPushUser", R},
    {"SjSecUserCenter", "submitPost", W, "作品发送失败"},
    {"SjSecUserCenter", "uploadImg", W, "图片上传失败"},
    {"SjSqu", "add_comment", W, "评论失败"},
    {"SjSqu", "add_digg", W, "点赞失败"},
    {"SjSqu", "comment_squ_list", R},
    {"SjSqu", "del_digg", W, "取消点赞失败"},
    {"SjSqu", "detail", R},
    {"SjSqu", "digg_squ_list", R},
    {"SjSqu", "repost_feed", W, "转发失败"},
    {"SjUser", "add_interest", W, "关注失败"},
    {"SjUser", "authorize", W},  // opens a session
    {"SjUser", "interest_list", R},
    {"SjUser", "reDeviceTokens", W},
    {"SjUser", "register_avatar", W, "头像上传失败"},
    {"SjUser", "register_resend_captcha", W, "验证码发送失败"},  // sends an SMS code
    {"SjUser", "register_step1", W, "注册失败"},           // sends an SMS code
    {"SjUser", "register_step2", W, "注册失败"},
    {"SjUser", "un_interest", W, "取消关注失败"},
    {"SjUserCenter", "at_me_list", R},       // clears its unread counter
    {"SjUserCenter", "comment_me_list", R},  // clears its unread counter
    {"SjUserCenter", "digg_me_list", R},     // clears its unread counter
    {"SjUserCenter", "edit_profile", W, "修改失败"},
    {"SjUserCenter", "follow_list", R},
    {"SjUserCenter", "followed_list", R},  // one's own clears the new-fans counter
    {"SjUserCenter", "get_new_notify", R},
    {"SjUserCenter", "message_create", W, "发送失败"},
    {"SjUserCenter", "message_detail", R},  // marks the conversation read
    {"SjUserCenter", "message_list", R},
    {"SjUserCenter", "message_send", W, "发送失败"},
    {"SjUserCenter", "new_follow_list", R},
    // A person's page says why it shows nobody.
    {"SjUserCenter", "user_profile", R, "用户信息加载失败"},
};

struct Unlisted {
  std::mutex mutex;
  std::vector<std::string> calls;
};

Unlisted& unlisted() {
  static NoDestructor<Unlisted> instance;
  return *instance;
}

}  // namespace

std::span<const ServerCallCatalogue::Entry> ServerCallCatalogue::entries() { return kCalls; }

CallKind ServerCallCatalogue::kindOf(std::string_view mod, std::string_view act) {
  const auto found = std::find_if(std::begin(kCalls), std::end(kCalls),
                                  [&](const Entry& entry) { return entry.mod == mod && entry.act == act; });
  if (found != std::end(kCalls)) return found->kind;
  const std::string call = std::string(mod) + "/" + std::string(act);
  LOG_ERROR("{} is not in the catalogue of server calls: it is sent as a write, never twice", call);
  Unlisted& record = unlisted();
  const std::lock_guard lock(record.mutex);
  record.calls.push_back(call);
  return CallKind::Write;
}

std::optional<std::string_view> ServerCallCatalogue::refusalText(std::string_view mod, std::string_view act) {
  const auto found = std::find_if(std::begin(kCalls), std::end(kCalls),
                                  [&](const Entry& entry) { return entry.mod == mod && entry.act == act; });
  if (found == std::end(kCalls) || found->refused.empty()) return std::nullopt;
  return found->refused;
}

std::vector<std::string> ServerCallCatalogue::unlistedCallsPosted() {
  Unlisted& record = unlisted();
  const std::lock_guard lock(record.mutex);
  return record.calls;
}

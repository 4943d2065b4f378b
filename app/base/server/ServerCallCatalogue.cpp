#include "app/base/server/ServerCallCatalogue.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"

namespace {

constexpr CallKind R = CallKind::Read;
constexpr CallKind W = CallKind::Write;

// By module, then action.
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
    {"SjActivity", "postAct", W},
    {"SjActivity", "userAddAct", W},
    {"SjActivity", "userPassAct", W},
    {"SjActivity", "userRefuseAct", W},
    {"SjIndex", "index", R},
    {"SjNoLogin", "reTelYzm", W},  // sends an SMS code
    {"SjNoLogin", "updatePwd", W},
    {"SjOther", "bindingPhoneFirst", W},  // sends an SMS code
    {"SjOther", "bindingPhoneTwo", W},
    {"SjOther", "delMsgList", W},
    {"SjOther", "delWorks", W},
    {"SjOther", "findZavoFans", R},
    {"SjOther", "isBindingMoblie", R},
    {"SjOther", "keyWordsNum", R},
    {"SjOther", "phoneUserList", R},  // looks the address book's numbers up
    {"SjOther", "searchKeyWorks", R},
    {"SjOther", "searchUserName", R},
    {"SjOther", "zavoPushUser", R},
    {"SjSecUserCenter", "submitPost", W},
    {"SjSecUserCenter", "uploadImg", W},
    {"SjSqu", "add_comment", W},
    {"SjSqu", "add_digg", W},
    {"SjSqu", "comment_squ_list", R},
    {"SjSqu", "del_digg", W},
    {"SjSqu", "detail", R},
    {"SjSqu", "digg_squ_list", R},
    {"SjSqu", "repost_feed", W},
    {"SjUser", "add_interest", W},
    {"SjUser", "authorize", W},  // opens a session
    {"SjUser", "interest_list", R},
    {"SjUser", "reDeviceTokens", W},
    {"SjUser", "register_avatar", W},
    {"SjUser", "register_resend_captcha", W},  // sends an SMS code
    {"SjUser", "register_step1", W},           // sends an SMS code
    {"SjUser", "register_step2", W},
    {"SjUser", "un_interest", W},
    {"SjUserCenter", "at_me_list", R},       // clears its unread counter
    {"SjUserCenter", "comment_me_list", R},  // clears its unread counter
    {"SjUserCenter", "digg_me_list", R},     // clears its unread counter
    {"SjUserCenter", "edit_profile", W},
    {"SjUserCenter", "follow_list", R},
    {"SjUserCenter", "followed_list", R},  // one's own clears the new-fans counter
    {"SjUserCenter", "get_new_notify", R},
    {"SjUserCenter", "message_create", W},
    {"SjUserCenter", "message_detail", R},  // marks the conversation read
    {"SjUserCenter", "message_list", R},
    {"SjUserCenter", "message_send", W},
    {"SjUserCenter", "new_follow_list", R},
    {"SjUserCenter", "user_profile", R},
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

std::vector<std::string> ServerCallCatalogue::unlistedCallsPosted() {
  Unlisted& record = unlisted();
  const std::lock_guard lock(record.mutex);
  return record.calls;
}

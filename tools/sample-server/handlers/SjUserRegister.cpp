// Module SjUser, the sign-up calls: register_step1 (number, normalised, and
// password of six characters or more, SampleSecrets::isLongEnough; a random
// sign-up token, and a fresh code "texted" within the
// code limits), register_resend_captcha, register_step2 (the code; the new
// user is made, named "新用户" and its id unless another user's name reads
// as that, then the next name free, and signed in with a session of its own),
// register_avatar (nickname and avatar of the signed-in new user) and
// interest_list (groups of people to follow, which close sign-up). The same
// register_step2 sent again (token and code) after it was carried out is
// answered as done, with a session of its own: its first reply was lost.
// So is register_step1 sent again within the resend time with the same
// number, password and country (the same sign-up's token, no new code), and
// register_resend_captcha within it (no new code): the code on its way
// stands. Replies that send a code tell the seconds until the next may be
// asked (`resend_seconds`).

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Log.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleDoneSteps.h"
#include "tools/sample-server/SampleLimits.h"
#include "tools/sample-server/SamplePhone.h"
#include "tools/sample-server/SampleRecords.h"
#include "tools/sample-server/SampleSecrets.h"
#include "tools/sample-server/SampleSms.h"

namespace {

struct PendingSignUp {
  std::string mobile;
  std::string password;
  std::string country_code;
};

// Sign-ups waiting for their code, by token. Handlers run with the data set
// locked, which guards this too.
std::map<std::string, PendingSignUp>& pending() {
  static std::map<std::string, PendingSignUp> signUps;
  return signUps;
}

// The token of each number's latest sign-up, so that the same sign-up sent
// again finds it.
std::map<std::string, std::string>& latestSignUp() {
  static std::map<std::string, std::string> tokens;
  return tokens;
}

// The pending sign-up that `call` repeats, if any: the number's latest, with
// the same password and country.
std::optional<std::string> repeatedSignUp(const std::string& mobile, const Call& call) {
  const auto latest = latestSignUp().find(mobile);
  if (latest == latestSignUp().end()) return std::nullopt;
  const auto it = pending().find(latest->second);
  if (it == pending().end() || it->second.password != call.field("password") ||
      it->second.country_code != call.field("country_code")) {
    return std::nullopt;
  }
  return it->first;
}

// Sign-ups carried out lately, by token, with the new user's id.
SampleDoneSteps& doneSignUps() {
  static SampleDoneSteps steps;
  return steps;
}

// The new user, signed in with a session of its own.
ServerReply signedUp(SampleData& data, const SampleUser& user) {
  return ServerReply::envelope(
      Value{{"access_token", data.openSession(user.user_id)}, {"user_id", user.user_id}, {"user_name", user.userName}},
      "注册成功");
}

ServerReply step1(const Call& call, SampleData& data) {
  const std::string mobile = SamplePhone::normalised(call.field("mobile"));
  if (mobile.empty()) return ServerReply::refusal("请输入手机号");
  if (!SamplePhone::isMobile(mobile)) return ServerReply::refusal("手机号码格式不对");
  if (!SampleSecrets::isLongEnough(call.field("password"))) return ServerReply::refusal(SampleSecrets::kShortPassword);
  if (data.userWithNumber(mobile)) return ServerReply::refusal("该手机号已注册");
  const SampleSms::Sending sending = SampleSms::send(mobile, "注册");
  if (sending.repeat) {
    if (const auto token = repeatedSignUp(mobile, call)) {
      LOG_INFO("sign-up step 1 for a number sent again within the minute: answered as done");
      return ServerReply::envelope(SampleSms::sentData(sending, Value{{"regisiter_token", *token}}), "验证码已发送");
    }
  }
  if (sending.refusal) return ServerReply::refusal(*sending.refusal);
  const std::string token = SampleSecrets::newToken();
  pending()[token] = {mobile, call.field("password"), call.field("country_code")};
  latestSignUp()[mobile] = token;
  return ServerReply::envelope(SampleSms::sentData(sending, Value{{"regisiter_token", token}}), "验证码已发送");
}

ServerReply resend(const Call& call, SampleData&) {
  const auto it = pending().find(call.field("regisiter_token"));
  if (it == pending().end()) return ServerReply::refusal("注册已过期，请重新注册");
  // Within the minute the code on its way stands: a repeat is done.
  const SampleSms::Sending sending = SampleSms::send(it->second.mobile, "注册");
  if (!sending.repeat && sending.refusal) return ServerReply::refusal(*sending.refusal);
  return ServerReply::envelope(SampleSms::sentData(sending), "验证码已发送");
}

ServerReply step2(const Call& call, SampleData& data) {
  const std::string token = call.field("regisiter_token");
  const std::string code = call.field("captcha_code");
  const auto it = pending().find(token);
  if (it == pending().end()) {
    if (const auto userId = doneSignUps().repeatOf(token, code)) {
      if (const SampleUser* user = data.user(*userId)) {
        LOG_INFO("sign-up of user {} sent again: answered as done", *userId);
        return signedUp(data, *user);
      }
    }
    return ServerReply::refusal("注册已过期，请重新注册");
  }
  if (!SampleSms::check(it->second.mobile, code)) return ServerReply::refusal("验证码错误");
  const PendingSignUp signUp = it->second;
  pending().erase(it);
  if (data.userWithNumber(signUp.mobile)) return ServerReply::refusal("该手机号已注册");
  SampleUser user;
  user.user_id = data.nextId();
  user.userName = data.freeName("新用户" + user.user_id);
  user.mobile = signUp.mobile;
  data.users.push_back(user);
  data.setPassword(data.users.back(), signUp.password);
  doneSignUps().remember(token, code, user.user_id);
  return signedUp(data, data.users.back());
}

ServerReply avatar(const Call& call, SampleData& data) {
  SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  // SampleLimits has refused a blank name and one that does not show whole.
  const std::string name = SampleTexts::shownName(call.field("user_name"));
  const SampleUser* named = data.userNamed(name);
  if (named && named->user_id != me->user_id) return ServerReply::refusal("该昵称已被使用");
  const auto jpeg = SampleLimits::picture(call.field("avatar_file"));
  if (!jpeg) return ServerReply::refusal(SampleLimits::kNotAPicture);
  const std::string id = data.addAttachment(me->user_id, *jpeg);
  if (id.empty()) return ServerReply::refusal("头像保存失败");
  me->userName = name;
  me->avatar = data.attachments.back().img_url;
  return ServerReply::envelope(Value::object(), "设置成功");
}

// Three photo paths of the user's works, topped up from other works.
Value photoList(const SampleUser& user, const SampleData& data) {
  Value photos = Value::array();
  for (int pass = 0; pass < 2 && photos.size() < 3; ++pass) {
    for (const auto& work : data.works) {
      if ((pass == 0) != (work.uid == user.user_id)) continue;
      for (const auto& photo : work.photos) {
        if (photos.size() < 3) photos.push_back(Value{{"img_url", photo.img_url}});
      }
    }
  }
  return photos;
}

ServerReply interests(const Call&, SampleData& data) {
  const struct {
    const char* name;
    const char* const ids[2];
  } groups[] = {{"街拍", {"1", "5"}}, {"人像", {"4", "2"}}, {"风光", {"3", "6"}}};
  Value list = Value::array();
  for (const auto& group : groups) {
    Value people = Value::array();
    for (const char* id : group.ids) {
      const SampleUser* user = data.user(id);
      if (!user) continue;
      // A complete address: the interest page loads it as it is.
      const std::string avatar = user->avatar.empty() ? std::string() : data.imageHost + user->avatar + "!168x168.webp";
      people.push_back(Value{{"user_id", user->user_id},
                             {"user_name", user->userName},
                             {"user_avatar", avatar},
                             {"photoList", photoList(*user, data)}});
    }
    list.push_back(Value{{"interest_name", group.name}, {"interest_people", people}});
  }
  return ServerReply::envelope(Value{{"interest_list", list}});
}

[[maybe_unused]] const bool registeredSjUserRegister = Router::registerModule([](Router& router) {
  router.add("SjUser", "register_step1", step1);
  router.add("SjUser", "register_resend_captcha", resend);
  router.add("SjUser", "register_step2", step2);
  router.add("SjUser", "register_avatar", avatar);
  router.add("SjUser", "interest_list", interests);
});

}  // namespace

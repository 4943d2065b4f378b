#include "app/base/server/WriteActions.h"

#include <array>

namespace WriteActions {

namespace {

struct Write {
  std::string_view mod;
  std::string_view act;
  std::string_view refused;
};

constexpr std::array kWrites = {
    Write{"SjSqu", "add_digg", "点赞失败"},
    Write{"SjSqu", "del_digg", "取消点赞失败"},
    Write{"SjUser", "add_interest", "关注失败"},
    Write{"SjUser", "un_interest", "取消关注失败"},
    Write{"SjSqu", "add_comment", "评论失败"},
    Write{"SjSqu", "repost_feed", "转发失败"},
    Write{"SjActivity", "userAddAct", "申请参加失败"},
    // The participants tab's own text.
    Write{"SjActivity", "userPassAct", "操作失败!"},
    Write{"SjActivity", "userRefuseAct", "操作失败!"},
    Write{"SjOther", "delWorks", "删除失败"},
    // The conversation list's own text.
    Write{"SjOther", "delMsgList", "删除失败！"},
    Write{"SjUserCenter", "message_create", "发送失败"},
    Write{"SjUserCenter", "message_send", "发送失败"},
    Write{"SjUserCenter", "edit_profile", "修改失败"},
    // The pending work's own text for a photo.
    Write{"SjSecUserCenter", "uploadImg", "图片上传失败"},
    Write{"SjSecUserCenter", "submitPost", "作品发送失败"},
    Write{"SjActivity", "postAct", "作品发送失败"},
    Write{"SjUser", "register_step1", "注册失败"},
    Write{"SjUser", "register_step2", "注册失败"},
    Write{"SjUser", "register_resend_captcha", "验证码发送失败"},
    Write{"SjUser", "register_avatar", "头像上传失败"},
    Write{"SjNoLogin", "reTelYzm", "验证码发送失败"},
    Write{"SjNoLogin", "updatePwd", "密码修改失败"},
    Write{"SjOther", "bindingPhoneFirst", "验证码发送失败"},
    Write{"SjOther", "bindingPhoneTwo", "绑定失败"},
};

}  // namespace

std::optional<std::string_view> refusalText(std::string_view mod, std::string_view act) {
  for (const Write& write : kWrites) {
    if (write.mod == mod && write.act == act) return write.refused;
  }
  return std::nullopt;
}

}  // namespace WriteActions

#include "tools/sample-server/SampleLimits.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace SampleLimits {

std::size_t bodyLimit(const std::string& mod, const std::string& act) {
  const bool upload = (mod == "SjSecUserCenter" && act == "uploadImg") ||
                      (mod == "SjUser" && act == "register_avatar") ||
                      (mod == "SjUserCenter" && act == "edit_profile");
  return upload ? kUploadBodyBytes : kFormBodyBytes;
}

ServerReply bodyTooLarge(std::size_t limit) {
  ServerReply reply = ServerReply::refusal("提交的内容过大（不能超过" + std::to_string(limit / 1024) + "KB）");
  reply.status = 413;
  return reply;
}

const std::vector<FieldLimit>& fieldLimits() {
  static const std::vector<FieldLimit> limits = {
      {{"SjUserCenter/edit_profile", "SjUser/register_avatar"}, "user_name", 20, "昵称"},
      {{"SjUserCenter/edit_profile"}, "descry", 100, "简介"},
      {{"SjSecUserCenter/submitPost", "SjActivity/postAct"}, "content", 500, "作品描述"},
      {{"SjSqu/add_comment"}, "content", 500, "评论"},
      {{"SjUserCenter/message_create", "SjUserCenter/message_send"}, "content", 1000, "私信"},
      {{"SjOther/searchUserName", "SjOther/searchKeyWorks", "SjOther/keyWordsNum"}, "keyWords", 50, "搜索内容"},
  };
  return limits;
}

std::optional<ServerReply> refusalOfLongFields(const Call& call) {
  const std::string name = call.mod + "/" + call.act;
  for (const auto& limit : fieldLimits()) {
    if (std::find(limit.calls.begin(), limit.calls.end(), name) == limit.calls.end()) continue;
    // Every value given counts, not only the last one a handler reads.
    for (const auto& [key, value] : call.fields) {
      if (key != limit.field || Text::length(value) <= limit.units) continue;
      LOG_INFO("{} refused: {} of {} units, past its {}", name, key, Text::length(value), limit.units);
      return ServerReply::refusal(limit.name + "不能超过" + std::to_string(limit.units) + "个字");
    }
  }
  return std::nullopt;
}

}  // namespace SampleLimits

#include "tools/sample-server/SampleLimits.h"

#include <algorithm>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "tools/sample-server/Canvas.h"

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
  using SampleTexts::Kind;
  static const std::vector<FieldLimit> limits = {
      // A profile edit sends one of its fields: the name only when it is the one edited.
      {{"SjUserCenter/edit_profile"}, "user_name", 20, "昵称", Kind::Name, "昵称不能为空"},
      {{"SjUser/register_avatar"}, "user_name", 20, "昵称", Kind::Name, "请输入昵称", true},
      // An empty intro clears it.
      {{"SjUserCenter/edit_profile"}, "descry", 100, "简介"},
      // A work may go without words.
      {{"SjSecUserCenter/submitPost", "SjActivity/postAct"}, "content", 500, "作品描述"},
      {{"SjSqu/add_comment"}, "content", 500, "评论", Kind::Text, "评论内容不能为空", true},
      {{"SjUserCenter/message_create", "SjUserCenter/message_send"}, "content", 1000, "私信", Kind::Text,
       "消息不能为空", true},
      {{"SjOther/searchUserName", "SjOther/searchKeyWorks", "SjOther/keyWordsNum"}, "keyWords", 50, "搜索内容",
       Kind::Words},
  };
  return limits;
}

std::optional<ServerReply> refusalOfFields(const Call& call) {
  const std::string name = call.mod + "/" + call.act;
  for (const auto& limit : fieldLimits()) {
    if (std::find(limit.calls.begin(), limit.calls.end(), name) == limit.calls.end()) continue;
    const auto refuse = [&](const std::string& why, const std::string& text) {
      LOG_INFO("{} refused: {} {}", name, limit.field, why);
      return ServerReply::refusal(text);
    };
    if (limit.required && !call.has(limit.field)) return refuse("absent", limit.emptyRefusal);
    // Every value given counts, not only the last one a handler reads.
    for (const auto& [key, value] : call.fields) {
      if (key != limit.field) continue;
      // A name is judged as it is kept (the blanks at its ends, line breaks
      // among them, and the invisible characters are no part of it), search
      // words without the blanks at their ends.
      const std::string kept = limit.kind == SampleTexts::Kind::Name    ? SampleTexts::shownName(value)
                               : limit.kind == SampleTexts::Kind::Words ? SampleTexts::trimmed(value)
                                                                        : value;
      if (!SampleTexts::showsWhole(kept, limit.kind)) return refuse("does not show whole", limit.name + "含有无法显示的字符");
      if (!limit.emptyRefusal.empty() && SampleTexts::isBlank(kept)) return refuse("blank", limit.emptyRefusal);
      const auto units = Text::length(kept);
      if (units > limit.units) {
        return refuse(std::to_string(units) + " units, past its " + std::to_string(limit.units),
                      limit.name + "不能超过" + std::to_string(limit.units) + "个字");
      }
    }
  }
  return std::nullopt;
}

std::optional<Bytes> picture(const std::string& base64) {
  auto jpeg = Base64::decode(base64);
  // Decoded the way the image host decodes an upload before it shows one.
  if (!jpeg || !Canvas::decodeJPEG(*jpeg)) return std::nullopt;
  return jpeg;
}

}  // namespace SampleLimits

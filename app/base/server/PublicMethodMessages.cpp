#include <cstddef>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

constexpr int kAtMeNotices = 0;
constexpr int kCommentNotices = 1;
constexpr int kLikeNotices = 2;

// A member that is there and holds something: a dictionary or list with a
// member, a non-empty text, a number.
bool hasContent(const Value& entry, const char* key) {
  const Value* value = findKey(entry, key);
  if (value == nullptr || value->is_null()) return false;
  if (value->is_object() || value->is_array() || value->is_string()) return !value->empty();
  return true;
}

bool isCompleteNotice(const Value& entry) {
  return hasContent(entry, "source") && hasContent(entry, "user_info") && hasContent(entry, "source_user_info");
}

}  // namespace

void PublicMethod::deleteItemWithParameters_responseBlock(const Value& parameters, ResponseBlock response) {
  ServerCall::post(
      "SjOther", "delWorks", parameters, IndicatorUse::OffOnReply,
      [response](const ReplyEnvelope& envelope) {
        if (envelope.succeeded()) {
          Alert::showAlert("删除成功！");
          if (response) response(true, std::string());
        } else if (response) {
          response(false, envelope.errorInfo());
        }
      },
      [response](const NSError&) {
        // No toast: the server may have deleted the work before its answer
        // was lost, and the caller says the failure only once a read has
        // found the work still there (DeleteItem::sendDeletion).
        if (response) response(false, std::string());
      });
}

void PublicMethod::postWorkDeleted(const std::string& groupId) {
  NSNotificationCenter::defaultCenter().postNotificationName(kWorkDeletedNotification, groupId);
}

void PublicMethod::postConversationDeleted(const std::string& listId) {
  NSNotificationCenter::defaultCenter().postNotificationName(kConversationDeletedNotification, listId);
}

void PublicMethod::getAtMeListWithParameters_act_messageType_competionBlock_responseBlock_infoBlock(
    const Value& parameters, const std::string& act, int messageType, ListCompletionBlock<NoticeItem> completion,
    ResponseBlock response, InfoBlock info) {
  ServerOperation::ListOperation<NoticeItem> op;
  op.mod = "SjUserCenter";
  op.act = act;
  op.parameters = parameters;
  // Likes come under the comment list's key too; another type reads no list.
  if (messageType == kAtMeNotices) {
    op.listKey = "at_me_list";
  } else if (messageType == kCommentNotices || messageType == kLikeNotices) {
    op.listKey = "comment_me_list";
  }
  auto kept = std::make_shared<std::size_t>(0);
  op.parseEntry = [messageType, kept](const Value& entry) -> std::optional<NoticeItem> {
    if (!isCompleteNotice(entry)) return std::nullopt;
    if (messageType == kAtMeNotices) return AtMeMessageObject::parseAtMeMessageObjectWithdictionary(entry);
    LOG_DEBUG("notice {}: {}", ++*kept, entry);
    return MessageObject::parseMessageSourceWithDivtionary(entry);
  };
  op.order = {ServerOperation::ListStep::Info, ServerOperation::ListStep::Completion,
              ServerOperation::ListStep::Response};
  op.info = ServerOperation::When::StatusOK;
  op.response = ServerOperation::When::StatusOK;
  op.infoAsText = true;
  op.rules.toast = FailureToast::kNetworkFailureFullWidth;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getMessageDetailWithParameters_competionBlock_responseBlock_infoBlock(
    const Value& parameters, ConversationBlock<std::shared_ptr<MessageDetail>> completion, ResponseBlock response,
    InfoBlock info) {
  ServerOperation::Rules rules;
  rules.toast = FailureToast::kNetworkFailureFullWidth;
  ServerCall::post(
      "SjUserCenter", "message_detail", parameters, rules.indicator,
      [rules, completion, response, info](const ReplyEnvelope& envelope) {
        if (!envelope.succeeded()) {
          if (response) response(false, ServerOperation::refusalText(envelope));
          return;
        }
        // A reply without the list fails as a lost connection does.
        const Value* list = ServerOperation::detail::listOf(envelope, "SjUserCenter", "message_detail",
                                                            "message_detail_list");
        if (list == nullptr) {
          ServerOperation::reportTransportFailure(rules, response);
          return;
        }
        const Value* data = envelope.dataDictionary();
        if (info) {
          info(SafeStringForKey::safeStringForKey(*data, "total_page"),
               SafeStringForKey::safeStringForKey(*data, "total_count"));
        }
        if (completion) {
          std::vector<std::shared_ptr<MessageDetail>> messages;
          messages.reserve(list->size());
          for (const Value& entry : *list) {
            // An entry that is no dictionary is no message (ListEntries).
            if (entry.is_object()) messages.push_back(MessageDetail::parseMessageDetailWithDictionary(entry));
          }
          // The chat screen reads the other person from it: always a dictionary.
          const Value* messageInfo = Reading::dictionaryMember(*data, "message_info");
          completion(messageInfo != nullptr ? *messageInfo : Value::object(), std::move(messages));
        }
        if (response) response(true, std::string());
      },
      [rules, response](const NSError&) { ServerOperation::reportTransportFailure(rules, response); });
}

void PublicMethod::sendMSGWithParameters_act_responseBlock(const Value& parameters, const std::string& act,
                                                           ResponseBlock response) {
  ServerOperation::ResponseOperation op;
  op.mod = "SjUserCenter";
  op.act = act;
  op.parameters = parameters;
  // A failed request may have stored the message before its answer was
  // lost: the chat reads the conversation first and says what failed then.
  op.rules.toast.clear();
  ServerOperation::responseOperation(std::move(op), std::move(response));
}

/*
 * Posts comments and reads comment and like lists for content (module SjSqu) and activities
 * (module SjActivity) through ServerOperation. Each list read builds a ListOperation whose
 * parseEntry is parseComment, so every entry goes through CommentObject parsing and the
 * ListEntries person test before reaching the completion block. commentList and likerList set the
 * same options and differ only in whether the list key is fixed or passed in. The public methods
 * pick the module and act, then hand the operation and the caller's blocks to
 * standardListOperation. Both comment senders share one add_comment request.
 */
#include "app/base/server/FailureToast.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerOperation.h"

namespace {

using Comments = ListCompletionBlock<std::shared_ptr<CommentObject>>;

// The parsed comment goes to ListEntries::kept with the isPerson test, and the optional that comes
// back is this entry's result in the list operation, so comments and likers pass the same test.
std::optional<std::shared_ptr<CommentObject>> parseComment(const Value& entry) {
  return ListEntries::kept(CommentObject::parseCommentObjectWithDictionay(entry),
                           [](const auto& comment) { return ListEntries::isPerson(comment); });
}

// Module and act are fixed here, so content and activity comments differ only in the parameters
// the caller passes.
void sendComment(const Value& parameters, ResponseBlock response) {
  ServerOperation::ResponseOperation op;
  op.mod = "SjSqu";
  op.act = "add_comment";
  op.parameters = parameters;
  op.successText = ServerOperation::infoText();
  // A failed request may have stored the comment before its answer was
  // lost: the sender reads the comments first and says what failed then.
  op.rules.toast.clear();
  ServerOperation::responseOperation(std::move(op), std::move(response));
}

// Comment lists always read the user_list key, and infoAsText and nilOnRefusal are set the same
// way as in likerList.
ServerOperation::ListOperation<std::shared_ptr<CommentObject>> commentList(const char* mod, const char* act,
                                                                           const Value& parameters) {
  ServerOperation::ListOperation<std::shared_ptr<CommentObject>> op;
  op.mod = mod;
  op.act = act;
  op.parameters = parameters;
  op.listKey = "user_list";
  op.parseEntry = parseComment;
  op.infoAsText = true;
  op.nilOnRefusal = true;
  return op;
}

// The list key is the caller's: content likers come under user_list and activity likers under
// data_list, as the two like readers below pass them.
ServerOperation::ListOperation<std::shared_ptr<CommentObject>> likerList(const char* mod, const char* act,
                                                                         const char* listKey, const Value& parameters) {
  ServerOperation::ListOperation<std::shared_ptr<CommentObject>> op;
  op.mod = mod;
  op.act = act;
  op.parameters = parameters;
  op.listKey = listKey;
  op.parseEntry = parseComment;
  op.infoAsText = true;
  op.nilOnRefusal = true;
  return op;
}

}  // namespace

void PublicMethod::sendCommentWithParameters_responseBlock(const Value& parameters, ResponseBlock response) {
  // Same request as sendActivityCommentWithParameters_responseBlock: both go to SjSqu add_comment.
  sendComment(parameters, std::move(response));
}

void PublicMethod::sendActivityCommentWithParameters_responseBlock(const Value& parameters, ResponseBlock response) {
  sendComment(parameters, std::move(response));
}

void PublicMethod::getContentCommentWithParameters_completionBlock_responseBlock_infoBlock(const Value& parameters,
                                                                                           Comments completion,
                                                                                           ResponseBlock response,
                                                                                           InfoBlock info) {
  ServerOperation::standardListOperation(commentList("SjSqu", "comment_squ_list", parameters), std::move(completion),
                                         std::move(response), std::move(info));
}

void PublicMethod::getActivityContentCommentWithParameters_completionBlock_responseBlock_infoBlock(
    const Value& parameters, Comments completion, ResponseBlock response, InfoBlock info) {
  ServerOperation::standardListOperation(commentList("SjActivity", "comment_act_list", parameters),
                                         std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getContentLikeWithParameters_completionBlock_responseBlock_infoBlock(const Value& parameters,
                                                                                        Comments completion,
                                                                                        ResponseBlock response,
                                                                                        InfoBlock info) {
  ServerOperation::standardListOperation(likerList("SjSqu", "digg_squ_list", "user_list", parameters),
                                         std::move(completion), std::move(response), std::move(info));
}

void PublicMethod::getActivityContentLikeWithParameters_completionBlock_responseBlock_infoBlock(const Value& parameters,
                                                                                                Comments completion,
                                                                                                ResponseBlock response,
                                                                                                InfoBlock info) {
  ServerOperation::standardListOperation(likerList("SjActivity", "actGroupDiggList", "data_list", parameters),
                                         std::move(completion), std::move(response), std::move(info));
}

// Unlike the other readers, the act comes from the caller and no info block is passed. The success
// text is the total_page member, a network failure shows the no-mark toast, and infoAsText and
// nilOnRefusal are left unset.
void PublicMethod::contentPullUpWithParameters_aAct_competionBlock_responseBlock(const Value& parameters,
                                                                                 const std::string& aAct,
                                                                                 Comments completion,
                                                                                 ResponseBlock response) {
  ServerOperation::ListOperation<std::shared_ptr<CommentObject>> op;
  op.mod = "SjSqu";
  op.act = aAct;
  op.parameters = parameters;
  op.listKey = "user_list";
  op.parseEntry = parseComment;
  op.successText = ServerOperation::dataMemberSafeText("total_page");
  op.rules.toast = FailureToast::kNetworkFailureNoMark;
  ServerOperation::standardListOperation(std::move(op), std::move(completion), std::move(response), nullptr);
}

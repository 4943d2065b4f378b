#pragma once
// The JSON object every server call answers with: status (1 means success,
// as a number or a decimal text), data, info and error_info. A view over the
// decoded reply, valid while the reply handler runs.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class ReplyEnvelope {
 public:
  // Whether a decoded reply can be read as an answer at all: a JSON object
  // whose status is a number or a text (a boolean reads as 1 or 0). An
  // array, a bare value, {} or a status that is null, a list or a
  // dictionary says neither yes nor no.
  static bool isAnswer(const Value& reply);
  // Nothing for a reply that is no answer (isAnswer), which the layer takes
  // as a transport failure: a read that cannot be read fails as a lost
  // connection does, never as a refusal or a success.
  static std::optional<ReplyEnvelope> fromReply(const Value& reply);
  // The same over a shared reply, which shared() then hands on.
  static std::optional<ReplyEnvelope> fromReply(std::shared_ptr<const Value> reply);
  // The envelope of the answer to (mod, act): when the action is a write
  // (ServerCallCatalogue::refusalText), a refusal's errorInfo() is never empty.
  static std::optional<ReplyEnvelope> fromReplyTo(std::string_view mod, std::string_view act, const Value& reply);
  static std::optional<ReplyEnvelope> fromReplyTo(std::string_view mod, std::string_view act,
                                                  std::shared_ptr<const Value> reply);

  // The refusal a failed request carries, as the envelope of the answer to
  // (mod, act): a reply with a 4xx status whose body is a refusal envelope
  // (a JSON object whose status is 0 and whose error_info is a message), as
  // a server sends when it will not take a request as it came (a body too
  // large). Nothing for any other failure, a 5xx with such a body included:
  // a server that failed may have acted before it did, which only a read
  // can tell.
  static std::optional<ReplyEnvelope> refusalIn(std::string_view mod, std::string_view act, const NSError& failure);

  // The integer value of status (read as the safe text) is 1.
  bool succeeded() const;
  const Value& reply() const { return *reply_; }
  // The reply itself, for keeping parts of it past the handling; null when
  // the envelope was made over a reply it does not share.
  const std::shared_ptr<const Value>& shared() const { return shared_; }
  // null when absent.
  const Value& data() const;
  // data when it is a dictionary, else nullptr.
  const Value* dataDictionary() const;
  // info and error_info, the texts meant for the user: "" unless the member
  // is a message (see isMessage; a number, list or dictionary counts as
  // absent too), so no screen toasts a raw value or a placeholder and the
  // screen's own text, or none, shows instead. A refused write (an envelope
  // made by fromReplyTo) has the write's own failure text instead of "", so
  // it never passes without a word nor reads as a lost connection.
  std::string info() const;
  std::string errorInfo() const;
  // Whether the reply names the refusal `id` as its error_id (a number or a
  // decimal text), by which a screen tells one refusal from the others.
  bool hasErrorId(long long id) const;

  // A member "as received", held as text: "" when absent or null, a text as
  // it is, anything else by its description.
  static std::string receivedText(const Value& dictionary, std::string_view key);
  // A member meant to be shown: the text when it is a message, else "".
  static std::string messageText(const Value& dictionary, std::string_view key);
  // Whether a text from the server says something to a person: not empty or
  // blank, not a placeholder servers write for nothing ("(null)", "<null>",
  // "null", in any case) and not a bare number ("0", "-1", "404", "2.5").
  static bool isMessage(std::string_view text);
  // Whether a text is a bare number: digits with an optional sign and one
  // point ("12", "-1", "+3", "2.5", ".5"). TimeText reads times by it too.
  static bool isBareNumber(std::string_view text);

 private:
  explicit ReplyEnvelope(const Value& reply, std::shared_ptr<const Value> shared = nullptr)
      : reply_(&reply), shared_(std::move(shared)) {}
  const Value* reply_;
  std::shared_ptr<const Value> shared_;
  // What a refusal says when the server says nothing; empty for a read.
  std::string_view refusalFallback_;
};

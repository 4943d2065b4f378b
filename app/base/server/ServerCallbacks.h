#pragma once
// The three callback shapes of a server operation.
//
// - CompletionBlock<T>: one parsed record; nullptr stands for nil.
// - ListCompletionBlock<Item>: a parsed list, fresh for every request;
//   std::nullopt stands for nil (the comment and like lists hand it on).
//   Item is std::shared_ptr<Record>, or SquareFeedItem for the square feed,
//   which mixes works and activity banners.
// - ResponseBlock: (success, text): on success an empty text, the reply's
//   info, a fixed confirmation or a counter, by operation; on a refusal the
//   reply's error_info; on a transport failure an empty text.
// - InfoBlock: the two paging counters as texts, in the order each operation
//   states.
//
// Operations with a result of their own shape:
// - CountBlock: the tag count, data.total_count as received.
// - GradeBlock: the grade request, (success, {score, personnum} or {message}).
// - BindingBlock: the phone-binding check, (bound number or "", bound).
// - ConversationBlock<Item>: the message detail, (data.message_info, the
//   messages); message_info is an empty dictionary when the reply has none.
//
// An operation calls each of its callbacks at most once; a callback left
// empty is skipped.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

template <class T>
using CompletionBlock = std::function<void(std::shared_ptr<T>)>;

template <class Item>
using ListCompletionBlock = std::function<void(std::optional<std::vector<Item>>)>;

using ResponseBlock = std::function<void(bool success, const std::string& text)>;

using InfoBlock = std::function<void(const std::string& first, const std::string& second)>;

using CountBlock = std::function<void(const std::string& count)>;

using GradeBlock = std::function<void(bool success, const Value& result)>;

using BindingBlock = std::function<void(const std::string& tel, bool bound)>;

template <class Item>
using ConversationBlock = std::function<void(const Value& messageInfo, std::vector<Item> messages)>;

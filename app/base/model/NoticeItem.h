#pragma once
// One entry of a notice list: an @-me notice (the @ list) or a comment or
// like notice (the comment and like lists).

#include <memory>
#include <variant>

#include "app/base/model/AtMeMessageObject.h"
#include "app/base/model/MessageObject.h"

using NoticeItem = std::variant<std::shared_ptr<AtMeMessageObject>, std::shared_ptr<MessageObject>>;

#pragma once
// A question put to the person with an alert or an action sheet, answered
// through a block: the delegate the platform asks for is kept here while
// the question shows, so a caller keeps nothing.
//
//   Question::ask("这条私信可能已发送成功", "重发可能会多出一份", "取消", {"重发"},
//                 [](NSInteger button) { if (button == 1) ... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITypes.h"

class UIView;

namespace Question {

// An alert: `cancel` is button 0, `others` 1 on; `answered` gets the button
// pressed, once.
void ask(const std::string& title, const std::string& message, const std::string& cancel,
         const std::vector<std::string>& others, std::function<void(NSInteger button)> answered);

// An action sheet over `view`: `choices` then `cancel` last; `answered` gets
// the title of the button pressed, once.
void choose(const std::shared_ptr<UIView>& view, const std::string& title, const std::vector<std::string>& choices,
            const std::string& cancel, std::function<void(const std::string& chosen)> answered);

}  // namespace Question

#pragma once
// What a list screen knows of its list from the server, so that an empty list
// says "nothing here" only when the server said so. Before any answer it
// says nothing; after a refused or failed first page, where the list is
// empty, a short failure line tells the user to ask again (the screen's
// pull-down, its refresh button, its tab, or a tap on the line); a successful empty answer
// shows the screen's own empty-list text. Only the first page counts: a
// later page that fails leaves a list that is not empty.
//
//   state_.answered(success);                       // in the first page's response
//   if (const auto text = state_.emptyListText(kEmptyText)) ... one row showing *text

#include <optional>
#include <string>

class ListReadState {
 public:
  // The failure lines, by how the screen asks again.
  static constexpr const char* kFailedPullDown = "加载失败，下拉刷新重试";
  static constexpr const char* kFailedRefreshButton = "加载失败，点右上角刷新重试";
  static constexpr const char* kFailedTapTab = "加载失败，点上方标签重试";
  // For a list with no other way to ask again: the line itself takes the tap.
  static constexpr const char* kFailedTapLine = "加载失败，点此重试";

  // The first page was answered: the list is the server's (success), or it
  // was refused or failed (not success).
  void answered(bool success) { state_ = success ? State::Answered : State::Failed; }
  void reset() { state_ = State::Unread; }

  bool isAnswered() const { return state_ == State::Answered; }
  bool hasFailed() const { return state_ == State::Failed; }

  // What stands for an empty list: `emptyText` once the server said the list
  // is empty, `failedText` after a refused or failed read, nothing before
  // any answer.
  std::optional<std::string> emptyListText(const std::string& emptyText,
                                           const std::string& failedText = kFailedPullDown) const {
    switch (state_) {
      case State::Unread:
        return std::nullopt;
      case State::Answered:
        return emptyText;
      case State::Failed:
        return failedText;
    }
    return std::nullopt;
  }

 private:
  enum class State { Unread, Answered, Failed };
  State state_ = State::Unread;
};

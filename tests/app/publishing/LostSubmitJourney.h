#pragma once
// A work whose submit's reply is lost, against the built sample server on its
// manual clock, by finger: where the submit goes (the square, or 小明's
// activity 山野晨光), the square's top row as a person reads it, "重发"
// tapped there, the submits the server was asked, and works published
// beside the app's as another client would (another user, or 小明 from
// another phone).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/publishing/PublishJourneyTestSupport.h"

class LostSubmitJourney : public PublishJourney {
 protected:
  // 小明's activity 山野晨光, the one "上传作品" opens.
  static constexpr const char* kActivityId = "3";

  // The server's clock moves when the test says: a submit put off waits for it.
  std::vector<std::string> serverArguments() const override { return {"--manual-clock"}; }

  // Whether the work goes into the activity; else to the square.
  virtual bool intoActivity() const = 0;
  std::string submitAct() const;
  // The read of the works the submit files its work among.
  std::string readCall() const;

  // The square's top row as a person reads it: "发送中...", "发送失败! 重发"
  // or "发送成功!"; "" when the app's own work is not on top.
  std::string topRow();
  // The same with the square tab chosen first.
  std::string topRowNow();
  // The submits the server was asked: those it carried out, and those lost
  // on their way in (the app's and those of publishAs alike).
  std::size_t submits() const;
  // "重发" tapped on the square, until its top row says "发送成功!".
  void tapRetry();
  // The reads of the works where the submit files its work that the app made
  // to tell a submit's ending (kWorksReadLimit works a page), one request a
  // page, as the server logged them.
  std::size_t worksReads() const;
  // Moves the app's clock on until the server has put the app's submit off
  // (its switch says "delay:..."); the submit stays out meanwhile.
  void waitUntilTheSubmitIsPutOff();

  // Where the app's work goes: its activity, or nothing for the square.
  std::optional<std::string> place() const;
  // Publishes a work of `photos` new photos with `text` for the session of
  // `token`, where the app's work goes, as another client would; its id.
  std::string publishAs(const std::string& token, std::size_t photos, const std::string& text) const;
  // The same into `activity`, or to the square when none.
  std::string publishIn(const std::optional<std::string>& activity, const std::string& token, std::size_t photos,
                        const std::string& text) const;
  // Deletes work `groupId` for the session of `token` (its author's), as another client would.
  void deleteAs(const std::string& token, const std::string& groupId) const;
  // The works of user `userId` with `text` (as stored) and `photos` photos
  // where the app's work goes, as the server holds them.
  std::size_t worksHeld(const std::string& userId, const std::string& text, std::size_t photos) const;
  // The same in `activity`, or in the square when none.
  std::size_t worksHeldIn(const std::optional<std::string>& activity, const std::string& userId,
                          const std::string& text, std::size_t photos) const;
};

#pragma once
// A work whose submit's reply is lost, against the built sample server on its
// manual clock, by finger: where the submit goes (the square, or 小明's
// activity 山野晨光), the square's top row as a person reads it, "重发"
// tapped there, the submits the server was asked, and works published
// beside the app's as another client would (another user, or 小明 from
// another phone).

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/publishing/PublishJourneyTestSupport.h"

class LostSubmitJourney : public PublishJourney {
 protected:
  // 小明's activity 山野晨光, the one "上传作品" opens.
  static constexpr const char* kActivityId = "3";
  // 小明's user id.
  static constexpr const char* kXiaoMing = "1";
  // How long (on the server's manual clock) the app's submit is put off, so
  // that what else happens meanwhile (the read after it switched to fail,
  // another work published) comes first.
  static constexpr double kSubmitDelay = 60;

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
  // Publishes a work of `photos` photos with `text` where the work goes, its
  // submit put off on the server's clock for `delay` seconds and then ended
  // as `made` says (carried out with its reply lost, or lost on its way in);
  // returns once the server has put it off. Wrap in ASSERT_NO_FATAL_FAILURE.
  void publishWithTheSubmitPutOff(std::size_t photos, const std::string& text, double delay, bool made);
  // Moves the clock on until the server was asked `count` submits in all and
  // the app's work is no longer being sent. Wrap in ASSERT_NO_FATAL_FAILURE.
  void waitForSubmits(std::size_t count);
  // Nothing of the app's work is left waiting: the square's top row shows the
  // work sent or none of the app's, no row says "发送失败!", and no record
  // waits to be sent (EXPECTs).
  void expectNothingWaits();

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

// A table of lost-submit cases (each with its `name`), each run with the work
// going into the activity and to the square.
template <class Case>
class LostSubmitCases : public LostSubmitJourney, public ::testing::WithParamInterface<std::tuple<Case, bool>> {
 public:
  // The case's name and where the work goes: "...IntoAnActivity", "...ToTheSquare".
  static std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, bool>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "IntoAnActivity" : "ToTheSquare");
  }

 protected:
  bool intoActivity() const override { return std::get<1>(this->GetParam()); }
  const Case& theCase() const { return std::get<0>(this->GetParam()); }
};

#include "app/messages/ZavoNotificationCenter.h"

#include "app/base/server/ServerOperation.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

// Main thread only, as every caller is.
std::shared_ptr<ZavoNotificationCenter>& sharedPoller() {
  static std::shared_ptr<ZavoNotificationCenter> poller;
  return poller;
}

std::shared_ptr<NSTimer>& pollTimer() {
  static std::shared_ptr<NSTimer> timer;
  return timer;
}

}  // namespace

std::shared_ptr<ZavoNotificationCenter> ZavoNotificationCenter::sharedCenter() { return sharedPoller(); }

void ZavoNotificationCenter::startPostNotification() {
  auto& poller = sharedPoller();
  if (!poller) poller = std::make_shared<ZavoNotificationCenter>();
  auto& timer = pollTimer();
  if (timer) return;
  // The timer keeps its poller, as a platform timer keeps its target.
  timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(
      kPollInterval, true, [target = poller](NSTimer&) { target->getNewNotification(); });
  poller->getNewNotification();
}

void ZavoNotificationCenter::stopPostNotification() {
  if (auto& timer = pollTimer()) {
    timer->invalidate();
    timer.reset();
  }
  sharedPoller().reset();
}

void ZavoNotificationCenter::getNewNotification() {
  if (isExecuting_) return;
  const auto token = SignedInAccount::accessToken();
  if (!token) {
    LOG_DEBUG("unread poll skipped: not signed in");
    return;
  }
  isExecuting_ = true;
  auto self = shared_from_this();
  // The counters are read as every record is: a reply whose data is no
  // dictionary is a failed poll, quiet as a lost one (the next tick asks again).
  ServerOperation::RecordOperation<Value> op;
  op.mod = "SjUserCenter";
  op.act = "get_new_notify";
  op.parameters = Value{{PreferenceKeys::kAccessToken, *token}};
  op.parse = [](const Value& data) { return std::make_shared<Value>(data); };
  op.rules.indicator = IndicatorUse::Untouched;
  op.rules.toast.clear();
  op.rules.failure = ServerOperation::FailureReport::ResponseOnly;
  ServerOperation::standardOperation<Value>(
      std::move(op),
      [](std::shared_ptr<Value> counters) {
        // Stored first, so an observer that re-reads the store finds the new counters.
        CoreDataManager::addNewNotificationEntity(*counters);
        NSNotificationCenter::defaultCenter().postNotificationName(NEW_NOTIFICATION, *counters);
      },
      [self](bool success, const std::string& refusal) {
        self->isExecuting_ = false;
        if (!success) LOG_INFO("{}: unread counters not read \"{}\"", static_cast<const void*>(self.get()), refusal);
      });
}

/*
 * Builds the request (signed-in token and the group id) and creates the detail page before asking,
 * so the server's answer only fills and pushes it. An activity work goes through the activity
 * call, whose work is copied into the page's content object and pushed at once. A square work goes
 * through the square call: the completion block hands the content to the page, and the response
 * block pushes it only on success. Both paths end in pushFrom.
 */
#include "app/works/WorkOpener.h"

#include "app/base/model/ActivityContent.h"
#include "app/base/model/ContentObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/RootNavigation.h"
#include "app/works/ContentViewController.h"
#include "platform/ui/UINavigationController.h"

namespace {

constexpr const char* kDetailTitle = "正文";

// Holding the opener only weakly means a screen closed before the answer arrived opens nothing.
void pushFrom(const std::weak_ptr<UIViewController>& weakOpener, const std::shared_ptr<ContentViewController>& page) {
  const auto opener = weakOpener.lock();
  if (!opener) return;
  page->setTitle(kDetailTitle);
  // Pushes on the opener's own stack when it has one, else on the root stack.
  if (const auto navigation = opener->navigationController()) {
    navigation->pushViewController_animated(page, true);
  } else {
    RootNavigation::push(page);
  }
}

}  // namespace

namespace WorkOpener {

void open(const std::string& groupId, bool activityWork, const std::shared_ptr<UIViewController>& opener) {
  Value parameters = Value::object();
  SignedInAccount::addToken(parameters);
  parameters["group_id"] = groupId;
  const std::weak_ptr<UIViewController> weakOpener = opener;
  const auto page = ContentViewController::initWithGroupID_isCustom(groupId, !activityWork);

  if (activityWork) {
    PublicMethod::getActivityContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
        parameters,
        [weakOpener, page](std::shared_ptr<ActivityContent> work) {
          // A null activity work opens nothing; with no response block, a refusal shows nothing
          // either.
          if (!work) return;
          // copyInto needs a target, so a page without a content object gets a fresh one first.
          if (!page->contentObject()) page->setContentObject(ContentObject::init());
          work->copyInto(*page->contentObject());
          pushFrom(weakOpener, page);
        },
        nullptr);
    return;
  }
  PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      parameters,
      [page](std::shared_ptr<ContentObject> work) {
        if (work) page->setContentObject(std::move(work));
      },
      [weakOpener, page](bool success, const std::string& text) {
        if (!success) {
          // The alert shows only while the opener is alive and the server gave a reason.
          if (weakOpener.lock() && !text.empty()) Alert::showAlert(text);
          return;
        }
        pushFrom(weakOpener, page);
      });
}

}  // namespace WorkOpener

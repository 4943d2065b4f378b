#include "app/frame/views/LinkSelectionHandler.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/RootNavigation.h"
#include "app/works/TagViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace {

// Links made by the app start with "@" or "#", but owners may hand any text.
std::string withoutFirstCharacter(const std::string& text) {
  const std::u16string units = Text::toUTF16(text);
  const bool pair = units.size() >= 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF;
  return Text::fromUTF16(std::u16string_view(units).substr(pair ? 2 : 1));
}

}  // namespace

void linkSelectionHandler(NSRange, const std::string& text) {
  // Links come from the label's own text; an empty one or a lone "#" (a mark
  // with no tag before its blank) has nothing to open.
  if (text.empty() || text == "#") {
    LOG_INFO("link \"{}\" names nothing to open", text);
    return;
  }
  if (text.size() >= 2 && text.front() == '#' && text.back() == '#') {
    const auto tagPage = TagViewController::init();
    tagPage->setKeyWord(text.substr(1, text.size() - 2));
    RootNavigation::push(tagPage);
    return;
  }
  const std::string name = withoutFirstCharacter(text);
  if (name.empty()) {
    // A mark with no name after it ("@"): nobody to open.
    LOG_INFO("link \"{}\" names nobody", text);
    return;
  }
  const auto ownName = SignedInAccount::userName();
  const bool custom = !(ownName && *ownName == name);
  PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(custom, name);
}

#include "platform/ui/UINib.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/NSBundle.h"
#include "platform/ui/LayoutFileLoader.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

namespace {

constexpr const char* kExtension = "layout.json";

std::shared_ptr<UINib> parsed(const std::string& name, const std::string& fileName, const std::string& text) {
  NSError problem;
  auto document = parseJSON(text, &problem);
  if (!document)
    return std::make_shared<UINib>(name, fileName, std::nullopt,
                                   NSError{UINibErrorDomain, 2,
                                           "layout file " + fileName + ": malformed JSON (" +
                                               problem.localizedDescription + ")"});
  return std::make_shared<UINib>(name, fileName, std::move(document), std::nullopt);
}

std::shared_ptr<NSBundle>& defaultBundle() {
  static std::shared_ptr<NSBundle> bundle;
  return bundle;
}

}  // namespace

void UINib::setBundle(std::shared_ptr<NSBundle> bundle) { defaultBundle() = std::move(bundle); }

std::shared_ptr<NSBundle> UINib::bundle() { return defaultBundle() ? defaultBundle() : NSBundle::mainBundle(); }

UINib::UINib(std::string name, std::string fileName, std::optional<Value> document, std::optional<NSError> problem)
    : name_(std::move(name)), fileName_(std::move(fileName)), document_(std::move(document)),
      problem_(std::move(problem)) {}

std::shared_ptr<UINib> UINib::nibWithNibName_bundle(const std::string& name, const std::shared_ptr<NSBundle>& bundle) {
  const auto b = bundle ? bundle : UINib::bundle();
  const std::string fileName = name + "." + kExtension;
  const auto path = b->pathForResource_ofType(name, kExtension);
  if (!path)
    return std::make_shared<UINib>(name, fileName, std::nullopt,
                                   NSError{UINibErrorDomain, 3,
                                           "layout file " + fileName + ": not found in " + b->resourcePath()});
  std::ifstream in(*path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in)
    return std::make_shared<UINib>(name, fileName, std::nullopt,
                                   NSError{UINibErrorDomain, 3, "layout file " + fileName + ": cannot be read"});
  return parsed(name, fileName, text.str());
}

std::shared_ptr<UINib> UINib::nibWithText(const std::string& name, const std::string& text) {
  return parsed(name, name + "." + kExtension, text);
}

std::vector<std::shared_ptr<UIView>> UINib::instantiateWithOwner_options(const std::shared_ptr<UIResponder>& owner,
                                                                         NSError* error) const {
  NSError problem;
  std::optional<std::vector<std::shared_ptr<UIView>>> objects;
  if (problem_) {
    problem = *problem_;
  } else {
    LayoutFileLoader loader(fileName_, owner);
    objects = loader.load(*document_, problem);
  }
  if (!objects) {
    if (error) *error = problem;
    return {};
  }
  return std::move(*objects);
}

std::shared_ptr<UIView> UINib::instantiateLastTopLevelObject(const std::shared_ptr<UIResponder>& owner,
                                                             NSError* error) const {
  auto objects = instantiateWithOwner_options(owner, error);
  return objects.empty() ? nullptr : objects.back();
}

std::shared_ptr<UIView> UINib::instantiateFirstTopLevelObject(const std::shared_ptr<UIResponder>& owner,
                                                              NSError* error) const {
  auto objects = instantiateWithOwner_options(owner, error);
  return objects.empty() ? nullptr : objects.front();
}

bool UINib::loadViewOfController(UIViewController& controller) {
  auto nib = nibWithNibName_bundle(controller.nibName());
  NSError error;
  auto owner = controller.shared_from_this();
  const auto objects = nib->instantiateWithOwner_options(owner, &error);
  if (objects.empty()) {
    UIFaults::report(UIFaults::LayoutFile, error.localizedDescription);
    return false;
  }
  if (!controller.isViewLoaded()) {
    UIFaults::report(UIFaults::LayoutFile, "layout file " + nib->fileName_ + ": the owner's \"view\" outlet is not set");
    return false;
  }
  return true;
}

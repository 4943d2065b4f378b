/*
 * Loads layout files as JSON documents and builds views from them. A nib made from a name finds,
 * reads and parses its file on its first instantiation, once per nib. It goes through a
 * process-wide cache keyed by path and checked against the file's size and time. A nib made from
 * text is parsed at once and never touches a file. Each instantiation hands the document and owner
 * to a LayoutFileLoader and returns the top-level views, or none along with the error.
 */
#include "platform/ui/UINib.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/ui/LayoutFileLoader.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

namespace {

constexpr const char* kExtension = "layout.json";

// A layout document, or why there is none.
struct Parsed {
  std::shared_ptr<const Value> document;
  std::optional<NSError> problem;
};

Parsed parse(const std::string& fileName, const std::string& text) {
  NSError problem;
  auto document = parseJSON(text, &problem);
  // Malformed JSON is error 2 and leaves no document.
  if (!document)
    return {nullptr, NSError{UINibErrorDomain, 2,
                             "layout file " + fileName + ": malformed JSON (" + problem.localizedDescription + ")"}};
  return {std::make_shared<const Value>(std::move(*document)), std::nullopt};
}

// Parsed layout files by path, each with the size and time of the file it
// was read from: screens and cells register the same files again and again.
struct CachedFile {
  NSFileStamp stamp;
  std::shared_ptr<const Value> document;
};

// Guards only the cache map; files are read and parsed outside it, so two threads may parse the
// same file, and the later store wins.
std::mutex& cacheMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, CachedFile>& cache() {
  static std::map<std::string, CachedFile> files;
  return files;
}

std::shared_ptr<NSBundle>& defaultBundle() {
  static std::shared_ptr<NSBundle> bundle;
  return bundle;
}

}  // namespace

void UINib::setBundle(std::shared_ptr<NSBundle> bundle) { defaultBundle() = std::move(bundle); }

std::shared_ptr<NSBundle> UINib::bundle() { return defaultBundle() ? defaultBundle() : NSBundle::mainBundle(); }

UINib::UINib(std::string name, std::string fileName, std::shared_ptr<const Value> document,
             std::optional<NSError> problem)
    : name_(std::move(name)), fileName_(std::move(fileName)), document_(std::move(document)),
      problem_(std::move(problem)) {}

std::shared_ptr<UINib> UINib::nibWithNibName_bundle(const std::string& name, const std::shared_ptr<NSBundle>& bundle) {
  // The file is looked for and read when the nib is first instantiated: a
  // table registers every kind of cell it may show, most of them unused.
  auto nib = std::make_shared<UINib>(name, name + "." + kExtension, nullptr, std::nullopt);
  // The bundle is fixed here, so a later setBundle does not move nibs already made.
  nib->bundle_ = bundle ? bundle : UINib::bundle();
  return nib;
}

void UINib::loadFile() const {
  const auto& b = bundle_;
  // One look at the file tells whether it is there, its size and its time.
  // The name stays inside the resources folder, as with any bundle resource.
  const std::optional<std::string> path =
      name_.empty() || name_.find("..") != std::string::npos
          ? std::nullopt
          : std::optional<std::string>(NSStringByAppendingPathComponent(b->resourcePath(), fileName_));
  // No path, as for an empty name or one containing "..", and no file both give error 3.
  const auto stamp = path ? NSFileManager::defaultManager()->stampOfFileAtPath(*path) : std::nullopt;
  if (!stamp) {
    problem_ = NSError{UINibErrorDomain, 3, "layout file " + fileName_ + ": not found in " + b->resourcePath()};
    return;
  }
  const NSError unreadable{UINibErrorDomain, 3, "layout file " + fileName_ + ": cannot be read"};
  {
    const std::lock_guard lock(cacheMutex());
    const auto found = cache().find(*path);
    // A cached document is reused only while size and time still match; a changed file is read
    // again.
    if (found != cache().end() && found->second.stamp == *stamp) {
      document_ = found->second.document;
      return;
    }
  }
  std::ifstream in(*path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened leaves the stream failed, giving error 3.
  if (!in) {
    problem_ = unreadable;
    return;
  }
  auto [document, problem] = parse(fileName_, text.str());
  // Only parsed documents are cached, so a malformed file is parsed again by each new nib.
  if (document) {
    const std::lock_guard lock(cacheMutex());
    cache()[*path] = CachedFile{*stamp, document};
  }
  document_ = std::move(document);
  problem_ = std::move(problem);
}

std::shared_ptr<UINib> UINib::nibWithText(const std::string& name, const std::string& text) {
  const std::string fileName = name + "." + kExtension;
  auto [document, problem] = parse(fileName, text);
  return std::make_shared<UINib>(name, fileName, std::move(document), std::move(problem));
}

std::vector<std::shared_ptr<UIView>> UINib::instantiateWithOwner_options(const std::shared_ptr<UIResponder>& owner,
                                                                         NSError* error) const {
  // Nibs made from text have no bundle and skip loading; call_once makes a named nib read its file
  // once, so a failure stays with that nib.
  if (bundle_) std::call_once(loaded_, [this] { loadFile(); });
  NSError problem;
  std::optional<std::vector<std::shared_ptr<UIView>>> objects;
  if (problem_ || !document_) {
    // A missing document with no recorded problem is reported as error 2.
    problem = problem_.value_or(NSError{UINibErrorDomain, 2, "layout file " + fileName_ + ": no document"});
  } else {
    LayoutFileLoader loader(fileName_, owner);
    objects = loader.load(*document_, problem);
  }
  if (!objects) {
    // Failure returns no views and fills the error only when a pointer is given.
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
  // Uses the default bundle, with the controller as owner.
  auto nib = nibWithNibName_bundle(controller.nibName());
  NSError error;
  auto owner = controller.shared_from_this();
  const auto objects = nib->instantiateWithOwner_options(owner, &error);
  if (objects.empty()) {
    UIFaults::report(UIFaults::LayoutFile, error.localizedDescription);
    return false;
  }
  // The layout must set the controller's view through the owner; views returned without it still
  // count as a failure.
  if (!controller.isViewLoaded()) {
    UIFaults::report(UIFaults::LayoutFile, "layout file " + nib->fileName_ + ": the owner's \"view\" outlet is not set");
    return false;
  }
  return true;
}

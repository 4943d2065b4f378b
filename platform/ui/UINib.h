#pragma once
// A layout file: a tree of views with their classes, frames, properties,
// outlets, actions and constraints, in this program's own JSON format
// (docs/architecture.md, "Lists and layout files"). "<name>.layout.json" in
// the bundle's resources. The file is read and parsed once; each
// instantiation builds new objects, binds their outlets and actions, and only
// then wakes them (awakeFromNib, children before their parents). Any problem
// (a malformed file, an unknown class, property, outlet or action) is an
// error naming the file, and then no object is made. A file is parsed
// again only when it changes: the parsed document is kept by path, size
// and modification time.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class NSBundle;
class UIResponder;
class UIView;
class UIViewController;

inline constexpr const char* UINibErrorDomain = "UINib";

class UINib {
 public:
  // The layout files' bundle when `bundle` is null (see setBundle). The file
  // is read when the nib is first instantiated; a missing file shows as an
  // error then.
  static std::shared_ptr<UINib> nibWithNibName_bundle(const std::string& name,
                                                      const std::shared_ptr<NSBundle>& bundle = nullptr);
  // Where layout files come from by default: the main bundle unless set
  // (tests point it at a folder of their own; null restores the main bundle).
  static void setBundle(std::shared_ptr<NSBundle> bundle);
  static std::shared_ptr<NSBundle> bundle();
  // A layout given as text (tests and tools); `name` names it in errors.
  static std::shared_ptr<UINib> nibWithText(const std::string& name, const std::string& text);

  UINib(std::string name, std::string fileName, std::shared_ptr<const Value> document, std::optional<NSError> problem);

  const std::string& name() const { return name_; }

  // The top-level objects in file order; empty with `error` set on failure.
  // Owner connections are made only when an owner is given.
  std::vector<std::shared_ptr<UIView>> instantiateWithOwner_options(const std::shared_ptr<UIResponder>& owner,
                                                                    NSError* error = nullptr) const;
  // The conventions of the app: cells and panels take the last object, some the first.
  std::shared_ptr<UIView> instantiateLastTopLevelObject(const std::shared_ptr<UIResponder>& owner,
                                                        NSError* error = nullptr) const;
  std::shared_ptr<UIView> instantiateFirstTopLevelObject(const std::shared_ptr<UIResponder>& owner,
                                                         NSError* error = nullptr) const;

  // A screen's view from the file named by its nibName; the file must fill
  // the owner's "view" outlet. Faults (and answers false) on any problem.
  static bool loadViewOfController(UIViewController& controller);

 private:
  // Reads the file from bundle_ into document_ or problem_ (once).
  void loadFile() const;

  std::string name_;
  std::string fileName_;
  // Where the file is looked for; null for a nib made from text.
  std::shared_ptr<NSBundle> bundle_;
  mutable std::once_flag loaded_;
  // Shared by every nib of the same unchanged file.
  mutable std::shared_ptr<const Value> document_;
  mutable std::optional<NSError> problem_;
};

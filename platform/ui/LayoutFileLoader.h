#pragma once
// Builds the objects of one parsed layout file (see UINib.h): makes every view
// by its registered class, sets frames and properties, adds subviews (a cell's
// into its content view), then binds outlets, actions and constraints, and
// wakes the objects last. Stops at the first problem with an error naming the
// file.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class UIResponder;
class UIView;

class LayoutFileLoader {
 public:
  LayoutFileLoader(std::string fileName, std::shared_ptr<UIResponder> owner);

  // The top-level objects, or nothing with the error set.
  std::optional<std::vector<std::shared_ptr<UIView>>> load(const Value& document, NSError& error);

 private:
  struct Links {
    std::shared_ptr<UIView> view;
    std::string className;
    const Value* outlets = nullptr;
    const Value* actions = nullptr;
    const Value* constraints = nullptr;
  };

  bool fail(const std::string& message);
  std::shared_ptr<UIView> build(const Value& node, const std::string& where);
  bool applyProperties(UIView& view, const std::string& className, const Value& properties);
  bool bindOutlets(UIResponder& from, const std::string& className, const Value& outlets);
  bool bindActions(const Links& links);
  bool bindConstraints(const Links& links);
  std::shared_ptr<UIResponder> object(const std::string& id) const;
  static void addContent(UIView& parent, const std::shared_ptr<UIView>& child);

  std::string fileName_;
  std::shared_ptr<UIResponder> owner_;
  std::map<std::string, std::shared_ptr<UIView>> ids_;
  std::vector<Links> links_;
  std::vector<std::shared_ptr<UIView>> wakeOrder_;
  std::string error_;
};

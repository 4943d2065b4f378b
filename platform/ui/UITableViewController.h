#pragma once
// A screen whose view is a table (of the style it was made with), with the
// screen as the table's data source and delegate. It shows no rows until a
// subclass answers the data source. Appearing clears the table's selection
// unless told not to.

#include <memory>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  static std::shared_ptr<UITableViewController> initWithStyle(UITableViewStyle style) {
    return std::make_shared<UITableViewController>(style);
  }
  explicit UITableViewController(UITableViewStyle style = UITableViewStyle::Plain) : style_(style) {}

  std::shared_ptr<UITableView> tableView();
  void setTableView(const std::shared_ptr<UITableView>& tableView);
  bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
  void setClearsSelectionOnViewWillAppear(bool on) { clearsSelection_ = on; }

  void loadView() override;
  void viewWillAppear(bool animated) override;

  NSInteger tableView_numberOfRowsInSection(UITableView&, NSInteger) override { return 0; }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return nullptr;
  }

 private:
  UITableViewStyle style_;
  bool clearsSelection_ = true;
};

/*
 * Gives the feed controller's upload handlers, retry, check-out and timer tick empty bodies, so
 * calling any of them changes no state, and builds each pending row as a plain default-style cell.
 */
#include "app/works/BaseSquareViewController.h"

#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

struct BaseSquareViewController::Reupload {};

void BaseSquareViewController::checkOut() {}
void BaseSquareViewController::handlerUploadStart(const NSNotification&) {}
void BaseSquareViewController::handlerUploadProgress(const NSNotification&) {}
void BaseSquareViewController::handlerUploadFinish(const NSNotification&) {}
void BaseSquareViewController::handlerUploadFail(const NSNotification&) {}
void BaseSquareViewController::reupload() {}
void BaseSquareViewController::clockTick(NSTimer&) {}
std::shared_ptr<UITableViewCell> BaseSquareViewController::pendingRowCell(UITableView&, const NSIndexPath&,
                                                                          SquareObject&) {
  // Each call makes a new cell under the "pending" reuse identifier; the table view, index path
  // and work passed in are not read.
  return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, "pending");
}

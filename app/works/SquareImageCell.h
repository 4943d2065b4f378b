#pragma once
// The picture row of a work in the square and the other lists of works,
// from the layout file "SquareImageCell": the work's first photo (a
// thumbnail that opens the photo browser), a badge with the number of
// photos, the score display and a rating panel with a slider (hidden on
// every bind). Lists register the file under "imageCell".
//
//   cell->sdImageView()->setBroswerDelegate(self);
//   cell->sdImageView()->setBrowserTag(section);
//   if (work->isFake) cell->squareImageCellBindSquareObjectWithFaker(work);
//   else cell->squareImageCellBindSquareObject(work);

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITableViewCell.h"

class BrowserImageView;
class SquareObject;
class UIControl;
class UIImageView;
class UILabel;
class UISlider;

class SquareImageCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "SquareImageCell";
  static constexpr const char* kReuseIdentifier = "imageCell";
  static constexpr double kFadeInDuration = 0.7;
  // What the rating's overlay says when the grade was not taken.
  static constexpr const char* kGradeFailed = "打分失败";

  // A published work: the first photo at the medium size from the image
  // host, faded in once its load ends (loaded or not).
  void squareImageCellBindSquareObject(const std::shared_ptr<SquareObject>& work);
  // A work still uploading: its first photo from its local file, at once.
  void squareImageCellBindSquareObjectWithFaker(const std::shared_ptr<SquareObject>& work);

  // The slider's value with two decimals in the panel.
  void sliderSocreAction(UIControl& slider);
  // Sends the rating under a modal overlay; a grade fills the score display
  // and hides the panel, a refusal leaves them and shows an empty notice.
  void gradeSocreFinishAction(UIControl& sender);

  std::shared_ptr<SquareObject> currentSquareObject() const { return currentSquareObject_; }
  void setCurrentSquareObject(const std::shared_ptr<SquareObject>& work) { currentSquareObject_ = work; }

  std::shared_ptr<BrowserImageView> sdImageView() const { return sdImageView_.lock(); }
  void setSdImageView(const std::shared_ptr<BrowserImageView>& view) { sdImageView_ = view; }
  std::shared_ptr<UIView> imgNumView() const { return imgNumView_.lock(); }
  void setImgNumView(const std::shared_ptr<UIView>& view) { imgNumView_ = view; }
  std::shared_ptr<UIImageView> imgNumImageView() const { return imgNumImageView_.lock(); }
  void setImgNumImageView(const std::shared_ptr<UIImageView>& view) { imgNumImageView_ = view; }
  std::shared_ptr<UILabel> imgNumLabel() const { return imgNumLabel_.lock(); }
  void setImgNumLabel(const std::shared_ptr<UILabel>& label) { imgNumLabel_ = label; }
  std::shared_ptr<UIView> sliderView() const { return sliderView_.lock(); }
  void setSliderView(const std::shared_ptr<UIView>& view) { sliderView_ = view; }
  std::shared_ptr<UISlider> scoresSlider() const { return scoresSlider_.lock(); }
  void setScoresSlider(const std::shared_ptr<UISlider>& slider) { scoresSlider_ = slider; }
  std::shared_ptr<UILabel> sliderScoreLabel() const { return sliderScoreLabel_.lock(); }
  void setSliderScoreLabel(const std::shared_ptr<UILabel>& label) { sliderScoreLabel_ = label; }
  std::shared_ptr<UIView> scoresView() const { return scoresView_.lock(); }
  void setScoresView(const std::shared_ptr<UIView>& view) { scoresView_ = view; }
  std::shared_ptr<UILabel> scoreLabel() const { return scoreLabel_.lock(); }
  void setScoreLabel(const std::shared_ptr<UILabel>& label) { scoreLabel_ = label; }
  std::shared_ptr<UILabel> scorePersonLabel() const { return scorePersonLabel_.lock(); }
  void setScorePersonLabel(const std::shared_ptr<UILabel>& label) { scorePersonLabel_ = label; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  // Steps every bind shares; `work`'s first photo's address, if any.
  std::optional<std::string> resetForWork(const std::shared_ptr<SquareObject>& work);

  std::shared_ptr<SquareObject> currentSquareObject_;
  std::weak_ptr<BrowserImageView> sdImageView_;
  std::weak_ptr<UIView> imgNumView_;
  std::weak_ptr<UIImageView> imgNumImageView_;
  std::weak_ptr<UILabel> imgNumLabel_;
  std::weak_ptr<UIView> sliderView_;
  std::weak_ptr<UISlider> scoresSlider_;
  std::weak_ptr<UILabel> sliderScoreLabel_;
  std::weak_ptr<UIView> scoresView_;
  std::weak_ptr<UILabel> scoreLabel_;
  std::weak_ptr<UILabel> scorePersonLabel_;
};

/*
 * Tests the constraint solver through NSLayoutConstraint. Views made by constrained() turn off
 * autoresizing-mask constraints and join a parent. Constraints come either from visual format
 * strings through format() or from single attribute equalities, and the parent's layoutIfNeeded
 * settles the frames. The tests check placement along each axis, sizes taken from intrinsic
 * content, faults raised for contradictory or open systems, parse errors that quote the format,
 * and which view an activated constraint is installed on.
 */
#include "../text/TextTestSupport.h"
#include "ListTestSupport.h"
#include "platform/image/UIImage.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"

namespace {

using C = NSLayoutConstraint;
using A = NSLayoutAttribute;

// Only added constraints place this view; its given frame is just a starting value, which stays
// wherever the constraints leave a dimension open.
std::shared_ptr<UIView> constrained(const std::shared_ptr<UIView>& parent, CGRect frame = CGRectZero) {
  auto v = UIView::initWithFrame(frame);
  v->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(v);
  return v;
}

// Fails the test when the parser reports an error, but still returns whatever it made.
std::vector<std::shared_ptr<NSLayoutConstraint>> format(const std::string& f, const C::Views& views,
                                                        std::uint32_t options = 0, const C::Metrics& metrics = {}) {
  NSError error;
  auto made = C::constraintsWithVisualFormat_options_metrics_views(f, options, metrics, views, &error);
  EXPECT_TRUE(error.localizedDescription.empty()) << error.localizedDescription;
  return made;
}

}  // namespace

TEST_F(ListTest, VisualFormatPlacesViewsAlongEachAxis) {
  auto root = UIView::initWithFrame(CGRectMake(0, 0, 320, 480));
  auto a = constrained(root), b = constrained(root), c = constrained(root);
  const C::Views views{{"a", a}, {"b", b}, {"c", c}};
  root->addConstraints(format("H:|-8-[a]-8-|", views));
  root->addConstraints(format("V:|-20-[a(44)]-10-[b(==a)]", views));
  root->addConstraints(format("V:[c(gap)]", views, 0, {{"gap", 30}}));
  root->addConstraints(format("H:|-[b(100)]-[c(==b)]", views, NSLayoutFormatAlignAllTop));
  // Traced: a is 320 − 16 = 304 wide. b's top is 20 + 44 + 10 = 74, and its height equals a's 44.
  // A bare leading dash puts b at x 20. c is 8 past b, at 20 + 100 + 8 = 128, with b's width, the
  // height 30 from the metric, and b's top through the align option.
  root->layoutIfNeeded();
  EXPECT_EQ(a->frame(), CGRectMake(8, 20, 304, 44));
  EXPECT_EQ(b->frame(), CGRectMake(20, 74, 100, 44)) << "a bare gap is 20 from an edge";
  EXPECT_EQ(c->frame(), CGRectMake(128, 74, 100, 30)) << "8 between views; aligned to b's top";
}

TEST_F(ListTest, AttributeEqualitiesAndIntrinsicSizesSettleFrames) {
  TestImages images({"icon"});
  auto root = UIView::initWithFrame(CGRectMake(0, 0, 320, 200));
  auto fixed = UIView::initWithFrame(CGRectMake(10, 10, 100, 50));  // keeps its frame: an anchor
  root->addSubview(fixed);
  auto icon = std::make_shared<UIImageView>();
  icon->setImage(UIImage::imageNamed("icon"));
  icon->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(icon);
  auto button = std::make_shared<UIButton>();
  button->setTitle_forState("关注", UIControlStateNormal);
  button->setContentEdgeInsets(UIEdgeInsetsMake(2, 4, 2, 4));
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(button);

  // The icon's top is fixed's bottom, 60, plus 12, which is 72, and its centre is at root's 160;
  // the button's right edge is 320 − 30 = 290.
  root->addConstraint(C::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      icon, A::Top, NSLayoutRelation::Equal, fixed, A::Bottom, 1, 12));
  root->addConstraint(C::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      icon, A::CenterX, NSLayoutRelation::Equal, root, A::CenterX, 1, 0));
  root->addConstraint(C::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      button, A::Right, NSLayoutRelation::Equal, root, A::Right, 1, -30));
  root->addConstraint(C::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      button, A::CenterY, NSLayoutRelation::Equal, icon, A::CenterY, 1, 0));
  root->layoutIfNeeded();

  const CGSize image = UIImage::imageNamed("icon")->size();
  EXPECT_EQ(icon->frame(), CGRectMake(160 - image.width / 2, 72, image.width, image.height)) << "sized by its image";
  const CGSize title = button->intrinsicContentSize();
  EXPECT_GT(title.width, 8);
  EXPECT_EQ(button->frame().size, title) << "sized by its title and insets";
  EXPECT_EQ(CGRectGetMaxX(button->frame()), 290);
  EXPECT_DOUBLE_EQ(CGRectGetMidY(button->frame()), CGRectGetMidY(icon->frame()));
  EXPECT_EQ(fixed->frame(), CGRectMake(10, 10, 100, 50));

  // A changed constant lays the view out again.
  root->constraints()[0]->setConstant(20);
  root->layoutIfNeeded();
  EXPECT_EQ(icon->frame().origin.y, 80);
}

TEST_F(ListTest, ConstraintsThatCannotBeSolvedAreFaultsNamingTheViews) {
  struct Case {
    const char* name;
    std::vector<std::string> formats;
    std::string fault;
    CGRect frame;  // of v afterwards
  };
  // Traced against the start frame (1,2,5,6): the contradiction keeps x 0 and width 100; with the
  // width open, x is 10 and the width stays 5; with the position open, x stays 1. Each case sets y
  // to 0 and the height to 10.
  const std::vector<Case> cases = {
      {"a width that contradicts both edges", {"H:|[v(100)]|", "V:|[v(10)]"}, "unable to satisfy",
       CGRectMake(0, 0, 100, 10)},
      {"a size left open", {"H:|-10-[v]", "V:|[v(10)]"}, "the horizontal size of v is not determined",
       CGRectMake(10, 0, 5, 10)},
      {"a position left open", {"H:[v(50)]", "V:|[v(10)]"}, "the horizontal position of v is not determined",
       CGRectMake(1, 0, 50, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = UIView::initWithFrame(CGRectMake(0, 0, 320, 480));
    auto v = constrained(root, CGRectMake(1, 2, 5, 6));
    for (const auto& f : c.formats) root->addConstraints(format(f, {{"v", v}}));
    root->layoutIfNeeded();
    const auto faults = takeFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, UIFaults::Constraints);
    EXPECT_NE(faults[0].message.find(c.fault), std::string::npos) << faults[0].message;
    EXPECT_EQ(v->frame(), c.frame) << "what can be solved is, the rest keeps its value";
  }
}

TEST_F(ListTest, FormatsThatCannotBeReadAreErrors) {
  auto root = UIView::initWithFrame(CGRectMake(0, 0, 320, 480));
  auto v = constrained(root);
  // Each bad format yields no constraints and an error message that names the cause, e.g. ">=" is
  // refused because only equalities are read.
  const std::pair<const char*, const char*> cases[] = {
      {"H:|-[w]", "unknown view \"w\""},
      {"H:|-[v(>=50)]", "only equalities"},
      {"H:|-x-[v]", "unknown metric or view \"x\""},
      {"H:|-8-[v", "expected \"]\""},
      {"H:[v]-", "expected a number or a metric"},
  };
  for (const auto& [text, why] : cases) {
    NSError error;
    auto made = C::constraintsWithVisualFormat_options_metrics_views(text, 0, {}, {{"v", v}}, &error);
    EXPECT_TRUE(made.empty()) << text;
    EXPECT_NE(error.localizedDescription.find(why), std::string::npos) << text << ": " << error.localizedDescription;
    EXPECT_NE(error.localizedDescription.find(text), std::string::npos) << "the message quotes the format";
  }
}

TEST_F(ListTest, ActivatingAConstraintInstallsItOnTheCommonAncestor) {
  auto root = UIView::initWithFrame(CGRectMake(0, 0, 320, 480));
  auto a = constrained(root), b = constrained(root);
  auto c = C::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      a, A::Height, NSLayoutRelation::Equal, b, A::Height, 1, 0);
  // a and b share root as their nearest common ancestor, so the constraint is held there, and
  // deactivating it empties root's constraints.
  c->setActive(true);
  EXPECT_EQ(c->holder(), root);
  c->setActive(false);
  EXPECT_TRUE(root->constraints().empty());
  auto loner = UIView::initWithFrame(CGRectZero);
  // loner is outside root's tree, so a and loner have no common ancestor: activation leaves the
  // constraint inactive and raises one fault, while the earlier setActive(false) adds none.
  auto stray = C::constraintWithItem_attribute_relatedBy_toItem_attribute_multiplier_constant(
      a, A::Width, NSLayoutRelation::Equal, loner, A::Width, 1, 0);
  stray->setActive(false);
  stray->setActive(true);
  EXPECT_FALSE(stray->isActive());
  EXPECT_EQ(takeFaults().size(), 1u);
}

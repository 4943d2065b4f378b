#pragma once
// What a graphics context was asked to draw, in order, with the drawing state
// in force at that moment. Views' drawRect passes are read back this way.

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/UIColor.h"
#include "platform/image/CGImage.h"

enum CGLineCap : int { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };

struct GraphicsState {
  CGAffineTransform ctm = CGAffineTransformIdentity;
  UIColor fillColor = UIColor::blackColor();
  UIColor strokeColor = UIColor::blackColor();
  CGFloat lineWidth = 1;
  CGLineCap lineCap = kCGLineCapButt;
  CGFloat dashPhase = 0;
  // Empty: a solid line.
  std::vector<CGFloat> dashLengths;
};

// Points as they were given (user space, before the transform).
struct GraphicsSubpath {
  std::vector<CGPoint> points;
  bool closed = false;
};

struct GraphicsOp {
  enum class Kind { StrokePath, FillPath, FillRect, DrawImage };

  Kind kind = Kind::FillRect;
  GraphicsState state;
  // StrokePath and FillPath.
  std::vector<GraphicsSubpath> path;
  // FillRect and DrawImage.
  CGRect rect;
  // DrawImage: the grid and, for an image drawn upright, its orientation
  // (-1 for the grid drawn as stored, the platform's flipped image drawing).
  CGImageRef image;
  int orientation = -1;
};

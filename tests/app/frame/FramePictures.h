#pragma once
// The pictures the frame and account screens name (tab icons, the camera
// button, the intro covers, logo and name, the arrow and field icons), drawn
// in code: flat shapes, our own artwork. Running the app tests with
// ZAVO_WRITE_FRAME_PICTURES=1 writes them into resources/ as PNG files.

#include <string>
#include <vector>

#include "platform/image/CGImage.h"

namespace FramePictures {

struct Picture {
  // The file name in resources/ (without ".png" unless the name carries it).
  std::string name;
  CGImageRef pixels;
};

std::vector<Picture> all();

}  // namespace FramePictures

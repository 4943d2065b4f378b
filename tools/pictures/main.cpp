// zavo-draw-pictures: draws the app's small interface pictures (the action
// bar's heart, speech bubble and arrows, the clock and tag icons, the compose
// toolbar's glyphs, the check boxes, the banner badge and the retry arrow)
// into a folder, as "<name>@2x.png". The same program always writes the same
// bytes, so the pictures in resources/ can be redrawn at any time:
//
//   zavo-draw-pictures resources
//
// Shapes are described in points and filled with 4 x 4 samples per pixel.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"

namespace {

constexpr int kScale = 2;
constexpr int kSamples = 4;

struct Colour {
  double r, g, b, a = 1;
};

constexpr Colour kGrey{0.55, 0.55, 0.57};
constexpr Colour kLightGrey{0.80, 0.80, 0.82};
constexpr Colour kGreen{0.20, 0.72, 0.45};
constexpr Colour kRed{0.91, 0.26, 0.27};
constexpr Colour kOrange{0.98, 0.55, 0.18};
constexpr Colour kWhite{1, 1, 1};

// A shape: is the point (in points) inside?
using Shape = std::function<bool(double x, double y)>;

Shape circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape ring(double cx, double cy, double r, double width) {
  return [=](double x, double y) {
    const double d = std::hypot(x - cx, y - cy);
    return d <= r + width / 2 && d >= r - width / 2;
  };
}

// A thick line with round ends.
Shape line(double ax, double ay, double bx, double by, double width) {
  return [=](double x, double y) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2;
  };
}

Shape roundedRect(double left, double top, double width, double height, double radius) {
  return [=](double x, double y) {
    const double qx = std::fmax(std::fabs(x - (left + width / 2)) - (width / 2 - radius), 0);
    const double qy = std::fmax(std::fabs(y - (top + height / 2)) - (height / 2 - radius), 0);
    return qx * qx + qy * qy <= radius * radius;
  };
}

// Even-odd fill of a closed polygon.
Shape polygon(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}

// The classic heart curve, centred at (cx, cy), `size` points wide.
Shape heart(double cx, double cy, double size) {
  return [=](double x, double y) {
    const double u = (x - cx) / (size / 2.3);
    const double v = -(y - cy) / (size / 2.3) + 0.1;
    const double a = u * u + v * v - 1;
    return a * a * a - u * u * v * v * v <= 0;
  };
}

Shape both(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) || b(x, y); };
}

Shape without(Shape a, Shape b) {
  return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

// Keeps the part of `a` where `keep` holds.
Shape where(Shape a, std::function<bool(double, double)> keep) {
  return [=](double x, double y) { return a(x, y) && keep(x, y); };
}

class Picture {
 public:
  Picture(double width, double height)
      : width_(static_cast<std::size_t>(width * kScale)),
        height_(static_cast<std::size_t>(height * kScale)),
        pixels_(width_ * height_ * 4, 0) {}

  Picture& fill(const Shape& shape, Colour colour) {
    for (std::size_t py = 0; py < height_; ++py) {
      for (std::size_t px = 0; px < width_; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const double x = (static_cast<double>(px) + (sx + 0.5) / kSamples) / kScale;
            const double y = (static_cast<double>(py) + (sy + 0.5) / kSamples) / kScale;
            if (shape(x, y)) ++hits;
          }
        }
        if (hits == 0) continue;
        const double alpha = colour.a * hits / (kSamples * kSamples);
        double* p = &pixels_[(py * width_ + px) * 4];
        p[0] = colour.r * alpha + p[0] * (1 - alpha);
        p[1] = colour.g * alpha + p[1] * (1 - alpha);
        p[2] = colour.b * alpha + p[2] * (1 - alpha);
        p[3] = alpha + p[3] * (1 - alpha);
      }
    }
    return *this;
  }

  Bytes png() const {
    Bytes bytes(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      bytes[i] = static_cast<unsigned char>(std::lround(std::fmin(1, std::fmax(0, pixels_[i])) * 255));
    }
    return UIImagePNGRepresentation(
        UIImage::imageWithPixels(width_, height_, CGPixelFormat::RGBA8Premultiplied, std::move(bytes), kScale));
  }

 private:
  std::size_t width_;
  std::size_t height_;
  std::vector<double> pixels_;  // premultiplied RGBA, 0-1
};

// A speech bubble in a square of `side` points: a rounded box with a tail
// at its lower left; an outline when `stroke` > 0.
Shape bubble(double side, double stroke) {
  const double m = side * 0.08;
  const auto outer = both(roundedRect(m, m, side - 2 * m, side * 0.68, side * 0.18),
                          polygon({{side * 0.22, side * 0.6}, {side * 0.2, side - m}, {side * 0.48, side * 0.6}}));
  if (stroke <= 0) return outer;
  const double s = stroke;
  const auto inner = both(roundedRect(m + s, m + s, side - 2 * (m + s), side * 0.68 - 2 * s, side * 0.18 - s / 2),
                          polygon({{side * 0.22 + s, side * 0.6}, {side * 0.23 + s * 0.5, side - m - 2.2 * s},
                                   {side * 0.48 - s * 1.2, side * 0.6}}));
  return without(outer, inner);
}

// An arrow pointing up (or down) in a square of `side` points.
Shape arrow(double side, bool up) {
  const double flip = up ? 1 : -1;
  const auto at = [&](double x, double y) { return std::pair{x * side, side / 2 - flip * (side / 2 - y * side)}; };
  return polygon({at(0.5, 0.08), at(0.9, 0.5), at(0.64, 0.5), at(0.64, 0.92), at(0.36, 0.92), at(0.36, 0.5),
                  at(0.1, 0.5)});
}

Shape arrowOutline(double side, bool up) {
  const double s = side * 0.09;
  const auto inset = [&](double x, double y) {
    const double flip = up ? 1 : -1;
    return std::pair{x * side, side / 2 - flip * (side / 2 - y * side)};
  };
  const auto inner = polygon({inset(0.5, 0.08 + s / side * 1.9), {inset(0.9, 0.5).first - s * 2.2, inset(0, 0.5 - s / side).second},
                              inset(0.64 - s / side, 0.5 - s / side), inset(0.64 - s / side, 0.92 - s / side),
                              inset(0.36 + s / side, 0.92 - s / side), inset(0.36 + s / side, 0.5 - s / side),
                              {inset(0.1, 0.5).first + s * 2.2, inset(0, 0.5 - s / side).second}});
  return without(arrow(side, up), inner);
}

// A keyboard with a chevron under it pointing up or down, 24 points.
void keyboard(Picture& picture, bool chevronUp) {
  picture.fill(without(roundedRect(2, 3, 20, 12, 2), roundedRect(3.5, 4.5, 17, 9, 1)), kGrey);
  for (int row = 0; row < 2; ++row) {
    for (int key = 0; key < 5; ++key) picture.fill(roundedRect(5 + key * 3, 6 + row * 3, 2, 2, 0.4), kGrey);
  }
  picture.fill(roundedRect(8, 12, 8, 1.2, 0.4), kGrey);
  if (chevronUp) {
    picture.fill(both(line(8, 21, 12, 17.5, 1.6), line(12, 17.5, 16, 21, 1.6)), kGrey);
  } else {
    picture.fill(both(line(8, 17.5, 12, 21, 1.6), line(12, 21, 16, 17.5, 1.6)), kGrey);
  }
}

struct Drawing {
  const char* name;
  std::function<Picture()> draw;
};

std::vector<Drawing> drawings() {
  return {
      // The like control: an empty heart, and a full red one once liked.
      {"button_05", [] { return Picture(16, 16).fill(without(heart(8, 8, 14), heart(8, 7.8, 10.4)), kGrey); }},
      {"button_10", [] { return Picture(16, 16).fill(heart(8, 8, 14), kRed); }},
      // The comment controls: speech bubbles.
      {"talk", [] { return Picture(16, 16).fill(bubble(16, 1.4), kGrey); }},
      {"comment", [] { return Picture(14, 14).fill(bubble(14, 1.3), kGrey); }},
      {"button_06", [] { return Picture(15, 15).fill(bubble(15, 0), kGreen); }},
      // Up ("顶") and down ("踩") votes.
      {"dig", [] { return Picture(16, 16).fill(arrowOutline(16, true), kGrey); }},
      {"diged", [] { return Picture(16, 16).fill(arrow(16, true), kOrange); }},
      {"down", [] { return Picture(16, 16).fill(arrowOutline(16, false), kGrey); }},
      // Sharing: three linked dots.
      {"share",
       [] {
         return Picture(16, 16)
             .fill(both(line(4, 8, 12, 3.5, 1.3), line(4, 8, 12, 12.5, 1.3)), kGrey)
             .fill(both(circle(4, 8, 2.4), both(circle(12, 3.5, 2.4), circle(12, 12.5, 2.4))), kGrey);
       }},
      // A clock face at ten past ten.
      {"clock",
       [] {
         return Picture(12, 12)
             .fill(ring(6, 6, 5, 1.1), kGrey)
             .fill(both(line(6, 6, 6, 2.8, 1.1), line(6, 6, 8.4, 6, 1.1)), kGrey);
       }},
      // A price tag with its hole.
      {"tag",
       [] {
         return Picture(12, 12).fill(
             without(polygon({{1, 1}, {6.5, 1}, {11, 5.5}, {5.5, 11}, {1, 6.5}}), circle(3.8, 3.8, 1.2)), kGrey);
       }},
      // Reporting: a red warning triangle with an exclamation mark.
      {"accusation",
       [] {
         return Picture(14, 14)
             .fill(polygon({{7, 1}, {13.5, 12.8}, {0.5, 12.8}}), kRed)
             .fill(both(line(7, 5, 7, 8.6, 1.6), circle(7, 10.8, 0.9)), kWhite);
       }},
      // The emoji toggle: a smiling face.
      {"smile2",
       [] {
         return Picture(30, 30)
             .fill(ring(15, 15, 11, 1.6), kGrey)
             .fill(both(circle(11, 12, 1.5), circle(19, 12, 1.5)), kGrey)
             .fill(where(ring(15, 15, 6.5, 1.6), [](double, double y) { return y > 16.5; }), kGrey);
       }},
      // The compose toolbar: photos (+), mention (@), topic (#) and the keyboard.
      {"+", [] { return Picture(24, 24).fill(both(line(12, 4, 12, 20, 2), line(4, 12, 20, 12, 2)), kGrey); }},
      {"at2",
       [] {
         return Picture(24, 24)
             .fill(where(ring(12, 12, 8.5, 1.8), [](double x, double y) { return !(x > 14 && y > 12 && y < 17); }),
                   kGrey)
             .fill(ring(12, 12, 3.6, 1.8), kGrey)
             .fill(line(15.6, 8.5, 15.6, 14.5, 1.8), kGrey)
             .fill(where(ring(18.2, 14.5, 2.6, 1.8), [](double, double y) { return y > 14.5; }), kGrey);
       }},
      {"#",
       [] {
         return Picture(24, 24).fill(both(both(line(10, 4, 8, 20, 2), line(16, 4, 14, 20, 2)),
                                          both(line(4.5, 9, 19.5, 9, 2), line(4.5, 15, 19.5, 15, 2))),
                                     kGrey);
       }},
      {"1",
       [] {
         Picture picture(24, 24);
         keyboard(picture, true);
         return picture;
       }},
      {"2",
       [] {
         Picture picture(24, 24);
         keyboard(picture, false);
         return picture;
       }},
      // The last cell of the picked photos: add another.
      {"add",
       [] {
         return Picture(90, 90)
             .fill(without(roundedRect(4, 4, 82, 82, 6), roundedRect(5.5, 5.5, 79, 79, 4.5)), kLightGrey)
             .fill(both(line(45, 28, 45, 62, 3), line(28, 45, 62, 45, 3)), kLightGrey);
       }},
      // "Share to the feed" check box: ticked and not.
      {"confirm",
       [] {
         return Picture(30, 30)
             .fill(roundedRect(5, 5, 20, 20, 4), kGreen)
             .fill(both(line(9.5, 15.5, 13.5, 19.5, 2.2), line(13.5, 19.5, 20.5, 10.5, 2.2)), kWhite);
       }},
      {"unconfirm",
       [] { return Picture(30, 30).fill(without(roundedRect(5, 5, 20, 20, 4), roundedRect(6.5, 6.5, 17, 17, 3)), kGrey); }},
      // The banner's activity badge: a green ribbon with a white flag.
      {"plaza_tag_active",
       [] {
         return Picture(18, 36)
             .fill(polygon({{0, 0}, {18, 0}, {18, 36}, {9, 29}, {0, 36}}), kGreen)
             .fill(both(line(6, 8, 6, 22, 1.4), polygon({{6, 8}, {13.5, 10.5}, {6, 13.5}})), kWhite);
       }},
      // Retry an upload: a circular arrow.
      {"reupload",
       [] {
         return Picture(24, 24)
             .fill(where(ring(12, 12, 7.5, 2), [](double x, double y) { return !(x > 12 && y < 12); }), kRed)
             .fill(polygon({{12, 1.5}, {17.5, 4.5}, {12, 8.5}}), kRed);
       }},
  };
}

bool write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fputs("usage: zavo-draw-pictures FOLDER\n  writes the interface pictures as FOLDER/<name>@2x.png\n",
               argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  bool ok = true;
  for (const auto& drawing : drawings()) {
    const std::string file = std::string(drawing.name) + "@2x.png";
    const Bytes png = drawing.draw().png();
    if (png.empty() || !write(folder / file, png)) {
      std::fprintf(stderr, "zavo-draw-pictures: could not write %s\n", (folder / file).c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

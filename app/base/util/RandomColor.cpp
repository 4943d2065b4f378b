#include "app/base/util/RandomColor.h"

#include <array>
#include <cstdlib>

namespace RandomColor {

UIColor randomColorWithAlpha_seed(double alpha, std::uint32_t seed) {
  // The same state size as the library's default generator, so the draws
  // equal those of srandom(seed) followed by random().
  std::array<char, 128> state{};
  random_data data{};
  initstate_r(seed, state.data(), state.size(), &data);
  std::array<double, 3> components{};
  for (double& component : components) {
    std::int32_t draw = 0;
    random_r(&data, &draw);
    component = draw / 2147483647.0;
  }
  if (components[0] == 1 && components[1] == 1 && components[2] == 1) components[0] = 0.5;
  return UIColor::colorWithRed_green_blue_alpha(components[0], components[1], components[2], alpha);
}

}  // namespace RandomColor

#pragma once

// Random and adversarial point arrays for comparing fast paths with the naive rules:
// ties, duplicate X, unsorted and descending X, NaN, huge X, empty and one-point arrays.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/kvr.h"

namespace tarvo::pairops::testing {

enum class Shape { Ascending, AscendingFine, Unsorted, Descending, ConstantX, NaNs, HugeX };

inline const char* ShapeName(Shape s) {
  static const char* const names[] = {"ascending", "ascending-fine", "unsorted", "descending",
                                      "constant-x", "nans", "huge-x"};
  return names[static_cast<int>(s)];
}

inline constexpr Shape kAllShapes[] = {Shape::Ascending, Shape::AscendingFine, Shape::Unsorted, Shape::Descending,
                                       Shape::ConstantX, Shape::NaNs, Shape::HugeX};

class PointMaker {
 public:
  explicit PointMaker(unsigned seed) : rng_(seed) {}

  // 0, 1, 2 points, or a random count up to maxCount.
  size_t Count(size_t maxCount) {
    const size_t pick = Uniform(0, 5);
    return pick < 3 ? pick : Uniform(3, maxCount);
  }

  TKVRValues Make(Shape shape, size_t n) {
    TKVRValues v(n);
    double x = Coarse() - 10;
    for (auto& p : v) {
      switch (shape) {
        case Shape::Ascending: x += Uniform(0, 3) * 0.5; p.x = x; break;  // steps of 0 give duplicates
        case Shape::AscendingFine: x += Real(0, 1); p.x = x; break;
        case Shape::Unsorted: p.x = Coarse(); break;
        case Shape::Descending: x -= Uniform(0, 2); p.x = x; break;
        case Shape::ConstantX: p.x = 3; break;
        case Shape::NaNs: x += Uniform(1, 2) * 0.5; p.x = Uniform(0, 9) == 0 ? kNaN : x; break;
        case Shape::HugeX: x += Uniform(1, 2); p.x = Uniform(0, 9) == 0 ? 1e19 : x; break;
      }
      p.y = YValue(shape);
    }
    return v;
  }

 private:
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  size_t Uniform(size_t lo, size_t hi) { return std::uniform_int_distribution<size_t>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // Coarse values on a half grid, so bounds and points often coincide.
  double Coarse() { return static_cast<double>(Uniform(0, 40)) * 0.5 - 10; }

  double YValue(Shape shape) {
    switch (Uniform(0, 7)) {
      case 0: return -0.0;
      case 1: return 0.0;
      case 2: return shape == Shape::NaNs ? kNaN : -2000000.0;
      case 3: return Real(-5, 5);
      default: return static_cast<double>(Uniform(0, 6)) - 3;  // many ties
    }
  }

  std::mt19937_64 rng_;
};

}  // namespace tarvo::pairops::testing

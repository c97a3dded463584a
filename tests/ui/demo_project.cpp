// Writes a project folder for the end-to-end test and the screenshots: "Big", a noisy
// curve of 143,999 points, then well-log curves ГК, НГК, ННК and КС over depths
// 1000..1500 m, the names the example sheet template uses.
// Usage: demo_project PROJECT_FOLDER
#include <cmath>
#include <cstdio>
#include <string>

#include "core/kvr_list.h"

using namespace tarvo;

namespace {

void AddCurve(TKVRList& list, const char* name, const char* unit, double (*f)(double)) {
  list.AddNew(name, "");
  TKVR& kvr = list.Get(0);
  kvr.XName = "Глубина";
  kvr.XDim = "м";
  kvr.YName = name;
  kvr.YDim = unit;
  TKVRValues points;
  for (int i = 0; i <= 5000; ++i) {
    const double depth = 1000 + i * 0.1;
    points.push_back({depth, f(depth)});
  }
  kvr.SetValues(points);
}

double Layers(double d) { return std::sin(d * 0.05) + 0.5 * std::sin(d * 0.31) + 0.2 * std::sin(d * 7.3); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_project PROJECT_FOLDER\n");
    return 2;
  }
  try {
    TKVRList list(std::string(argv[1]) + "/");
    AddCurve(list, "КС", "Ом*м", [](double d) { return std::exp(2.5 + 1.8 * Layers(d)); });
    AddCurve(list, "ННК", "у.е.", [](double d) { return 6 - 2 * Layers(d + 3); });
    AddCurve(list, "НГК", "у.е.", [](double d) { return 5 - 2 * Layers(d); });
    AddCurve(list, "ГК", "мкР/ч", [](double d) { return 8 + 4 * Layers(d + 1) + std::sin(d * 13) * 0.7; });
    list.AddNew("Big", "143999 точек");
    TKVRValues points(kMaxKVRPoints);
    for (int i = 0; i < kMaxKVRPoints; ++i)
      points[i] = {i * 0.1, std::sin(i * 0.0005) * 50 + std::sin(i * 1.7) * 8 + std::sin(i * 0.013) * 15};
    list.Get(0).SetValues(points);
    list.SaveProject();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

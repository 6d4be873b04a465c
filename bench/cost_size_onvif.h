#pragma once
#include <vector>
#include "bench/cost_size_road.h"
namespace cost {
inline std::vector<Road> onvifRoads() { return {}; }
}

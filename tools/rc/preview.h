// Writes one compiled RT_ICON image as a PNG, `scale` times enlarged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {
bool WriteIconPreview(const std::vector<uint8_t>& icon, int scale, const std::string& path);
}

#pragma once
// One resident map: origin, scale, the 16-bit point tables and the labels.

#include <array>
#include <cstdint>
#include <string>

namespace maps {

inline constexpr int kSlotCount = 3;
inline constexpr int kMaxPoints = 3000;  // records per slot, 1-based
inline constexpr int kMaxLabels = 199;   // labels per slot, 1-based
inline constexpr int kLabelWidth = 12;

struct MapSlot {
  std::string SlotFile;  // the MapName the slot was loaded from
  float SlotLat = 0;     // origin, north positive
  float SlotLon = 0;     // origin, west positive
  float SlotScale = 0;   // map units per degree
  int SlotAge = 0;       // drawings since the last reset
  int SlotPointCount = 0;
  int SlotLabelCount = 0;
  // Record 0 is never used.  PointX 0 is a pen-up record whose PointY is
  // the colour of the polyline that follows; otherwise offsets from the
  // origin, x east and y south (y times the vertical aspect).
  std::array<std::int16_t, kMaxPoints + 1> PointX{};
  std::array<std::int16_t, kMaxPoints + 1> PointY{};
  std::array<std::string, kMaxLabels + 1> LabelText{};  // 12 characters
  std::array<float, kMaxLabels + 1> LabelLat{};
  std::array<float, kMaxLabels + 1> LabelLon{};
  std::array<float, kMaxLabels + 1> LabelRange{};
};

}  // namespace maps

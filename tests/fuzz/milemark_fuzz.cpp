// Feeds arbitrary mile-marker files (SYSTEM\MILEMARK.DAT) to the marker lookup; the first
// line of the input holds the answers to its two questions (route, marker), the rest is the
// file; the first byte sets the range of the view.

#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "maps/controls.h"
#include "maps/draw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t end = input.find('\n');
  std::string_view answers = input.substr(0, end == std::string_view::npos ? 0 : end);
  std::string_view file = end == std::string_view::npos ? input : input.substr(end + 1);
  vornfuzz::WriteInput("SYSTEM/MILEMARK.DAT", file);
  vornfuzz::Station st;
  Program& p = st.p;
  maps::SetMapDefaults(p);
  p.maps.ViewLat = 38.9f;
  p.maps.ViewLon = 76.5f;
  p.maps.ViewRange = static_cast<float>(1 << (data[0] & 15));
  std::vector<std::string> keys;
  size_t comma = answers.find(',');
  std::string_view route = answers.substr(0, std::min(comma, answers.size()));
  std::string_view marker = comma == std::string_view::npos ? "" : answers.substr(comma + 1);
  for (char c : route.substr(0, 30))
    if (static_cast<unsigned char>(c) >= 32) keys.emplace_back(1, c);
  keys.push_back("\r");
  for (char c : marker.substr(0, 30))
    if (static_cast<unsigned char>(c) >= 32) keys.emplace_back(1, c);
  keys.push_back("\r");
  st.platform.PushKeys(keys);
  try {
    maps::MileMarkers(p);
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  st.Check(input);
  return 0;
}

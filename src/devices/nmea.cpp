#include "devices/nmea.h"

#include "core/program.h"

namespace devices {

// Sentences are not parsed yet: the line is dropped.
void ParseNmea(Program& p, std::string&, int, const std::string&) {
  p.core.WhereAmI = "In NMEA";
  p.core.WhereAmI = "Finished NMEA";
}

}  // namespace devices

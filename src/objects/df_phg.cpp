#include "objects/df_phg.h"

#include "core/program.h"
#include "core/text.h"

namespace objects {

Extension ReadExtension(std::string_view record_in, std::string_view symbol) {
  std::string record = core::RTrim(record_in);
  Extension ext;
  std::string head = core::Mid(record, 38, 3);
  std::string separator = core::Mid(record, 41, 1);
  if (!core::Trim(head).empty() && head.size() == 3 && core::InStr("PHG/DFS/Rng", head) > 0) {
    ext.phg = core::PadTo(core::Mid(record, 38, 7), 7);
  } else if (separator == "/" || separator == "@" || separator == "1") {
    ext.phg = "PHG3020";
    ext.course_text = core::PadTo(core::Mid(record, 38, 3), 3);
    ext.speed_text = core::PadTo(core::Mid(record, 42, 3), 3);
    auto value = [](const std::string& text) {
      return core::InStr(text, "%") > 0 ? 0.0 : core::Val(text);
    };
    ext.course = value(ext.course_text);
    ext.speed = value(ext.speed_text);
    if (separator == "1") ext.speed += 1000;
  } else {
    ext.comment_column = 38;
  }
  if (!symbol.empty() && symbol.back() == '\\' && record.size() > 51) {
    ext.bearing = core::Mid(record, 46, 3);
    ext.nrq = core::Mid(record, 50, 3);
  }
  if (ext.course == 0) ext.course_text = "000";
  if (ext.speed == 0) ext.speed_text = "000";
  return ext;
}

// Stand-ins until DF and PHG plotting land: no bearing lines, no circles.
void DrawDfLine(Program&, std::string_view, const Extension&, double, double) {}
void DrawPhgCircle(Program&, std::string_view, const Extension&, double, double, int) {}

}  // namespace objects

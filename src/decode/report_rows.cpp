#include "decode/report_rows.h"

#include "core/program.h"

namespace decode {

void ShowListRow(Program&, const std::string&) {}

}  // namespace decode

#include "display/symbols.h"

#include <gtest/gtest.h>

#include "core/program.h"
#include "display/golden.h"
#include "support/test_program.h"

namespace display {
namespace {

using vorntest::TestProgram;

TEST(SymbolChart, ShowsBothTables) {
  TestProgram t;
  SymbolChart(t.program());
  EXPECT_TRUE(vorntest::MatchesGolden(t, "symbol_chart"));
}

}  // namespace
}  // namespace display

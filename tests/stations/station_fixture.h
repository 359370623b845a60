#pragma once
// The start most station-page tests share: a test program whose own station sits in slot 0
// at 221200z, and a way to add stations to the table after it.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/text.h"
#include "support/test_program.h"

namespace stations {

// A station record: call, flag and kind, stamp, the 19 position characters, the comment.
inline std::string Rec(const std::string& call, const std::string& flag_kind,
                       const std::string& stamp, const std::string& position,
                       const std::string& comment = "") {
  return core::PadTo(core::PadTo(call, 9) + flag_kind + stamp + position + comment, 80);
}

class StationFixture : public ::testing::Test {
 protected:
  explicit StationFixture(std::string own_comment = "") : own_comment_(std::move(own_comment)) {}
  void SetUp() override {
    tp->core.ZuluStamp = "221200z";
    tp->core.Stations[0] = Rec("N0CALL", " @", "221200z", "3858.80N/07629.40W-", own_comment_);
  }
  // Puts the record in the next free slot and returns that slot.
  int Add(const std::string& record) {
    auto& s = tp->core;
    s.StationCount += 1;
    s.Stations[static_cast<size_t>(s.StationCount)] = record;
    return s.StationCount;
  }
  vorntest::TestProgram tp;

 private:
  std::string own_comment_;
};

}  // namespace stations

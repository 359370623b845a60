#pragma once
// The name a table case goes by in a parameterised test: its `name` field with every character
// that is not a letter or a digit made "_". INSTANTIATE_TEST_SUITE_P(..., vorntest::CaseName{}).

#include <cctype>
#include <string>

namespace vorntest {

struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
  }
};

}  // namespace vorntest

#pragma once
// Names table cases by their position ("case0", "case1", ...). Without it, cases of plain
// records are named by a dump of their bytes, padding included, which can differ between
// the listing and the run.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct CaseIndexName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return "case" + std::to_string(info.index);
  }
};

}  // namespace testsupport

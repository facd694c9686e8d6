// Names for the cases of a parameterised test: gtest prints each instance
// by its case's `name` field, made fit to be part of a test name.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names parameterised cases after their `name` field, every character other
// than a letter or digit made '_' (as test names must be).
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& ch : name)
      if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
  }
};

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/cloud/backend/backend.h"

namespace jw::cloud::testing {

// A backend as the behaviour suite drives it, with the one control the suite needs.
class BackendUnderTest {
 public:
  virtual ~BackendUnderTest() = default;
  virtual backend::Backend& backend() = 0;
  // A second client of the same backend, as another installation would have.
  virtual backend::Backend& otherClient() = 0;
  virtual void setUserDisabled(const std::string& email, bool disabled) = 0;
};

struct BackendKind {
  std::string name;
  std::function<std::unique_ptr<BackendUnderTest>()> make;
};

// The behaviour every backend shares (accounts, commits, queries, isolation, watches). A test
// program instantiates it with its backends:
//   INSTANTIATE_TEST_SUITE_P(Embedded, BackendContractTest, ::testing::Values(BackendKind{...}),
//                            backendName);
class BackendContractTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  BackendContractTest() : subject_(GetParam().make()) {}
  std::unique_ptr<BackendUnderTest> subject_;
};

std::string backendName(const ::testing::TestParamInfo<BackendKind>& info);

}  // namespace jw::cloud::testing

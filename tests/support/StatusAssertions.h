// Assertions on the engine's Status: a failure prints the call and the
// engine's message, and takes more context with <<.
#pragma once

#include <gtest/gtest.h>

#include "platform/table/Status.h"

inline ::testing::AssertionResult statusIsOk(const char* call, const xb::Status& status) {
  if (status.isOk()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << call << ": " << status.message().toStdString();
}

#define XB_ASSERT_OK(call) ASSERT_PRED_FORMAT1(statusIsOk, call)
#define XB_EXPECT_OK(call) EXPECT_PRED_FORMAT1(statusIsOk, call)

// EXPECT_RAISES(code, statement): the statement raises run-time error `code`.
#pragma once

#include <gtest/gtest.h>

#include "platform/errors.h"

// The inner catch checks the code and then rethrows, because EXPECT_THROW has to see the exception
// itself; without the throw it would report that nothing was raised. Exceptions of other types
// pass the inner catch and fail the outer check. The statement must be an expression, since it is
// cast to void.
#define EXPECT_RAISES(expectedCode, statement)                               \
  EXPECT_THROW(                                                              \
      {                                                                      \
        try {                                                                \
          (void)(statement);                                                 \
        } catch (const ::platform::RuntimeError& raised) {                   \
          EXPECT_EQ(raised.code, (expectedCode)) << "raised by " #statement; \
          throw;                                                             \
        }                                                                    \
      },                                                                     \
      ::platform::RuntimeError)

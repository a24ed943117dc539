// The local store's switches, as the command line's --store passes them.

#include <gtest/gtest.h>

#include <string>

#include "platform/services/store.hpp"

namespace {

TEST(LocalStoreOptions, EachSwitchTurnsOnItsFailureAndAnUnknownOneIsNamed) {
  struct Case {
    const char* text;
    bool init_fails, purchase_fails, cancel, no_answer, unavailable;
  };
  // Switches are separated by commas and the spaces around them are dropped, so the last case sets
  // both cancel and unavailable. An empty text and "ok" both turn on nothing.
  const Case cases[] = {
      {"", false, false, false, false, false},           {"ok", false, false, false, false, false},
      {"init-fails", true, false, false, false, false},  {"purchase-fails", false, true, false, false, false},
      {"cancel", false, false, true, false, false},      {"no-answer", false, false, false, true, false},
      {"unavailable", false, false, false, false, true}, {" cancel , unavailable ", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto o = engine::parse_local_store_options(c.text, {}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->init_fails, c.init_fails);
    EXPECT_EQ(o->purchase_fails, c.purchase_fails);
    EXPECT_EQ(o->cancel, c.cancel);
    EXPECT_EQ(o->no_answer, c.no_answer);
    EXPECT_EQ(o->unavailable, c.unavailable);
  }
  std::string error;
  // A known switch does not save a list that holds an unknown one: "cancel,refund" gives no
  // options at all rather than just cancel, and the error puts the unknown word in quotes.
  EXPECT_FALSE(engine::parse_local_store_options("cancel,refund", {}, &error));
  EXPECT_NE(error.find("\"refund\""), std::string::npos) << error;
}

}  // namespace

// The controller descriptor as a value.
#include "controller/ControllerInfo.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

// A default-built descriptor has an empty name, zero baud rate, zero transport and zero type, and
// does not count as valid.
TEST(ControllerInfoTest, NewDescriptorIsEmptyAndInvalid) {
  CControllerInfo info;
  EXPECT_FALSE(info.IsValid());
  EXPECT_EQ(info.GetName(), "");
  EXPECT_EQ(info.GetBaudRate(), 0);
  EXPECT_EQ(info.GetTransport(), 0);
  EXPECT_EQ(info.GetType(), 0);
}

// Validity follows the name alone: setting a non-empty name makes the descriptor valid, and an
// empty name makes it invalid again.
TEST(ControllerInfoTest, NameDecidesValidity) {
  CControllerInfo info;
  info.SetName("COM3");
  EXPECT_TRUE(info.IsValid());
  EXPECT_EQ(info.GetName(), "COM3");
  info.SetName("");
  EXPECT_FALSE(info.IsValid());
}

// Builds one copy by copy construction and one by assignment, then changes the original's type and
// name.
TEST(ControllerInfoTest, CopiesAreIndependent) {
  CControllerInfo info;
  info.SetName("Driver");
  info.SetBaudRate(9600);
  info.SetTransport(TRANSPORT_DRIVER);
  info.SetType(6);
  CControllerInfo copy(info);
  CControllerInfo assigned;
  assigned = info;
  info.SetType(13);
  info.SetName("COM1");
  // Both copies must keep all four values they had at copy time.
  for (const CControllerInfo* kept : {&copy, &assigned}) {
    EXPECT_EQ(kept->GetType(), 6);
    EXPECT_EQ(kept->GetName(), "Driver");
    EXPECT_EQ(kept->GetBaudRate(), 9600);
    EXPECT_EQ(kept->GetTransport(), TRANSPORT_DRIVER);
  }
  EXPECT_EQ(info.GetType(), 13);
}

}  // namespace
}  // namespace suite

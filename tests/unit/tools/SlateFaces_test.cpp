#include "assetgen/SlateFaces.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

TEST(SlateFaces, NameElementKindAndPowerByLine) {
  const std::map<int, SlateLook> faces = SlateFaces::read(
      "1,雾隐哨塔,1,1,100,2,0,0,0,0,1,1,1s.png,1,desc1.png,2\r\n"
      "\n"
      "3,\"石屋,大\",4,2,100,5,0,0,0,0,2,1,3s.png,3,desc3.png,3\n"
      "4,短行,3\n"
      "5,乱码,x,,100,y\n"
      "6\n");
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(faces.at(1).name, "雾隐哨塔");
  EXPECT_EQ(faces.at(1).element, 1);
  EXPECT_EQ(faces.at(1).kind, 1);
  EXPECT_EQ(faces.at(1).power, 2);
  EXPECT_EQ(faces.at(3).name, "石屋,大");  // a quoted field holds its comma
  EXPECT_EQ(faces.at(3).element, 4);
  EXPECT_EQ(faces.at(3).kind, 2);
  EXPECT_EQ(faces.at(3).power, 5);
  EXPECT_EQ(faces.at(4).element, 3);  // missing columns read as 0
  EXPECT_EQ(faces.at(4).power, 0);
  EXPECT_EQ(faces.at(5).element, 0);  // so do numbers that are not numbers
  EXPECT_EQ(faces.at(5).power, 0);
  EXPECT_FALSE(faces.count(6));  // no name column
}

}  // namespace
}  // namespace assetgen

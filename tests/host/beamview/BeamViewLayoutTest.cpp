// The live view's geometry: a cell per beam, inside the beam area, in
// order, none overlapping another, numbers at regular steps.
#include "beamview/BeamViewLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace suite {
namespace {

// Rectangles are half-open: a.right equal to b.left touches without overlapping.
bool Overlap(const CellRect& a, const CellRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Also requires the inner rectangle to have a positive width and height.
bool Inside(const CellRect& inner, const CellRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

TEST(BeamViewLayoutTest, EveryBeamHasItsCellsInOrder) {
  struct Case {
    int width, height, nX, nY;
  };
  // Includes 255 by 255 beams in a 100 by 50 view, single beams, and no X beams at all, where
  // every X vector must be empty.
  for (const Case& c : {Case{1024, 768, 32, 24}, Case{800, 600, 255, 255}, Case{100, 50, 255, 255},
                        Case{1600, 1200, 1, 1}, Case{800, 600, 0, 24}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.nX << "x" << c.nY);
    const BeamViewLayout layout = LayOutBeamView(c.width, c.height, c.nX, c.nY);
    ASSERT_EQ(layout.xCells.size(), static_cast<std::size_t>(c.nX));
    ASSERT_EQ(layout.xCountCells.size(), static_cast<std::size_t>(c.nX));
    ASSERT_EQ(layout.yCells.size(), static_cast<std::size_t>(c.nY));
    ASSERT_EQ(layout.yCountCells.size(), static_cast<std::size_t>(c.nY));
    EXPECT_FALSE(Overlap(layout.beamArea, layout.panel));
    std::vector<CellRect> all;
    for (const auto* cells : {&layout.xCells, &layout.xCountCells, &layout.yCells, &layout.yCountCells}) {
      for (std::size_t i = 0; i < cells->size(); ++i) {
        EXPECT_TRUE(Inside((*cells)[i], layout.beamArea));
        // The state and count cells lie around the screen rectangle, never on it.
        EXPECT_FALSE(Overlap((*cells)[i], layout.screen));
        all.push_back((*cells)[i]);
      }
    }
    // Checks every pair of cells; 255 by 255 beams give 1020 cells.
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) ASSERT_FALSE(Overlap(all[i], all[j])) << i << " " << j;
    }
    // X beam 0 at the left, Y beam 0 at the top; the count of a beam lies
    // across the screen from its state cell.
    for (int i = 1; i < c.nX; ++i) EXPECT_GT(layout.xCells[i].left, layout.xCells[i - 1].left);
    for (int i = 1; i < c.nY; ++i) EXPECT_GT(layout.yCells[i].top, layout.yCells[i - 1].top);
    for (int i = 0; i < c.nX; ++i) {
      // A beam's count cell shares its state cell's column and lies below it.
      EXPECT_EQ(layout.xCells[i].left, layout.xCountCells[i].left);
      EXPECT_LT(layout.xCells[i].bottom, layout.xCountCells[i].top);
    }
    // A Y count cell lies right of its state cell.
    for (int i = 0; i < c.nY; ++i) EXPECT_LT(layout.yCells[i].right, layout.yCountCells[i].left);
  }
}

TEST(BeamViewLayoutTest, NumbersAtRegularStepsThatFit) {
  // Narrower space per beam gives a larger label step; at 30 each beam gets a number.
  EXPECT_EQ(BeamNumberStep(30.0, 28), 1);
  EXPECT_EQ(BeamNumberStep(14.0, 28), 2);
  EXPECT_EQ(BeamNumberStep(9.0, 28), 5);
  EXPECT_EQ(BeamNumberStep(2.0, 28), 20);
  EXPECT_EQ(BeamNumberStep(0.1, 28), 200);

  const BeamViewLayout layout = LayOutBeamView(1024, 768, 255, 24);
  ASSERT_GE(layout.xLabels.size(), 2u);
  // The step is taken from the first two labels and must hold for all the rest.
  const int step = layout.xLabels[1].beam - layout.xLabels[0].beam;
  EXPECT_EQ(layout.xLabels[0].beam, 0);
  for (std::size_t i = 1; i < layout.xLabels.size(); ++i) {
    EXPECT_EQ(layout.xLabels[i].beam - layout.xLabels[i - 1].beam, step);
    // Neighbouring label boxes may share at most one pixel column.
    EXPECT_GE(layout.xLabels[i].box.left, layout.xLabels[i - 1].box.right - 1);
  }
  EXPECT_EQ(layout.yLabels.size(), 24u);  // room for every Y number
}

}  // namespace
}  // namespace suite

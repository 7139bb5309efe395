// The alert window: close-box placement, window creation, drawing, and the
// two ways it goes (the user's tap, the owner's deletion).
#include "monitor/BlockedBeams.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/common/UserTexts.h"
#include "tests/host/monitor/Geometry.h"

namespace suite {

namespace {

// Flags of n beams with the listed ones blocked.
std::vector<std::int32_t> Blocked(int n, std::vector<int> blocked) {
  // Every index in blocked must lie in 0..n-1. A flag is 1 for a blocked beam and 0 for a clear
  // one, which is the form SetBeams and PlaceCloseBox read.
  std::vector<std::int32_t> flags(n, 0);
  for (int b : blocked) flags[b] = 1;
  return flags;
}

// Both ends are included, so Range(0, 9) gives ten values. When from is above to, the result is
// empty.
std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}

// One axis: count beams spaced spacing pixels apart on an axis extent pixels long. position is the
// left or top coordinate PlaceCloseBox must return for the 50-pixel box.
struct PlacementCase {
  const char* name;
  int count;
  std::vector<int> blocked;
  double spacing;
  int extent;
  int position;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlaceCloseBoxTest : public ::testing::TestWithParam<PlacementCase> {};

// Each blocked beam starts a new stretch, and the box is centred on the longest one: position =
// centre x spacing - 25, truncated, then held to 0..extent-50. With only beam 0 blocked, the
// single stretch 0..9 has centre 4.5, giving 450 - 25 = 425. With only 9 blocked, stretch 0..8 has
// centre 4, giving 375. When all beams are blocked, stretch 0..0 gives -25, which is held to 0.
TEST_P(PlaceCloseBoxTest, CentresTheBoxOnTheWidestStretch) {
  const PlacementCase& c = GetParam();
  std::vector<std::int32_t> flags = Blocked(c.count, c.blocked);
  EXPECT_EQ(PlaceCloseBox(flags.data(), c.count, c.spacing, c.extent), c.position);
}

INSTANTIATE_TEST_SUITE_P(Axes, PlaceCloseBoxTest,
                         ::testing::Values(
                             // Stretches 0..2, 3..6, 7..9: the middle one wins, centre 4.5.
                             PlacementCase{"TenBeamsThreeAndSevenBlocked", 10, {3, 7}, 100.0, 1000, 425},
                             PlacementCase{"NoneBlockedCentres", 10, {}, 100.0, 1000, 425},
                             // 7.5 x 1018 / 15 is just under 509: truncation gives 483, not 484.
                             PlacementCase{"NoneBlockedOnTheRealScreenTruncates", 16, {}, 1018.0 / 15, 1018, 483},
                             PlacementCase{"AllBlockedGoesToZero", 10, Range(0, 9), 100.0, 1000, 0},
                             PlacementCase{"OnlyBeamZeroBlockedCentres", 10, {0}, 100.0, 1000, 425},
                             PlacementCase{"OnlyLastBlockedTakesZeroToNMinusTwo", 10, {9}, 100.0, 1000, 375},
                             // 0..4 and 5..9 are equally long: the first wins, centre 2.
                             PlacementCase{"TieGoesToTheFirstStretch", 10, {5}, 100.0, 1000, 175},
                             // Stretch 38..39, centre 38.5: 979 would pass the right edge.
                             PlacementCase{"RightEdgeClampsToExtentMinus50", 40, Range(0, 38), 1018.0 / 39, 1018,
                                           968},
                             // Stretch 0..1, centre 0.5: 13 - 25 is below 0.
                             PlacementCase{"LeftEdgeClampsToZero", 40, Range(2, 39), 1018.0 / 39, 1018, 0},
                             PlacementCase{"NoBeamsAtAll", 0, {}, 0.0, 1018, 0}));

// Stands in for the alert's owner. window is handed back as the owner handle at Create. closed
// counts OnBlockedBeamsClosed calls, which tells a tap-close apart from deletion by the owner.
class FakeParent : public IBlockedBeamsParent {
 public:
  WindowHandle GetOwnerWindow() const override { return window; }
  void OnBlockedBeamsClosed() override { ++closed; }
  WindowHandle window = NO_HANDLE;
  int closed = 0;
};

// A created alert on a 1024 x 768 screen (caption 19, frame 3): the drawing
// area is 1018 x 762.
class BlockedBeamsTest : public ::testing::Test {
 protected:
  // The alert is allocated with new because, once closed by a tap or by its owner window, it frees
  // itself.
  void SetUp() override {
    alert = new CBlockedBeams(host, desktop);
    ASSERT_TRUE(alert->Create(&parent));
    window = alert->GetSafeHwnd();
  }
  // The alert is deleted only while its window is alive. A closed alert has already freed itself,
  // and deleting it here would free it a second time.
  void TearDown() override {
    if (host.Find(window)->alive) delete alert;
  }
  // Replays a paint of the alert. The alert must make at most one drawing call, with a 3-pixel
  // black pen. An empty result means nothing was painted at all.
  std::vector<LineSegment> Painted() {
    RecordingPaintSurface surface = host.Paint(window);
    if (surface.calls.empty()) return {};
    EXPECT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].penWidth, 3);
    EXPECT_EQ(surface.calls[0].color, 0x000000u);
    return surface.calls[0].segments;
  }
  // The six segments of a box whose top-left corner is (bx, by): the 50 x 50 outline, drawn
  // clockwise from that corner, then the two strokes of the cross, inset 5 pixels.
  static std::vector<LineSegment> CloseBox(int bx, int by) {
    return {
        {{bx, by}, {bx + 50, by}}, {{bx + 50, by}, {bx + 50, by + 50}},    {{bx + 50, by + 50}, {bx, by + 50}},
        {{bx, by + 50}, {bx, by}}, {{bx + 5, by + 5}, {bx + 45, by + 45}}, {{bx + 5, by + 45}, {bx + 45, by + 5}}};
  }

  SimWindowHost host;
  SimDesktop desktop;
  FakeParent parent;
  CBlockedBeams* alert = nullptr;
  WindowHandle window = NO_HANDLE;
};

// The window starts at y -19, so its 19-pixel caption sits above the screen. The drawing area is
// the screen less the 3-pixel frames on each side: 1024 - 6 = 1018 wide and 768 - 6 = 762 high.
// The box at the top right is at 1018 - 50 = 968.
TEST_F(BlockedBeamsTest, CoversTheScreenWithItsCaptionAboveIt) {
  const SimWindowHost::Window* w = host.Find(window);
  EXPECT_EQ(w->className, "QuelvarBlockedBeams");
  EXPECT_EQ(w->classStyle, cs::NO_CLOSE);
  EXPECT_EQ(w->cursor, ClassCursor::ARROW);
  EXPECT_EQ(w->background, ClassBackground::WHITE);
  EXPECT_EQ(w->title, texts::ALERT_TITLE);
  EXPECT_EQ(w->shape.exStyle, ws::EX_TOPMOST);
  EXPECT_EQ(w->shape.style, ws::VISIBLE);
  EXPECT_EQ(w->shape.x, 0);
  EXPECT_EQ(w->shape.y, -19);
  EXPECT_EQ(w->shape.width, 1024);
  EXPECT_EQ(w->shape.height, 768 - 3 + 19);
  // The resize by 100 more is held to caption + screen height.
  EXPECT_EQ(w->width, 1024);
  EXPECT_EQ(w->height, 19 + 768);
  EXPECT_EQ(alert->GetWidth(), 1018);
  EXPECT_EQ(alert->GetHeight(), 762);
  // Before any beams: the box sits at the top right, nothing is drawn.
  EXPECT_EQ(alert->GetCloseBox(), (Point{968, 0}));
  EXPECT_TRUE(Painted().empty());
}

// The owner handle comes from GetOwnerWindow of the parent passed to Create, here 0x4242, not from
// the fixture's parent.
TEST_F(BlockedBeamsTest, IsOwnedByTheParentsWindow) {
  FakeParent owner;
  owner.window = WindowHandle(0x4242);
  auto* other = new CBlockedBeams(host, desktop);
  ASSERT_TRUE(other->Create(&owner));
  EXPECT_EQ(host.Find(other->GetSafeHwnd())->shape.owner, WindowHandle(0x4242));
  delete other;
}

// failCreates = 1 makes the next window creation fail. The alert keeps no handle, and SetBeams
// still returns true.
TEST(BlockedBeamsCreateTest, FailsWhenTheWindowCannotBeCreated) {
  SimWindowHost host;
  SimDesktop desktop;
  FakeParent parent;
  CBlockedBeams alert(host, desktop);
  host.failCreates = 1;
  EXPECT_FALSE(alert.Create(&parent));
  EXPECT_EQ(alert.GetSafeHwnd(), NO_HANDLE);
  // Handing beams to a window that never came does not touch the host.
  std::vector<std::int32_t> flags = Blocked(4, {1});
  EXPECT_TRUE(alert.SetBeams(4, flags.data(), 4, flags.data()));
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

// Spacing is extent / (count - 1). For X that is 1018 / 2 = 509, so beam 1 is at x 509. For Y it
// is 762 / 3 = 254, so beam 3 is at y 762.
TEST_F(BlockedBeamsTest, DrawsEachBlockedBeamWithArrowHeadsAndTheCloseBox) {
  // 3 X beams (spacing 509) and 4 Y beams (spacing 254): X beam 1 and Y beam 3.
  std::vector<std::int32_t> x = Blocked(3, {1});
  std::vector<std::int32_t> y = Blocked(4, {3});
  alert->SetBeams(3, x.data(), 4, y.data());
  // Box: X stretches 0..0 and 1..2 give centre 1.5 -> 738; Y stretch 0..2, centre 1 -> 229.
  EXPECT_EQ(alert->GetCloseBox(), (Point{738, 229}));
  // Each blocked beam gives five segments: the full-length line, then two heads at each end, each
  // 20 pixels along the line and 5 to either side. The X beam comes first, then the Y beam, then
  // the close box.
  std::vector<LineSegment> expected = {
      {{509, 0}, {509, 762}},    {{509, 0}, {514, 20}},    {{509, 0}, {504, 20}}, {{509, 762}, {514, 742}},
      {{509, 762}, {504, 742}},  {{0, 762}, {1018, 762}},  {{0, 762}, {20, 767}}, {{0, 762}, {20, 757}},
      {{1018, 762}, {998, 767}}, {{1018, 762}, {998, 757}}};
  for (const LineSegment& s : CloseBox(738, 229)) expected.push_back(s);
  EXPECT_EQ(Painted(), expected);
  // SetBeams invalidates the window once, with erase set, so lines from the last set of beams are
  // wiped before the new ones are painted.
  EXPECT_EQ(host.Find(window)->invalidations, 1);
  EXPECT_TRUE(host.Find(window)->lastEraseFlag);
}

// SetBeams keeps its own copy of the flags: changing the caller's vectors afterwards leaves the
// painting as it was. That painting is X beam 0 at x 0 (5 segments) plus the box (6), and no Y
// beam.
TEST_F(BlockedBeamsTest, DrawsTheFlagsAsTheyWereHandedOver) {
  std::vector<std::int32_t> x = Blocked(3, {0});
  std::vector<std::int32_t> y = Blocked(3, {});
  alert->SetBeams(3, x.data(), 3, y.data());
  std::vector<LineSegment> before = Painted();
  x.assign(3, 1);
  y.assign(3, 1);
  EXPECT_EQ(Painted(), before);
  ASSERT_EQ(before.size(), 5u + 6u);
  EXPECT_EQ(before[0], (LineSegment{{0, 0}, {0, 762}}));
}

// An X count of zero skips the whole painting, the box included. The box keeps its last position,
// and a tap there still closes the alert. Closing goes through a posted message, so one delivery
// is needed before the parent hears of it.
TEST_F(BlockedBeamsTest, ACountOfZeroDrawsNothingButTheBoxStillCloses) {
  std::vector<std::int32_t> flags = Blocked(10, {3, 7});
  alert->SetBeams(10, flags.data(), 10, flags.data());
  Point box = alert->GetCloseBox();
  alert->SetBeams(0, nullptr, 10, flags.data());
  EXPECT_TRUE(Painted().empty());
  EXPECT_EQ(alert->GetCloseBox(), box);
  EXPECT_TRUE(host.LButtonUp(window, box));
  EXPECT_EQ(host.DeliverPosted(), 1);
  EXPECT_EQ(parent.closed, 1);
}

// When either count is under 2, neither spacing nor the box is recomputed. Here the spacings are
// still 0, so X beam 0 and Y beam 2 both lie on coordinate 0, and the box stays at (968, 0).
TEST_F(BlockedBeamsTest, CountsUnderTwoKeepSpacingAndBox) {
  // Never had counts above 1: spacing 0, every blocked beam on coordinate 0.
  std::vector<std::int32_t> one = Blocked(1, {0});
  std::vector<std::int32_t> four = Blocked(4, {2});
  alert->SetBeams(1, one.data(), 4, four.data());
  EXPECT_EQ(alert->GetCloseBox(), (Point{968, 0}));
  std::vector<LineSegment> lines = Painted();
  ASSERT_EQ(lines.size(), 5u + 5u + 6u);
  EXPECT_EQ(lines[0], (LineSegment{{0, 0}, {0, 762}}));
  EXPECT_EQ(lines[5], (LineSegment{{0, 0}, {1018, 0}}));
  // With spacing set once, a later count of 1 keeps it.
  std::vector<std::int32_t> three = Blocked(3, {2});
  alert->SetBeams(3, three.data(), 4, four.data());
  Point box = alert->GetCloseBox();
  alert->SetBeams(3, three.data(), 1, one.data());
  EXPECT_EQ(alert->GetCloseBox(), box);
  lines = Painted();
  ASSERT_EQ(lines.size(), 5u + 5u + 6u);
  EXPECT_EQ(lines[0], (LineSegment{{1018, 0}, {1018, 762}}));  // X spacing 509, beam 2
  EXPECT_EQ(lines[5], (LineSegment{{0, 0}, {1018, 0}}));       // Y beam 0
}

// The 3000 X beams are cut to 2000, and a negative Y count is taken as none, which skips painting.
// With two Y beams, both blocked, the painting holds 2000 + 2 beams of five segments each, plus
// the box.
TEST_F(BlockedBeamsTest, CountsBeyondItsStorageAreCut) {
  std::vector<std::int32_t> flags(3000, 1);
  alert->SetBeams(3000, flags.data(), -4, flags.data());
  EXPECT_TRUE(Painted().empty());  // no Y beams
  alert->SetBeams(3000, flags.data(), 2, flags.data());
  EXPECT_EQ(Painted().size(), 5u * (2000 + 2) + 6u);
}

// Offsets are measured from the box's top-left corner. The box counts from 0 to 50 inclusive on
// both axes, so 50 is still a hit and 51 a miss.
struct TapCase {
  const char* name;
  int dx;  // from the box's top-left corner
  int dy;
  bool closes;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class BlockedBeamsTapTest : public BlockedBeamsTest, public ::testing::WithParamInterface<TapCase> {};

// LButtonUp reports whether the tap closed the alert. A hit posts exactly one message, and
// delivering it destroys the window and notifies the parent once.
TEST_P(BlockedBeamsTapTest, OnlyATapOnTheBoxClosesTheWindow) {
  const TapCase& c = GetParam();
  std::vector<std::int32_t> flags = Blocked(10, {3, 7});
  alert->SetBeams(10, flags.data(), 10, flags.data());
  Point box = alert->GetCloseBox();
  EXPECT_EQ(host.LButtonUp(window, Point{box.x + c.dx, box.y + c.dy}), c.closes);
  EXPECT_EQ(host.DeliverPosted(), c.closes ? 1 : 0);
  EXPECT_EQ(host.Find(window)->alive, !c.closes);
  EXPECT_EQ(parent.closed, c.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Points, BlockedBeamsTapTest,
    ::testing::Values(TapCase{"Centre", 25, 25, true}, TapCase{"TopLeftCorner", 0, 0, true},
                      TapCase{"BottomRightCorner", 50, 50, true}, TapCase{"LeftOutline", 0, 30, true},
                      TapCase{"RightOutline", 50, 30, true}, TapCase{"OnePixelLeft", -1, 25, false},
                      TapCase{"OnePixelRight", 51, 25, false}, TapCase{"OnePixelAbove", 25, -1, false},
                      TapCase{"OnePixelBelow", 25, 51, false}, TapCase{"FarAway", -400, 300, false}));

// Deletion by the owner destroys the window without OnBlockedBeamsClosed and without any later
// call on the dead window. TearDown then sees alive as false and does not delete again.
TEST_F(BlockedBeamsTest, DeletedByItsOwnerItNeitherNotifiesNorDeletesItselfAgain) {
  delete alert;  // the automatic reset
  EXPECT_FALSE(host.Find(window)->alive);
  EXPECT_EQ(parent.closed, 0);
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

TEST_F(BlockedBeamsTest, GoesFirstWhenItsOwnerWindowIsDestroyed) {
  // An owner window of its own: destroying it takes the alert along, which
  // then notifies and deletes itself as after a tap.
  struct Owner : CWindow, IBlockedBeamsParent {
    using CWindow::CWindow;
    WindowHandle GetOwnerWindow() const override { return GetSafeHwnd(); }
    void OnBlockedBeamsClosed() override { ++closed; }
    int closed = 0;
  } owner(host);
  // The owner is an ordinary bound window with no class style, cursor or background. Its handle is
  // what GetOwnerWindow gives the alert.
  ASSERT_NE(host.CreateBoundWindow(owner, {"Owner", 0, ClassCursor::NONE, ClassBackground::NONE},
                                   {0, "Owner", 0, 0, 0, 0, 0, NO_HANDLE}),
            NO_HANDLE);
  auto* owned = new CBlockedBeams(host, desktop);
  ASSERT_TRUE(owned->Create(&owner));
  WindowHandle ownedWindow = owned->GetSafeHwnd();
  // Destroying the owner window destroys the owned alert along with it. The alert then notifies
  // the owner object once and frees itself, so owned is never deleted here.
  host.DestroyBoundWindow(owner.GetSafeHwnd());
  EXPECT_FALSE(host.Find(ownedWindow)->alive);
  EXPECT_EQ(owner.closed, 1);
}

}  // namespace
}  // namespace suite

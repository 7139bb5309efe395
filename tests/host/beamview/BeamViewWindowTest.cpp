// The live view's window on the sim window host, over the model polling a
// simulated controller: the window as the program creates it, the cells
// coloured by the beams' states, the blocked beams across the screen, the
// panel's lines one under another, the button that resets the counts, a
// resize, the worker's notifications, the end of the session and the close.
#include "beamview/BeamViewWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "beamview/BeamViewPanel.h"
#include "beamview/BeamViewRes.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/host/support/BeamViewWorld.h"

namespace suite {

// Rectangles in failure messages (found through the type's namespace).
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using hosttest::BeamViewWorld;

constexpr int SHOW_COMMAND = 10;  // SW_SHOWDEFAULT, as a program may be started

Rect ToRect(const CellRect& cell) { return Rect{cell.left, cell.top, cell.right, cell.bottom}; }

class BeamViewWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Create(SHOW_COMMAND));
    handle = window.GetSafeHwnd();
  }

  // Steps the model until it polls the controller and has counted polls.
  void Connect(int polls) {
    for (int steps = 0; model.GetSnapshot().grid.GetPollCount() < static_cast<std::uint64_t>(polls); ++steps) {
      ASSERT_LT(steps, 10000) << "no controller found";
      const std::uint32_t wait = model.Step();
      world.clock.Advance(wait > 0 ? wait : 1);
    }
    ASSERT_EQ(model.GetSnapshot().state, ViewState::CONNECTED);
  }

  BeamViewLayout Layout() {
    const CBeamGrid grid = model.GetSnapshot().grid;
    const SimWindowHost::Window* shown = host.Find(handle);
    return LayOutBeamView(shown->width, shown->height, grid.GetBeamCount(BeamAxis::X),
                          grid.GetBeamCount(BeamAxis::Y));
  }

  BeamViewWorld world;
  hosttest::ViewRig rig{world};
  CBeamViewModel& model = rig.model;
  SimWindowHost host;
  int endSessions = 0;
  // Whether the window still existed when the end last ran.
  bool windowAliveAtEnd = false;
  CBeamViewWindow window{host, model, world.quiet, [this] {
                           ++endSessions;
                           windowAliveAtEnd = window.GetSafeHwnd() != NO_HANDLE;
                         }};
  WindowHandle handle;
};

TEST_F(BeamViewWindowTest, CreatedAsTheProgramShowsIt) {
  const SimWindowHost::Window* created = host.Find(handle);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->className, "QuelvarBeamView");
  EXPECT_EQ(created->title, "Quelvar Beam View");
  EXPECT_EQ(created->shape.style, ws::OVERLAPPED_WINDOW | ws::CLIP_CHILDREN);
  EXPECT_EQ(created->shape.x, USE_DEFAULT_POSITION);
  EXPECT_EQ(created->shape.y, USE_DEFAULT_POSITION);
  EXPECT_EQ(created->width, 1000);
  EXPECT_EQ(created->height, 700);
  EXPECT_EQ(created->cursor, ClassCursor::ARROW);
  EXPECT_EQ(created->background, ClassBackground::BUFFERED);
  EXPECT_TRUE(window.IsBufferedPaint());
  EXPECT_EQ(created->icon, IDI_BEAMVIEW);
  EXPECT_EQ(created->showCommand, SHOW_COMMAND);
  EXPECT_EQ(created->timers, (std::map<std::uintptr_t, std::uint32_t>{{1, 500}}));

  const SimWindowHost::Button* button = host.FindButton(handle, IDC_RESET_COUNTS);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text, "Reset counts");
  // At the foot of the panel: 12 pixels in from its left edge and up from the bottom.
  EXPECT_EQ(button->place, (Rect{752, 662, 872, 688}));
}

TEST_F(BeamViewWindowTest, ACreationThatFailsLeavesNoWindow) {
  SimWindowHost failing;
  failing.failCreates = 1;
  CBeamViewWindow other(failing, model, world.quiet, nullptr);
  EXPECT_FALSE(other.Create(SHOW_COMMAND));
  EXPECT_EQ(other.GetSafeHwnd(), NO_HANDLE);
  EXPECT_EQ(failing.LiveWindows(), 0);
  // The worker's notifications before a window exists go nowhere.
  other.NotifyChanged();
  EXPECT_EQ(failing.PendingAppEvents(), 0);
}

// Without a button the view still shows the beams.
TEST_F(BeamViewWindowTest, WithoutItsButtonTheWindowStillWorks) {
  SimWindowHost noButtons;
  noButtons.Faults().FailAlways(WindowOp::CREATE_BUTTON);
  CBeamViewWindow other(noButtons, model, world.quiet, nullptr);
  ASSERT_TRUE(other.Create(SHOW_COMMAND));
  EXPECT_TRUE(noButtons.ResizeWindow(other.GetSafeHwnd(), 900, 600));
  EXPECT_EQ(noButtons.callsOnDeadWindows, 0);
  EXPECT_FALSE(noButtons.Paint(other.GetSafeHwnd()).fills.empty());
}

TEST_F(BeamViewWindowTest, BeforeAControllerAnswersTheScreenShowsTheStatus) {
  const RecordingPaintSurface painted = host.Paint(handle);
  const BeamViewLayout layout = Layout();
  ASSERT_FALSE(painted.fills.empty());
  EXPECT_EQ(painted.fills.front().rect, (Rect{0, 0, 1000, 700}));
  EXPECT_EQ(painted.fills.front().color, beamcolor::BACKGROUND);
  EXPECT_EQ(painted.FillOf(ToRect(layout.screen)), beamcolor::SCREEN);
  ASSERT_FALSE(painted.texts.empty());
  const DrawnText& status = painted.texts.front();
  EXPECT_EQ(status.text, "Looking for the touch controller...");
  EXPECT_EQ(status.box, ToRect(layout.screen));
  EXPECT_EQ(status.format, dt::CENTER | dt::VCENTER | dt::SINGLE_LINE);
  EXPECT_TRUE(painted.calls.empty());  // no beam is blocked
}

TEST_F(BeamViewWindowTest, CellsAreColouredByTheBeamsStatesAndBlockedBeamsCrossTheScreen) {
  world.ControllerOnCom1();
  const std::set<int> blockedX = {3, 17, 18, 19};
  const std::set<int> blockedY = {5};
  for (int beam : blockedX) world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, beam, true);
  for (int beam : blockedY) world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, beam, true);
  Connect(4);
  // Beam 3 clears: blocked in most polls counted, not in every one.
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 3, false);
  Connect(5);

  const RecordingPaintSurface painted = host.Paint(handle);
  const BeamViewLayout layout = Layout();
  ASSERT_EQ(layout.xCells.size(), 32u);
  ASSERT_EQ(layout.yCells.size(), 24u);
  for (int i = 0; i < 32; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool blocked = blockedX.count(i) != 0 && i != 3;
    EXPECT_EQ(painted.FillOf(ToRect(layout.xCells[at])), blocked ? beamcolor::BLOCKED : beamcolor::CLEAR)
        << "X " << i;
    const std::uint32_t shade = i == 3 ? beamcolor::OFTEN : blocked ? beamcolor::ALWAYS : beamcolor::NEVER;
    EXPECT_EQ(painted.FillOf(ToRect(layout.xCountCells[at])), shade) << "X count " << i;
  }
  for (int j = 0; j < 24; ++j) {
    const auto at = static_cast<std::size_t>(j);
    const bool blocked = blockedY.count(j) != 0;
    EXPECT_EQ(painted.FillOf(ToRect(layout.yCells[at])), blocked ? beamcolor::BLOCKED : beamcolor::CLEAR)
        << "Y " << j;
    EXPECT_EQ(painted.FillOf(ToRect(layout.yCountCells[at])), blocked ? beamcolor::ALWAYS : beamcolor::NEVER)
        << "Y count " << j;
  }
  // Every cell is framed apart from its neighbours.
  const auto framed = [&](const CellRect& cell) {
    return std::any_of(painted.frames.begin(), painted.frames.end(), [&](const DrawnRect& frame) {
      return frame.rect == ToRect(cell) && frame.color == beamcolor::CELL_FRAME;
    });
  };
  EXPECT_TRUE(framed(layout.xCells[0]));
  EXPECT_TRUE(framed(layout.yCountCells[23]));

  // One line per blocked beam, across the screen at the middle of its cell.
  ASSERT_EQ(painted.calls.size(), 1u);
  EXPECT_EQ(painted.calls[0].penWidth, 3);
  EXPECT_EQ(painted.calls[0].color, beamcolor::BLOCKED_LINE);
  const CellRect& screen = layout.screen;
  const int x17 = layout.xCells[17].CenterX();
  const int y5 = layout.yCells[5].CenterY();
  EXPECT_EQ(painted.calls[0].segments.size(), 4u);
  EXPECT_EQ(painted.calls[0].segments.front().from.x, x17);
  EXPECT_EQ(painted.calls[0].segments.front().from.y, screen.top + 2);
  EXPECT_EQ(painted.calls[0].segments.front().to.y, screen.bottom - 2);
  EXPECT_EQ(painted.calls[0].segments.back().from.y, y5);
  EXPECT_EQ(painted.calls[0].segments.back().from.x, screen.left + 2);
  EXPECT_EQ(painted.calls[0].segments.back().to.x, screen.right - 2);

  // The beam numbers, every other one at this size, on all four sides.
  const std::vector<std::string> texts = painted.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "30"), 2);  // above and below
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "22"), 4);  // and left and right
  EXPECT_TRUE(std::all_of(painted.texts.begin(), painted.texts.end(),
                          [](const DrawnText& t) { return t.font == Font::GUI && t.color == beamcolor::TEXT; }));
}

TEST_F(BeamViewWindowTest, PanelLinesArePaintedOneUnderAnother) {
  world.ControllerOnCom1();
  Connect(3);
  world.quiet.ShowMessageBox(NO_HANDLE, "first", nullptr, 0);
  world.quiet.ShowMessageBox(NO_HANDLE, "the last message", nullptr, 0);
  const std::vector<PanelLine> lines = BeamViewPanelLines(model.GetSnapshot(), {}, world.quiet.GetNotes());

  const RecordingPaintSurface painted = host.Paint(handle);
  const BeamViewLayout layout = Layout();
  EXPECT_EQ(painted.FillOf(ToRect(layout.panel)), beamcolor::PANEL);
  std::vector<DrawnText> panelTexts;
  for (const DrawnText& text : painted.texts) {
    if (text.box.left >= layout.panel.left) panelTexts.push_back(text);
  }
  std::vector<PanelLine> written;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(written),
               [](const PanelLine& line) { return line.kind != PanelLineKind::GAP; });
  ASSERT_EQ(panelTexts.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(panelTexts[i].text, written[i].text);

  // Status and note take three lines broken at words; a line is cut with
  // "..."; a legend's text sits right of its swatch.
  const int left = layout.panel.left + 12;
  const int right = layout.panel.right - 12;
  const int top = layout.panel.top + 12;
  EXPECT_EQ(panelTexts[0].box, (Rect{left, top, right, top + 51}));
  EXPECT_EQ(panelTexts[0].format, dt::LEFT | dt::WORD_BREAK);
  EXPECT_EQ(panelTexts[1].text, "Connection: COM1");
  EXPECT_EQ(panelTexts[1].box, (Rect{left, top + 51, right, top + 68}));
  EXPECT_EQ(panelTexts[1].format, dt::LEFT | dt::SINGLE_LINE | dt::END_ELLIPSIS);
  // After Beams, half a line of space.
  EXPECT_EQ(panelTexts[4].text.rfind("Blocked X: ", 0), 0u);
  EXPECT_EQ(panelTexts[4].box.top, top + 51 + 3 * 17 + 8);
  const auto legend = std::find_if(panelTexts.begin(), panelTexts.end(),
                                   [](const DrawnText& t) { return t.text == "in every poll"; });
  ASSERT_NE(legend, panelTexts.end());
  EXPECT_EQ(legend->box.left, left + 20);
  EXPECT_EQ(legend->format, dt::LEFT | dt::SINGLE_LINE);
  EXPECT_EQ(painted.FillOf(Rect{left, legend->box.top + 2, left + 14, legend->box.top + 14}), beamcolor::ALWAYS);
  const DrawnText& note = panelTexts.back();
  EXPECT_EQ(note.text, "the last message");
  EXPECT_EQ(note.box, (Rect{left, legend->box.bottom + 8, right, legend->box.bottom + 8 + 51}));
  EXPECT_EQ(note.format, dt::LEFT | dt::WORD_BREAK);
}

TEST_F(BeamViewWindowTest, TheButtonResetsTheCounts) {
  world.ControllerOnCom1();
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 7, true);
  Connect(6);
  const int invalidations = host.Find(handle)->invalidations;
  EXPECT_TRUE(host.ClickButton(handle, IDC_RESET_COUNTS));
  const BeamViewSnapshot snapshot = model.GetSnapshot();
  EXPECT_EQ(snapshot.grid.GetPollCount(), 0u);
  EXPECT_EQ(snapshot.grid.GetBlockedPolls(BeamAxis::X, 7), 0u);
  EXPECT_GT(host.Find(handle)->invalidations, invalidations);
  EXPECT_FALSE(host.Find(handle)->lastEraseFlag);
  const std::vector<std::string> texts = host.Paint(handle).Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Polls counted: 0"), texts.end());
  // Another button's click is not the reset's.
  EXPECT_FALSE(window.OnButtonClicked(IDC_RESET_COUNTS + 1));
}

struct ResizeCase {
  const char* name;
  Point asked;
  Point size;   // after the window's limits
  Rect button;  // at the foot of the panel
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class BeamViewResizeTest : public BeamViewWindowTest, public testing::WithParamInterface<ResizeCase> {};

TEST_P(BeamViewResizeTest, TheButtonFollowsAndTheWindowRepaints) {
  const ResizeCase& c = GetParam();
  const int invalidations = host.Find(handle)->invalidations;
  ASSERT_TRUE(host.ResizeWindow(handle, c.asked.x, c.asked.y));
  EXPECT_EQ(host.Find(handle)->width, c.size.x);
  EXPECT_EQ(host.Find(handle)->height, c.size.y);
  EXPECT_EQ(host.FindButton(handle, IDC_RESET_COUNTS)->place, c.button);
  EXPECT_GT(host.Find(handle)->invalidations, invalidations);
  EXPECT_FALSE(host.Find(handle)->lastEraseFlag);
  // The next paint fills the new size.
  EXPECT_EQ(host.Paint(handle).fills.front().rect, (Rect{0, 0, c.size.x, c.size.y}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BeamViewResizeTest,
                         testing::Values(ResizeCase{"Larger", {1280, 900}, {1280, 900}, {1032, 862, 1152, 888}},
                                         // No smaller than the panel and 420 pixels of beams, 460 high.
                                         ResizeCase{"BelowTheSmallest", {300, 200}, {680, 460}, {432, 422, 552, 448}},
                                         ResizeCase{"SmallestExactly", {680, 460}, {680, 460}, {432, 422, 552, 448}}),
                         [](const testing::TestParamInfo<ResizeCase>& c) { return std::string(c.param.name); });

TEST_F(BeamViewWindowTest, AtMostOneChangeWaitsInTheQueue) {
  window.NotifyChanged();
  window.NotifyChanged();
  window.NotifyChanged();
  EXPECT_EQ(host.PendingAppEvents(), 1);
  const int invalidations = host.Find(handle)->invalidations;
  EXPECT_EQ(host.DeliverPosted(), 1);
  EXPECT_EQ(host.Find(handle)->invalidations, invalidations + 1);
  // Once it is taken, the next change posts again.
  window.NotifyChanged();
  EXPECT_EQ(host.PendingAppEvents(), 1);
  // The refresh timer's repaint also takes the change in.
  EXPECT_TRUE(host.FireTimer(handle, CBeamViewWindow::REFRESH_TIMER_ID));
  EXPECT_EQ(host.DeliverPosted(), 1);
  window.NotifyChanged();
  EXPECT_EQ(host.PendingAppEvents(), 1);
  host.DeliverPosted();

  // A post that fails does not leave the window deaf to the next change.
  host.Faults().FailCall(WindowOp::POST_APP_EVENT);
  window.NotifyChanged();
  EXPECT_EQ(host.PendingAppEvents(), 0);
  window.NotifyChanged();
  EXPECT_EQ(host.PendingAppEvents(), 1);
}

// Two threads report changes at once: however they interleave, one message
// waits in the queue; and while the window takes them in as they come, no
// change is lost (the window is never left waiting for a message that was
// not posted).
TEST_F(BeamViewWindowTest, WorkersNotifyingAtOnceQueueOneMessage) {
  const auto notifyFromTwoThreads = [this] {
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t) {
      workers.emplace_back([this] {
        for (int i = 0; i < 20000; ++i) window.NotifyChanged();
      });
    }
    return workers;
  };
  for (std::thread& worker : notifyFromTwoThreads()) worker.join();
  EXPECT_EQ(host.PendingAppEvents(), 1);
  EXPECT_EQ(host.DeliverPosted(), 1);

  std::atomic<bool> done{false};
  int delivered = 0;
  std::thread watcher([&] {
    for (std::thread& worker : notifyFromTwoThreads()) worker.join();
    done = true;
  });
  while (!done) delivered += host.DeliverPosted();
  watcher.join();
  delivered += host.DeliverPosted();
  EXPECT_GE(delivered, 1);
  window.NotifyChanged();
  EXPECT_EQ(host.PendingAppEvents(), 1);
}

TEST_F(BeamViewWindowTest, OnlyAnEndingSessionRunsTheEnd) {
  struct Case {
    bool ending;
    int runs;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    endSessions = 0;
    EXPECT_TRUE(host.EndSession(handle, c.ending));
    EXPECT_EQ(endSessions, c.runs) << "ending " << c.ending;
  }
}

TEST_F(BeamViewWindowTest, ClosingTheWindowEndsTheWorkerThenTheMessageLoop) {
  EXPECT_FALSE(host.quitCode.has_value());
  endSessions = 0;
  host.PostCloseMessage(handle);
  EXPECT_EQ(host.DeliverPosted(), 1);
  // The end ran once, before the window went.
  EXPECT_EQ(endSessions, 1);
  EXPECT_TRUE(windowAliveAtEnd);
  EXPECT_EQ(host.quitCode, 0);
  EXPECT_EQ(window.GetSafeHwnd(), NO_HANDLE);
  EXPECT_FALSE(host.FindButton(handle, IDC_RESET_COUNTS)->alive);
  EXPECT_TRUE(host.Find(handle)->timers.empty());
  // A change the worker reports after the close reaches nobody.
  window.NotifyChanged();
  EXPECT_EQ(host.DeliverPosted(), 0);
}

}  // namespace
}  // namespace suite

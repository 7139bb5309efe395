// The blocked-beam alert: a topmost window over the whole screen that draws
// every blocked beam as a line and closes only through its close box.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/SystemInfo.h"
#include "platform/Window.h"

namespace suite {

// The window that owns an alert and hears when the alert is gone.
class IBlockedBeamsParent {
 public:
  virtual ~IBlockedBeamsParent() = default;
  virtual WindowHandle GetOwnerWindow() const = 0;
  // Called by the alert once its window is gone, just before it deletes itself.
  virtual void OnBlockedBeamsClosed() = 0;
};

class CBlockedBeams : public CWindow {
 public:
  static constexpr int CLOSE_BOX_SIZE = 50;
  // Flags kept per axis: as many as one poll cycle's flag lists hold.
  static constexpr int MAX_BEAMS = 2000;
  static constexpr const char* TITLE = "BlockedBeams";

  // Takes the drawing-area size from the screen metrics.
  CBlockedBeams(IWindowHost& host, ISystemInfo& systemInfo);
  ~CBlockedBeams() override;

  // Creates the topmost window over the screen, owned by the parent's
  // window. False when the window cannot be created.
  virtual bool Create(IBlockedBeamsParent* owner);
  // Keeps its own copy of the counts and flags (1 = blocked) and repaints.
  // Counts beyond MAX_BEAMS are cut to it; negative counts count as 0.
  virtual bool SetBeams(int countX, const std::int32_t* flagsX, int countY, const std::int32_t* flagsY);

  void OnGetMinMaxInfo(MinMaxInfo& info) override;
  void OnPaint(IPaintSurface& surface) override;
  bool OnLButtonUp(unsigned flags, Point point) override;
  // Tells the parent, then deletes this object.
  void PostNcDestroy() override;

  // Top-left corner of the close box in drawing-area coordinates.
  Point GetCloseBox() const { return Point{m_nBoxX, m_nBoxY}; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

 private:
  void AddBeamLines(std::vector<LineSegment>& lines) const;

  ISystemInfo& m_systemInfo;
  int m_nX = 0;
  int m_nY = 0;
  int m_nWidth;  // of the drawing area
  int m_nHeight;
  int m_nBoxX;  // close box, top-left corner
  int m_nBoxY = 0;
  std::array<std::int32_t, MAX_BEAMS> m_xFlags{};
  std::array<std::int32_t, MAX_BEAMS> m_yFlags{};
  double m_dSpacingX = 0.0;
  double m_dSpacingY = 0.0;
  IBlockedBeamsParent* m_pParent = nullptr;
};

// Position of the close box on one axis: centred on the widest stretch
// between blocked beams (the first of equally wide ones), kept within
// 0 .. extent - CLOSE_BOX_SIZE.
int PlaceCloseBox(const std::int32_t* flags, int count, double spacing, int extent);

}  // namespace suite

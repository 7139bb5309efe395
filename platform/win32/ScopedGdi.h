// Scoped owners of GDI objects and of a paint: each gives back what it holds
// when it goes out of scope, in the reverse order of their declarations, so
// that a selection is undone before its object is deleted and no early
// return or exception leaks a pen, a brush, a bitmap or a device context.
#pragma once

#include <windows.h>

namespace suite {

// A pen, brush or bitmap that this code created (never a stock object).
template <class Object>
class ScopedGdiObject {
 public:
  explicit ScopedGdiObject(Object object) : m_object(object) {}
  ~ScopedGdiObject() {
    if (m_object != nullptr) ::DeleteObject(m_object);
  }
  ScopedGdiObject(const ScopedGdiObject&) = delete;
  ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

  Object Get() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  Object m_object;
};

// A memory device context of CreateCompatibleDC.
class ScopedMemoryDc {
 public:
  explicit ScopedMemoryDc(HDC like) : m_hDc(::CreateCompatibleDC(like)) {}
  ~ScopedMemoryDc() {
    if (m_hDc != nullptr) ::DeleteDC(m_hDc);
  }
  ScopedMemoryDc(const ScopedMemoryDc&) = delete;
  ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;

  HDC Get() const { return m_hDc; }
  explicit operator bool() const { return m_hDc != nullptr; }

 private:
  HDC m_hDc;
};

// An object selected into a device context; the one it replaced goes back.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : m_hDc(dc), m_hPrevious(::SelectObject(dc, object)) {}
  ~ScopedSelection() {
    if (m_hPrevious != nullptr && m_hPrevious != HGDI_ERROR) ::SelectObject(m_hDc, m_hPrevious);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC m_hDc;
  HGDIOBJ m_hPrevious;
};

// BeginPaint .. EndPaint of one WM_PAINT.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window) : m_hWnd(window), m_paint{}, m_hDc(::BeginPaint(window, &m_paint)) {}
  ~ScopedPaint() { ::EndPaint(m_hWnd, &m_paint); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;

  HDC Dc() const { return m_hDc; }

 private:
  HWND m_hWnd;
  PAINTSTRUCT m_paint;
  HDC m_hDc;
};

}  // namespace suite

// A dialog as its resource lays it out, read from the module that holds the
// resource, and the check that a dialog on the screen is where and as its
// resource puts it. The tests take the layout from the resource itself, so
// the resource scripts stay the one place it is written down.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace suite {
namespace wine {

// One control of a dialog template.
struct TemplateControl {
  int id = 0;             // -1 for a control without an id
  std::string className;  // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" or the class named
  std::string text;
  DWORD style = 0;
  RECT units = {};  // left, top, width, height in dialog units
};

// A DIALOGEX template.
struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  int widthUnits = 0;
  int heightUnits = 0;
  std::string caption;
  std::string fontFace;
  std::vector<TemplateControl> controls;
};

// Reads the DIALOGEX template of this id from module. False, with a test
// failure saying why, when the module has no such dialog or it is not a
// DIALOGEX.
bool ReadDialogTemplate(HMODULE module, int id, DialogTemplate* dialog);

// Checks, as test failures, that the dialog on the screen is as its template
// makes it: its client area and font, and its child windows, as many as the
// template has and in its order, each with the template's id, class, place
// and size (the window of a drop-down list is as high as its closed field:
// only its width counts) and the kind of control its style makes it (button
// type and group start, list type and sorting, slider orientation and
// ticks, read-only edit, static type). The texts are left to the tests:
// many change at run time.
void ExpectAsTemplate(HWND dialog, const DialogTemplate& layout);

}  // namespace wine
}  // namespace suite

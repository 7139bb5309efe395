// Dialog templates read from a module's resources, and dialogs checked
// against them.
#include "tests/wine/support/DialogTemplate.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace wine {

namespace {

// Reads a template's words in order, never past its end.
class TemplateReader {
 public:
  // Keeps only the pointer, so the template data must outlive the reader.
  TemplateReader(const BYTE* data, DWORD size) : m_pData(data), m_nSize(size) {}

  // Once set, the flag stays set: every later read fails and returns zero.
  bool Failed() const { return m_bFailed; }

  // Returns 0 if the read fails, because the word is zero-initialised before the copy.
  WORD Word() {
    WORD word = 0;
    Copy(&word, sizeof word);
    return word;
  }
  DWORD Dword() {
    DWORD dword = 0;
    Copy(&dword, sizeof dword);
    return dword;
  }
  short Short() { return static_cast<short>(Word()); }
  // A zero-terminated UTF-16 string, given as ANSI.
  std::string Text() {
    std::wstring wide;
    for (WORD c = Word(); c != 0 && !m_bFailed; c = Word()) wide.push_back(static_cast<wchar_t>(c));
    return Narrow(wide);
  }
  // A string or an ordinal (0xFFFF, then the number): the ordinal as "#n".
  std::string TextOrOrdinal() {
    // The first word decides the form: 0xFFFF 0x0080 gives "#128", 0 gives an empty string, and
    // anything else is the first character of a string.
    WORD first = Word();
    if (first == 0xFFFF) return "#" + std::to_string(Word());
    if (first == 0) return std::string();
    std::wstring wide(1, static_cast<wchar_t>(first));
    for (WORD c = Word(); c != 0 && !m_bFailed; c = Word()) wide.push_back(static_cast<wchar_t>(c));
    return Narrow(wide);
  }
  void Skip(DWORD bytes) { Move(bytes); }
  // Items start on a DWORD boundary.
  void AlignToDword() { Move((4 - m_nAt % 4) % 4); }

 private:
  // Measures with a null buffer first, then converts. Empty input returns early because
  // WideCharToMultiByte treats a zero length as an error.
  static std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr, nullptr);
    return text;
  }
  void Copy(void* to, DWORD bytes) {
    // Comparing the remaining space rather than m_nAt + bytes cannot overflow, and m_nAt never
    // passes m_nSize, so the subtraction cannot wrap.
    if (m_bFailed || m_nSize - m_nAt < bytes) {
      m_bFailed = true;
      return;
    }
    std::memcpy(to, m_pData + m_nAt, bytes);
    m_nAt += bytes;
  }
  void Move(DWORD bytes) {
    if (m_bFailed || m_nSize - m_nAt < bytes) {
      m_bFailed = true;
      return;
    }
    m_nAt += bytes;
  }

  const BYTE* m_pData;
  DWORD m_nSize;
  // Offset from the start of the template; AlignToDword measures from here, so at offset 22 it
  // skips 2 bytes to reach 24.
  DWORD m_nAt = 0;
  bool m_bFailed = false;
};

// The predefined control classes of a template, by their ordinals.
std::string PredefinedClass(const std::string& ordinal) {
  // Ordinals not in this table, and real class names, are returned unchanged.
  static const struct {
    const char* ordinal;
    const char* name;
  } CLASSES[] = {{"#128", "Button"},  {"#129", "Edit"},      {"#130", "Static"},
                 {"#131", "ListBox"}, {"#132", "ScrollBar"}, {"#133", "ComboBox"}};
  for (const auto& c : CLASSES) {
    if (ordinal == c.ordinal) return c.name;
  }
  return ordinal;
}

// The style bits that make a control of this class the kind it is.
DWORD KindBits(const std::string& className) {
  // Only these bits are compared, so incidental styles such as WS_VISIBLE or WS_TABSTOP never fail
  // a check. Any other class returns 0, so its style is not compared at all.
  if (lstrcmpiA(className.c_str(), "Button") == 0) return BS_TYPEMASK | WS_GROUP;
  if (lstrcmpiA(className.c_str(), "ComboBox") == 0) return 0x3 | CBS_SORT;  // the list type
  if (lstrcmpiA(className.c_str(), TRACKBAR_CLASSA) == 0) return TBS_VERT | TBS_TOP | TBS_AUTOTICKS | TBS_BOTH;
  if (lstrcmpiA(className.c_str(), "Edit") == 0) return ES_READONLY;
  if (lstrcmpiA(className.c_str(), "Static") == 0) return SS_TYPEMASK;
  return 0;
}

}  // namespace

// At each failure it records a gtest failure and returns false; *dialog is written only after the
// whole template has been read.
bool ReadDialogTemplate(HMODULE module, int id, DialogTemplate* dialog) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
  if (found == nullptr) {
    ADD_FAILURE() << "no dialog resource " << id;
    return false;
  }
  HGLOBAL loaded = LoadResource(module, found);
  const BYTE* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (data == nullptr) {
    ADD_FAILURE() << "dialog resource " << id << " cannot be loaded";
    return false;
  }
  TemplateReader reader(data, SizeofResource(module, found));
  WORD version = reader.Word();
  WORD signature = reader.Word();
  // A DIALOGEX begins with version 1 and the 0xFFFF signature, which a plain dialog template
  // lacks.
  if (version != 1 || signature != 0xFFFF) {
    ADD_FAILURE() << "dialog resource " << id << " is not a DIALOGEX";
    return false;
  }
  DialogTemplate result;
  reader.Dword();  // help id
  result.exStyle = reader.Dword();
  result.style = reader.Dword();
  WORD count = reader.Word();
  reader.Short();  // x
  reader.Short();  // y
  result.widthUnits = reader.Short();
  result.heightUnits = reader.Short();
  reader.TextOrOrdinal();  // menu
  reader.TextOrOrdinal();  // class
  result.caption = reader.Text();
  // The font block is present only when one of these styles is set; without it, fontFace stays
  // empty.
  if (result.style & (DS_SETFONT | DS_SHELLFONT)) {
    reader.Word();   // point size
    reader.Word();   // weight
    reader.Skip(2);  // italic, character set
    result.fontFace = reader.Text();
  }
  // The loop stops at the first overrun, and the check after the loop reports it.
  for (WORD i = 0; i < count && !reader.Failed(); ++i) {
    reader.AlignToDword();
    TemplateControl control;
    reader.Dword();  // help id
    reader.Dword();  // extended style
    control.style = reader.Dword();
    control.units.left = reader.Short();
    control.units.top = reader.Short();
    control.units.right = reader.Short();
    control.units.bottom = reader.Short();
    DWORD controlId = reader.Dword();
    // A control id of -1 may be stored as 0xFFFF or 0xFFFFFFFF; both become -1.
    control.id = controlId == 0xFFFF || controlId == 0xFFFFFFFF ? -1 : static_cast<int>(controlId);
    control.className = PredefinedClass(reader.TextOrOrdinal());
    control.text = reader.TextOrOrdinal();
    // The creation data starts with a word giving its byte count, and those bytes are skipped.
    reader.Skip(reader.Word());  // creation data
    result.controls.push_back(control);
  }
  if (reader.Failed()) {
    ADD_FAILURE() << "dialog resource " << id << " ends before its last control";
    return false;
  }
  *dialog = result;
  return true;
}

void ExpectAsTemplate(HWND dialog, const DialogTemplate& layout) {
  // Mapping through the dialog's own font turns the template's units into the pixels the client
  // area should measure.
  RECT size = {0, 0, layout.widthUnits, layout.heightUnits};
  MapDialogRect(dialog, &size);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, size.right) << "the dialog's width";
  EXPECT_EQ(client.bottom, size.bottom) << "the dialog's height";
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(std::string(font.lfFaceName), layout.fontFace);

  // The children, in window order, are matched one to one against the template's controls, in
  // template order.
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const TemplateControl& control : layout.controls) {
    SCOPED_TRACE("control " + std::to_string(control.id) + " \"" + control.text + "\" of the template");
    ASSERT_NE(child, nullptr) << "the dialog has fewer controls than its template";
    int id = GetDlgCtrlID(child);
    EXPECT_EQ(id == 0xFFFF ? -1 : id, control.id);  // a template's -1 may come back as a WORD
    EXPECT_EQ(lstrcmpiA(ClassOf(child).c_str(), control.className.c_str()), 0) << ClassOf(child);
    DWORD kind = KindBits(control.className);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE)) & kind, control.style & kind);

    // Place and size are each converted from dialog units on their own.
    RECT place = control.units;
    // The right and bottom of units hold the width and height rather than corners, so after
    // mapping they are compared as sizes: a control of 50 by 14 units maps its 50 as a width.
    MapDialogRect(dialog, &place);
    RECT rect;
    GetWindowRect(child, &rect);
    // Converts the screen rectangle into the dialog's client coordinates so it can be compared
    // with the mapped units.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, place.left);
    EXPECT_EQ(rect.top, place.top);
    EXPECT_EQ(rect.right - rect.left, place.right);
    // For drop-down combo boxes the height is not compared, because the window's height then need
    // not equal the template's height.
    bool dropDown = lstrcmpiA(control.className.c_str(), "ComboBox") == 0 && (control.style & 0x3) != CBS_SIMPLE;
    if (!dropDown) {
      EXPECT_EQ(rect.bottom - rect.top, place.bottom);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  // Every template control has been matched, so any child still left is an extra and is reported
  // by its id and text.
  EXPECT_EQ(child, nullptr) << "the dialog has more controls than its template, the first: " << GetDlgCtrlID(child)
                            << " \"" << TextOf(child) << "\"";
}

}  // namespace wine
}  // namespace suite

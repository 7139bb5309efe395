// Message-boxes port: the system's message box, owned by a window or not.
#pragma once

#include <string>

#include "platform/Handle.h"

namespace suite {

// Message-box styles and answers, with the values that Windows gives them.
namespace mb {
constexpr unsigned OK = 0x0;
constexpr unsigned OK_CANCEL = 0x1;
constexpr unsigned YES_NO = 0x4;
constexpr unsigned RETRY_CANCEL = 0x5;
constexpr unsigned ICON_HAND = 0x10;
constexpr unsigned ICON_QUESTION = 0x20;
constexpr unsigned ICON_EXCLAMATION = 0x30;
constexpr unsigned ICON_ASTERISK = 0x40;
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;
constexpr int ID_RETRY = 4;
constexpr int ID_YES = 6;
constexpr int ID_NO = 7;
}  // namespace mb

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;

  // MessageBoxA. A null caption gives the system's default caption ("Error");
  // an empty one gives an empty caption. Returns the button pressed.
  virtual int ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption, unsigned style) = 0;
};

}  // namespace suite

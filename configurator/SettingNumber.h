// The number in a settings value as the configurator's dialogs read it.
#pragma once

#include <string>

namespace suite {

// Decimal digits after leading blanks (spaces and tabs); reading stops at
// the first character that is not a digit, so a sign counts as no number.
// No digits give 0; a number too large for an int gives the largest int.
int ReadSettingNumber(const std::string& text);

}  // namespace suite

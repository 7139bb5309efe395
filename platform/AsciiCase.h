// Case folding of ASCII letters only, as Windows does for the names of
// executables, window classes, ports, files and registry keys in the "C"
// locale. Other bytes are left as they are. Freestanding.
#pragma once

namespace suite {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whole-text equality ignoring the case of ASCII letters (std::string or
// anything with size() and operator[]).
template <typename Text>
bool EqualsIgnoringAsciiCase(const Text& a, const Text& b) {
  if (a.size() != b.size()) return false;
  for (decltype(a.size()) i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace suite

// Text commands for the simulated touch controller (freestanding).
#include "sim/SimulatorCommands.h"

#include <cstdint>

#include "platform/AsciiCase.h"

namespace suite {

namespace {

// One command's words, read left to right.
class Words {
 public:
  // Holds a cursor into one command's text; the range it gets already stops before the command's
  // separator and before any '#' comment, because ApplySimulatorCommands cuts both off.
  Words(const char* begin, const char* end) : m_pPos(begin), m_pEnd(end) {}

  // The next word; false at the end of the command.
  bool Next(const char** word, std::size_t* length) {
    while (m_pPos < m_pEnd && IsSpace(*m_pPos)) ++m_pPos;
    // Reached when only spaces remain after the cursor; word and length are then left as they
    // were.
    if (m_pPos == m_pEnd) return false;
    *word = m_pPos;
    while (m_pPos < m_pEnd && !IsSpace(*m_pPos)) ++m_pPos;
    *length = static_cast<std::size_t>(m_pPos - *word);
    return true;
  }
  // Peeks by calling Next and then putting the cursor back, so nothing is consumed. ApplyCommand
  // uses it to reject extra words, e.g. "clear all".
  bool AtEnd() {
    const char* word;
    std::size_t length;
    const char* saved = m_pPos;
    bool more = Next(&word, &length);
    m_pPos = saved;
    return !more;
  }

 private:
  // Newline and ';' are absent because they already split commands; '\r' counts as space so CRLF
  // text parses like LF text.
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  const char* m_pPos;
  const char* m_pEnd;
};

// Case-insensitive for the word only, so text must be lowercase. Lengths must match exactly:
// "Block" equals "block", "blocks" fails at text's NUL inside the loop, and "blo" fails at the
// final check.
bool Is(const char* word, std::size_t length, const char* text) {
  std::size_t i = 0;
  for (; i < length; ++i) {
    char c = AsciiLower(word[i]);
    if (text[i] == '\0' || c != text[i]) return false;
  }
  return text[i] == '\0';
}

// A decimal or 0x hexadecimal number up to 0xFFFFFFFF.
bool ParseNumber(const char* p, const char* end, std::uint32_t* value) {
  // Example: "0x1F" switches to base 16 and skips the prefix, then digits 1 and 15 give 31. A bare
  // "0x" has length 2, which is not above 2, so it stays decimal and fails on 'x'.
  std::uint32_t base = 10;
  if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  // Catches an empty range, which ApplyBeamList produces for items such as "-5", "3-" or the gap
  // in "3,,4".
  if (p == end) return false;
  // A 64-bit accumulator lets the check below see the overflow before it wraps: 4294967295 is
  // accepted and 4294967296 is rejected.
  std::uint64_t n = 0;
  for (; p < end; ++p) {
    char c = *p;
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    if (digit >= base) return false;
    n = n * base + digit;
    if (n > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<std::uint32_t>(n);
  return true;
}

// False when no word is left or the word is not a valid number; *value is written only on success.
bool NextNumber(Words& words, std::uint32_t* value) {
  const char* word;
  std::size_t length;
  return words.Next(&word, &length) && ParseNumber(word, word + length, value);
}

// A number, or the word `alternative` (which gives alternativeValue).
bool NextNumberOr(Words& words, const char* alternative, std::uint32_t alternativeValue, std::uint32_t* value) {
  const char* word;
  std::size_t length;
  if (!words.Next(&word, &length)) return false;
  // The alternative word is tried first and case-insensitively, so "delay Forever" works. The same
  // value can also be given as a number, e.g. "delay 0xFFFFFFFF".
  if (Is(word, length, alternative)) {
    *value = alternativeValue;
    return true;
  }
  return ParseNumber(word, word + length, value);
}

// Accepts exactly on, 1, off or 0 (any letter case); words such as "01" or "yes" make the command
// bad.
bool NextSwitch(Words& words, bool* on) {
  const char* word;
  std::size_t length;
  if (!words.Next(&word, &length)) return false;
  if (Is(word, length, "on") || Is(word, length, "1")) {
    *on = true;
    return true;
  }
  if (Is(word, length, "off") || Is(word, length, "0")) {
    *on = false;
    return true;
  }
  return false;
}

// "x 3,7-9" or "y 0": checks the whole list before changing any beam.
bool ApplyBeamList(ControllerSimulator& sim, Words& words, bool blocked) {
  const char* word;
  std::size_t length;
  if (!words.Next(&word, &length)) return false;
  ControllerSimulator::Axis axis;
  if (Is(word, length, "x")) {
    axis = ControllerSimulator::AXIS_X;
  } else if (Is(word, length, "y")) {
    axis = ControllerSimulator::AXIS_Y;
  } else {
    return false;
  }
  const char* listBegin = nullptr;
  std::size_t listLength = 0;
  // The list must be a single word with nothing after it, so "block x 3, 7" fails: the space
  // splits it into two words.
  if (!words.Next(&listBegin, &listLength) || !words.AtEnd()) return false;
  // Pass 0 only validates each item and pass 1 applies them, so in "x 3,abc" the bad second item
  // leaves beam 3 unchanged.
  for (int pass = 0; pass < 2; ++pass) {
    const char* p = listBegin;
    const char* end = listBegin + listLength;
    while (p < end) {
      const char* itemEnd = p;
      while (itemEnd < end && *itemEnd != ',') ++itemEnd;
      const char* dash = p;
      while (dash < itemEnd && *dash != '-') ++dash;
      std::uint32_t first;
      std::uint32_t last;
      // For "7-9" the number before the dash gives first = 7 and the text after it gives last = 9.
      // For "3" no dash is found, so the whole item is parsed. "7-9-10" fails because "9-10" is
      // not a number.
      if (!ParseNumber(p, dash, &first)) return false;
      if (dash == itemEnd) {
        last = first;
      } else if (!ParseNumber(dash + 1, itemEnd, &last)) {
        return false;
      }
      // Rejects descending ranges such as "9-7". The bound is the fixed MAX_BEAMS_PER_AXIS, not
      // the beam count set by "beams".
      if (first > last || last >= ControllerSimulator::MAX_BEAMS_PER_AXIS) return false;
      if (pass == 1) {
        for (std::uint32_t i = first; i <= last; ++i) sim.SetBeamBlocked(axis, i, blocked);
      }
      // Steps over the comma. A trailing comma, as in "3,", moves p to end, so no empty item is
      // parsed.
      p = itemEnd < end ? itemEnd + 1 : end;
    }
  }
  return true;
}

// False for an unknown verb, a missing or malformed argument, a value out of range, or extra
// words. A blank or comment-only command succeeds without touching sim.
bool ApplyCommand(ControllerSimulator& sim, const char* begin, const char* end) {
  Words words(begin, end);
  const char* verb;
  std::size_t length;
  if (!words.Next(&verb, &length)) return true;  // blank
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  bool on = false;
  bool ok;
  if (Is(verb, length, "reset")) {
    sim.Reset();
    ok = true;
  } else if (Is(verb, length, "beams")) {
    // Both counts are checked before SetBeamCounts is called, so "beams 40 300" changes neither
    // count.
    ok = NextNumber(words, &a) && NextNumber(words, &b) && a <= 255 && b <= 255;
    if (ok) sim.SetBeamCounts(a, b);
  } else if (Is(verb, length, "block") || Is(verb, length, "unblock")) {
    // Returns directly because ApplyBeamList already checks that nothing follows the list.
    return ApplyBeamList(sim, words, Is(verb, length, "block"));
  } else if (Is(verb, length, "clear")) {
    sim.ClearBlockedBeams();
    ok = true;
  } else if (Is(verb, length, "type")) {
    // Range-checked before the narrowing cast, so 256 is rejected rather than wrapping to 0.
    ok = NextNumber(words, &a) && a <= 255;
    if (ok) sim.SetTypeByte(static_cast<std::uint8_t>(a));
  } else if (Is(verb, length, "dsr")) {
    ok = NextSwitch(words, &on);
    if (ok) sim.SetDsr(on);
  } else if (Is(verb, length, "touch")) {
    ok = NextNumber(words, &a);
    if (ok) sim.SetTouchPacketEvery(a);
  } else if (Is(verb, length, "silent")) {
    ok = NextSwitch(words, &on);
    if (ok) sim.SetSilent(on);
  } else if (Is(verb, length, "ignore")) {
    ok = NextNumber(words, &a);
    if (ok) sim.IgnoreRequests(a);
  } else if (Is(verb, length, "noack")) {
    ok = NextSwitch(words, &on);
    if (ok) sim.SetNeverAcknowledge(on);
  } else if (Is(verb, length, "cut")) {
    // "cut off" stands for FOREVER; "pending" and "delay" below use the word "forever" for the
    // same value.
    ok = NextNumberOr(words, "off", ControllerSimulator::FOREVER, &a);
    if (ok) sim.SetReplyCut(a);
  } else if (Is(verb, length, "stray")) {
    ok = NextNumber(words, &a);
    if (ok) sim.SetStrayBytes(a);
  } else if (Is(verb, length, "badcopy")) {
    ok = NextSwitch(words, &on);
    if (ok) sim.SetBadFrameBeforeEach(on);
  } else if (Is(verb, length, "flood")) {
    ok = NextSwitch(words, &on);
    if (ok) sim.SetLeadFlood(on);
  } else if (Is(verb, length, "corrupt")) {
    ok = NextNumber(words, &a);
    if (ok) sim.CorruptNextFrames(a);
  } else if (Is(verb, length, "drop")) {
    ok = NextNumber(words, &a);
    if (ok) sim.DropNextBytes(a);
  } else if (Is(verb, length, "garble")) {
    ok = NextNumber(words, &a);
    if (ok) sim.GarbleNextBytes(a);
  } else if (Is(verb, length, "pending")) {
    ok = NextNumberOr(words, "forever", ControllerSimulator::FOREVER, &a);
    if (ok) sim.SetSendPendingPolls(a);
  } else if (Is(verb, length, "delay")) {
    ok = NextNumberOr(words, "forever", ControllerSimulator::FOREVER, &a);
    if (ok) sim.SetReplyDelayPolls(a);
  } else {
    return false;
  }
  // Extra words after a command's arguments make it count as bad.
  return ok && words.AtEnd();
}

}  // namespace

// Commands are numbered from 1, blank and comment-only ones included, so "reset;;beams 1 2 3"
// returns 3. Text ending in '\n' adds no empty command, because p then equals end; empty text
// returns 0.
unsigned ApplySimulatorCommands(ControllerSimulator& sim, const char* text, std::size_t length) {
  const char* p = text;
  const char* end = text + length;
  unsigned number = 0;
  while (p < end) {
    ++number;
    const char* commandEnd = p;
    while (commandEnd < end && *commandEnd != '\n' && *commandEnd != ';') ++commandEnd;
    const char* comment = p;
    while (comment < commandEnd && *comment != '#') ++comment;
    if (!ApplyCommand(sim, p, comment)) return number;
    // Skips the separator; the final command needs none.
    p = commandEnd < end ? commandEnd + 1 : end;
  }
  return 0;
}

}  // namespace suite

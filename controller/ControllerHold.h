// What an open of the controller changed outside the program, kept where
// the next holder can read it: a holder that dies with the link open (a
// beam view ended from the Task Manager, a monitor ended in mid-poll)
// cannot put those things back itself, and the next open would otherwise
// save the monitor's mode as the screen's own for good.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/SharedLock.h"

namespace suite {

struct HoldRecord {
  bool open = false;          // a link is open, or its close did not finish
  std::uint8_t transport = 0;  // TRANSPORT_SERIAL or TRANSPORT_DRIVER
  bool accessTaken = false;   // the driver was told the monitor uses the controller
  bool loaderClosed = false;  // the XY-loader's window was closed for the link
  bool modeSaved = false;     // savedMode holds driver screen 0's own mode
  std::uint8_t savedMode = 0;

  bool operator==(const HoldRecord& other) const;
  bool operator!=(const HoldRecord& other) const { return !(*this == other); }
};

// The record's bytes: "QH", a version, flags, the transport, the saved mode
// and two zero bytes. Anything else reads as "nothing left open".
constexpr std::size_t HOLD_RECORD_SIZE = 8;
void EncodeHoldRecord(const HoldRecord& record, std::uint8_t (&bytes)[HOLD_RECORD_SIZE]);
bool DecodeHoldRecord(const std::uint8_t* bytes, std::size_t size, HoldRecord& record);

class CControllerHold {
 public:
  static constexpr const char* RECORD_NAME = "controller.hold";

  explicit CControllerHold(ISharedRecords& records) : m_records(records) {}

  // What this holder's link has changed so far; written at once, before
  // the change itself is made. The same record twice is written once.
  void Note(const HoldRecord& record);
  const HoldRecord& Current() const { return m_current; }
  // The link gave everything back.
  void Clear() { Note(HoldRecord()); }
  // The record as the last holder left it. False when it cannot be read
  // (record then says nothing is open).
  bool ReadLeft(HoldRecord& record);

 private:
  ISharedRecords& m_records;
  HoldRecord m_current;
  bool m_bWritten = false;
};

}  // namespace suite

// The record of what an open of the controller changed.
#include "controller/ControllerHold.h"

namespace suite {

namespace {
constexpr std::uint8_t MAGIC_0 = 'Q';
constexpr std::uint8_t MAGIC_1 = 'H';
constexpr std::uint8_t VERSION = 1;
constexpr std::uint8_t FLAG_OPEN = 0x01;
constexpr std::uint8_t FLAG_ACCESS = 0x02;
constexpr std::uint8_t FLAG_LOADER = 0x04;
constexpr std::uint8_t FLAG_MODE = 0x08;
constexpr std::uint8_t FLAGS_KNOWN = FLAG_OPEN | FLAG_ACCESS | FLAG_LOADER | FLAG_MODE;
}  // namespace

bool HoldRecord::operator==(const HoldRecord& other) const {
  return open == other.open && transport == other.transport && accessTaken == other.accessTaken &&
         loaderClosed == other.loaderClosed && modeSaved == other.modeSaved && savedMode == other.savedMode;
}

void EncodeHoldRecord(const HoldRecord& record, std::uint8_t (&bytes)[HOLD_RECORD_SIZE]) {
  bytes[0] = MAGIC_0;
  bytes[1] = MAGIC_1;
  bytes[2] = VERSION;
  bytes[3] = static_cast<std::uint8_t>((record.open ? FLAG_OPEN : 0) | (record.accessTaken ? FLAG_ACCESS : 0) |
                                       (record.loaderClosed ? FLAG_LOADER : 0) | (record.modeSaved ? FLAG_MODE : 0));
  bytes[4] = record.transport;
  bytes[5] = record.savedMode;
  bytes[6] = 0;
  bytes[7] = 0;
}

bool DecodeHoldRecord(const std::uint8_t* bytes, std::size_t size, HoldRecord& record) {
  record = HoldRecord();
  if (size < HOLD_RECORD_SIZE || bytes[0] != MAGIC_0 || bytes[1] != MAGIC_1 || bytes[2] != VERSION) return false;
  const std::uint8_t flags = bytes[3];
  if ((flags & ~FLAGS_KNOWN) != 0 || bytes[6] != 0 || bytes[7] != 0) return false;
  record.open = (flags & FLAG_OPEN) != 0;
  record.accessTaken = (flags & FLAG_ACCESS) != 0;
  record.loaderClosed = (flags & FLAG_LOADER) != 0;
  record.modeSaved = (flags & FLAG_MODE) != 0;
  record.transport = bytes[4];
  record.savedMode = bytes[5];
  return true;
}

void CControllerHold::Note(const HoldRecord& record) {
  if (m_bWritten && record == m_current) return;
  m_current = record;
  std::uint8_t bytes[HOLD_RECORD_SIZE];
  EncodeHoldRecord(record, bytes);
  // A record that cannot be written costs only the repair after a crash:
  // the link goes on.
  m_bWritten = m_records.Write(RECORD_NAME, bytes, sizeof bytes).Ok();
}

bool CControllerHold::ReadLeft(HoldRecord& record) {
  record = HoldRecord();
  std::uint8_t bytes[HOLD_RECORD_SIZE * 2] = {};
  const OsResult<std::size_t> read = m_records.Read(RECORD_NAME, bytes, sizeof bytes);
  if (!read) return false;
  // No record yet, or one that is not ours: nothing was left open.
  const bool decoded = DecodeHoldRecord(bytes, read.Value(), record);
  // The record as it stands is what the next write is compared with.
  m_current = record;
  m_bWritten = decoded;
  return true;
}

}  // namespace suite

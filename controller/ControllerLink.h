// One connection to one touch controller, over a serial port or through the
// touch driver: taking the controller, exchanging packets, giving it back.
#pragma once

#include <cstdint>
#include <memory>

#include "controller/ControllerInfo.h"
#include "controller/ControllerPacket.h"
#include "controller/ControllerPorts.h"
#include "controller/SerialTransport.h"
#include "platform/Handle.h"
#include "platform/Lock.h"

namespace suite {

// How long the link waits for one expected reply packet.
constexpr std::uint32_t REPLY_WAIT_MS = 5000;
// A controller that never closes its reply with 'A' would hold a request
// for ever; these bound it. A full reply (255 + 255 beams) is 16 records and
// an 'A', about 170 ms on a serial line.
constexpr std::uint32_t REQUEST_MAX_PACKETS = 4096;
constexpr std::uint32_t REQUEST_MAX_MS = 10000;
// Reply records the monitor's poll cycle gives each request; the timing and
// measurement programs and the tests ask with the same room.
constexpr std::int32_t POLL_REPLY_CAPACITY = 2000;
// Mode byte that driver screen 0 is given while the monitor uses it.
constexpr std::uint8_t DRIVER_SCREEN_MONITOR_MODE = 1;
// Saved mode before a driver open has read one.
constexpr std::uint8_t NO_SAVED_MODE = 0xFF;

// What the monitor's poll cycle needs of a link; its tests put a scripted
// one in.
class IControllerLink {
 public:
  virtual ~IControllerLink() = default;

  // Takes the controller that info names. True when it can now be used.
  virtual bool Open(const CControllerInfo& info) = 0;
  // Gives the controller back; harmless on a link that is not open.
  virtual void Close() = 0;
  // Status request `index`: stores the reply's data packets in records (at
  // most capacity) and returns how many; 0 on failure or an empty reply.
  virtual std::int32_t Request(std::uint8_t index, ControllerPacket* records, std::int32_t capacity) = 0;
};

class CControllerLink final : public IControllerLink {
 public:
  explicit CControllerLink(const ControllerPorts& ports);
  // Gives the controller back, as Close does.
  ~CControllerLink() override;
  CControllerLink(const CControllerLink&) = delete;
  CControllerLink& operator=(const CControllerLink&) = delete;

  bool Open(const CControllerInfo& info) override;
  void Close() override;
  std::int32_t Request(std::uint8_t index, ControllerPacket* records, std::int32_t capacity) override;

  // The link's descriptor, with the type code Identify found.
  CControllerInfo GetInfo() const;
  // Why the last Open of a serial port failed, as the system said it:
  // os_error::FILE_NOT_FOUND for a port this computer does not have,
  // os_error::ACCESS_DENIED for one that another program holds open;
  // os_error::NONE after a successful open or when the port was not the
  // cause (the driver's link, or a port that opened but would not take its
  // settings gives the error of that step).
  OsError LastOpenError() const { return m_nLastOpenError; }

  bool SendPacket(const ControllerPacket& packet);
  // One packet. On a serial line a receive ends after at most about 500
  // bytes that make no good frame, or 200 ms of silence (inside a frame:
  // once the missing bytes' line time has passed too).
  bool ReceivePacket(ControllerPacket& packet);
  // Receives into packet until one with this letter comes (true) or
  // 5000 ms have passed (false); a receive under way when the time is up
  // ends with it.
  bool WaitForReply(ControllerPacket& packet, std::uint8_t letter);
  // Sends "a" and takes up the acknowledgement; false only when sending fails.
  bool Synchronize();
  // The "i" exchange; sets the type code of the link's descriptor.
  bool Identify();

 private:
  // ReceivePacket that also gives up once limitMs have passed since start:
  // the waits of WaitForReply and Request end on time even while a line
  // keeps delivering bytes. `frameDue`: a packet of the same reply has just
  // come, so the next frame is on its way. `lastLetter`: the letter of the
  // packet that ends the exchange (0: none).
  bool ReceiveWithin(ControllerPacket& packet, std::uint32_t start, std::uint32_t limitMs, bool frameDue,
                     std::uint8_t lastLetter);
  bool OpenSerial(const CControllerInfo& info);
  bool OpenDriver(const CControllerInfo& info);
  // The driver steps of a failed serial open: access given back, devices closed.
  void GiveBackDriver();
  // The shared record of what this open changed (nothing when the ports
  // keep none).
  void NoteHold(const HoldRecord& record);
  void ClearHold();

  ControllerPorts m_ports;
  CSerialTransport m_serial;
  // Owned by the link by design; guards Close only (see platform/Lock.h).
  std::unique_ptr<ILock> m_lock;
  // The serial link's port, closed through m_serial (declared before it).
  ScopedTransportPort m_hPort{m_serial};
  CControllerInfo m_info;
  std::uint8_t m_nSavedMode = NO_SAVED_MODE;
  bool m_bDriverHeld = false;
  bool m_bLoaderClosed = false;
  OsError m_nLastOpenError = os_error::NONE;
};

}  // namespace suite

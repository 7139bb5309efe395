// Test doubles of the controller access for the poll-cycle tests: a finder
// with a scripted answer and a link that serves beam counts and beam bits
// from precomputed replies (nothing is allocated while a cycle runs). The
// Wine test of the monitor's windows builds them too, so they live in this
// header alone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "controller/ControllerFinder.h"
#include "controller/ControllerInfo.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPacket.h"

namespace suite {
namespace hosttest {

class FakeFinder : public IControllerFinder {
 public:
  FakeFinder() {
    controller.SetName("COM1");
    controller.SetTransport(TRANSPORT_SERIAL);
    controller.SetBaudRate(9600);
    controller.SetType(13);
  }
  std::int32_t Find(std::uint32_t flags) override {
    ++findCalls;
    lastFlags = flags;
    if (onFind) onFind();
    return found;
  }
  bool GetController(std::int32_t index, CControllerInfo& info) const override {
    ++getCalls;
    if (!give || index != 0) return false;
    info = controller;
    return true;
  }

  std::int32_t found = 1;
  bool give = true;
  CControllerInfo controller;
  int findCalls = 0;
  mutable int getCalls = 0;
  std::uint32_t lastFlags = 0;
  std::function<void()> onFind;
};

class FakeLink : public IControllerLink {
 public:
  FakeLink() { SetBeams(16, {}, 12, {}); }

  bool Open(const CControllerInfo& info) override {
    ++opens;
    lastOpened = info;
    if (onOpen) onOpen();
    return openResult;
  }
  void Close() override { ++closes; }
  std::int32_t Request(std::uint8_t index, ControllerPacket* records, std::int32_t capacity) override {
    ++requests;
    if (capacity != POLL_REPLY_CAPACITY) return 0;
    const std::vector<ControllerPacket>& reply = index == 0 ? m_countReply : m_stateReply;
    if (index == 0 ? failCounts : failStates) return 0;
    if (index != 0 && index != 2) return 0;
    for (std::size_t i = 0; i < reply.size(); ++i) records[i] = reply[i];
    return static_cast<std::int32_t>(reply.size());
  }

  // The controller's beams from now on: counts and the blocked beams of each axis.
  void SetBeams(int nX, const std::vector<int>& blockedX, int nY, const std::vector<int>& blockedY) {
    m_countReply.assign(1, ControllerPacket{});
    m_countReply[0].bytes[0] = 'u';
    m_countReply[0].bytes[3] = static_cast<std::uint8_t>(nX);
    m_countReply[0].bytes[4] = static_cast<std::uint8_t>(nY);
    const int beams = nX + nY;
    m_stateReply.assign(beams == 0 ? 1 : (beams + 31) / 32, ControllerPacket{});
    for (ControllerPacket& p : m_stateReply) p.bytes[0] = 'u';
    auto set = [&](int k) {
      m_stateReply[k / 32].bytes[3 + (k % 32) / 8] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
    };
    for (int i : blockedX) set(i);
    for (int j : blockedY) set(nX + j);
  }

  bool openResult = true;
  bool failCounts = false;
  bool failStates = false;
  int opens = 0;
  int closes = 0;
  int requests = 0;
  CControllerInfo lastOpened;  // short names: copying them allocates nothing
  std::function<void()> onOpen;

 private:
  std::vector<ControllerPacket> m_countReply;
  std::vector<ControllerPacket> m_stateReply;
};

}  // namespace hosttest
}  // namespace suite

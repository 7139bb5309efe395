// Writes the seed inputs of the fuzz targets into corpus/<target>/ from the
// real formats: the byte stream a simulated controller sends during one
// poll exchange, its beam replies, the settings files that ship, the
// monitor numbers the configurator writes and a default.cal.
//
// Usage: fuzz-capture-seeds <tests/fuzz/corpus> <package folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controller/ControllerPacket.h"
#include "controller/TouchDriver.h"
#include "sim/ControllerSimulator.h"

namespace {

using Bytes = std::string;
using suite::ControllerPacket;
using suite::ControllerSimulator;

bool Write(const std::string& path, const Bytes& content) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A simulated controller with a few blocked beams on each axis.
void MakeUp(ControllerSimulator& controller) {
  controller.SetBeamCounts(32, 24);
  controller.SetTypeByte(10);
  for (unsigned i : {4u, 5u, 6u}) controller.SetBeamBlocked(ControllerSimulator::AXIS_X, i, true);
  controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 20, true);
}

// What the controller sends on its serial line in answer to the requests
// of one identification and one poll: "a", "i", "uC" 0, "uC" 2.
Bytes CapturePollExchange() {
  ControllerSimulator controller;
  MakeUp(controller);
  Bytes line;
  for (const ControllerPacket& request : {suite::MakeSyncCommand(), suite::MakeIdentifyCommand(),
                                          suite::MakeStatusRequest(0), suite::MakeStatusRequest(2)}) {
    std::uint8_t frame[suite::SERIAL_FRAME_SIZE];
    suite::BuildSerialFrame(request, frame);
    controller.SerialWrite(frame, sizeof frame);
    std::uint8_t byte = 0;
    while (controller.SerialRead(&byte, 1) == 1) line.push_back(static_cast<char>(byte));
  }
  return line;
}

// The reply packets to one "uC" request, without the closing 'A'.
std::vector<Bytes> CaptureReply(std::uint8_t index) {
  ControllerSimulator controller;
  MakeUp(controller);
  ControllerPacket request = suite::MakeStatusRequest(index);
  controller.DriverSendPacket(request.bytes);
  std::vector<Bytes> packets;
  std::uint8_t packet[ControllerSimulator::PACKET_SIZE];
  while (controller.DriverReceivePacket(packet) && packet[0] != ControllerSimulator::LETTER_ACK) {
    packets.emplace_back(reinterpret_cast<const char*>(packet), sizeof packet);
  }
  return packets;
}

Bytes KeyValueSeed(const Bytes& key, const Bytes& value, const Bytes& content) {
  Bytes seed;
  seed.push_back('\x0F');  // no failing call
  seed.push_back('\0');    // whole reads
  seed.push_back(static_cast<char>(key.size()));
  seed.push_back(static_cast<char>(value.size()));
  return seed + key + value + content;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> <package folder>\n", argv[0]);
    return 2;
  }
  const std::string corpus = argv[1];
  const std::string package = argv[2];
  bool ok = true;

  const Bytes line = CapturePollExchange();
  ok &= Write(corpus + "/fuzz_serial_link/poll-exchange", Bytes("\0\0", 2) + line);
  // The same exchange paced: each frame after a 20 ms pause, its bytes back to back.
  Bytes paced("\x01\x00", 2);
  for (std::size_t i = 0; i < line.size(); ++i) {
    paced.push_back(i % suite::SERIAL_FRAME_SIZE == 0 ? '\x05' : '\0');
    paced.push_back(line[i]);
  }
  ok &= Write(corpus + "/fuzz_serial_link/poll-exchange-paced", paced);

  // Beam replies: contiguous 3, live update, automatic reset.
  const std::vector<Bytes> counts = CaptureReply(0);
  const std::vector<Bytes> states = CaptureReply(2);
  Bytes beams("\x03\x03", 2);
  beams.push_back(static_cast<char>(counts.size()));
  for (const Bytes& packet : counts) beams += packet;
  for (const Bytes& packet : states) beams += packet;
  ok &= Write(corpus + "/fuzz_beam_replies/poll-replies", beams);

  // Touch driver: the simulated driver answering alone, on each device
  // and with two screens; then a short enumeration reply.
  ok &= Write(corpus + "/fuzz_touch_driver/usb", Bytes("\x01", 1));
  ok &= Write(corpus + "/fuzz_touch_driver/serial", Bytes("\x02", 1));
  ok &= Write(corpus + "/fuzz_touch_driver/both-two-screens", Bytes("\x07", 1));
  ok &= Write(corpus + "/fuzz_touch_driver/short-enumeration", Bytes("\x01\x00\x03\x0E\x00", 5));

  const Bytes monitor = ReadFile(package + "/bbmcfg.txt");
  const Bytes beeper = ReadFile(package + "/Beepcfg.txt");
  ok &= !monitor.empty() && !beeper.empty();
  ok &= Write(corpus + "/fuzz_monitor_settings/bbmcfg.txt", monitor);
  ok &= Write(corpus + "/fuzz_monitor_settings/Beepcfg.txt", beeper);
  ok &= Write(corpus + "/fuzz_key_value_file/contiguous", KeyValueSeed("Contiguous Beams", " 5", monitor));
  ok &= Write(corpus + "/fuzz_key_value_file/polling", KeyValueSeed("Polling Interval", " 10", monitor));
  ok &= Write(corpus + "/fuzz_key_value_file/beep-mode", KeyValueSeed("Beep mode", " 0", beeper));
  ok &= Write(corpus + "/fuzz_key_value_file/beep-frequency", KeyValueSeed("Beep Frequency", " 7", beeper));

  // Dual-monitor mapping: two screens on monitors 1 and 2 as REG_DWORD
  // values (type 4), then a screen whose value is a REG_SZ (type 1).
  const Bytes dwords("\x02\x02\x03\x0F\x02\x04\x04\x01\x00\x00\x00\x02\x04\x04\x02\x00\x00\x00", 18);
  ok &= Write(corpus + "/fuzz_dual_monitor/two-screens-dwords", dwords);
  ok &= Write(corpus + "/fuzz_dual_monitor/string-value", Bytes("\x02\x01\x00\x0F\x02\x01\x02\x32\x00", 9));

  // default.cal as the maker ships it, for a serial and a USB screen.
  const Bytes cal =
      "RS232XDX=1A0\r\nRS232XOFFSET= 0x20\r\nRS232YDX=fff\r\nRS232YOFFSET=10\r\n"
      "USBXDX=200\r\nUSBXOFFSET=0X1f\r\nUSBYDX=180\r\nUSBYOFFSET=8\r\n";
  ok &= Write(corpus + "/fuzz_default_cal/serial-screen", Bytes("\x00\x0F", 2) + cal);
  ok &= Write(corpus + "/fuzz_default_cal/usb-screen", Bytes("\x01\x0F", 2) + cal);
  return ok ? 0 : 1;
}

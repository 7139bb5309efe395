// The controller descriptor: what the type byte of a controller stands for.
#include "controller/ControllerInfo.h"

namespace suite {

std::int32_t ControllerTypeFromByte(std::int32_t transport, std::uint8_t typeByte) {
  bool driver = transport == TRANSPORT_DRIVER;
  // Bytes 7, 8, 9 and 0x30 mean a type only through the driver; for example, byte 8 is 9 there but
  // CONTROLLER_TYPE_UNKNOWN on a serial line. Bytes 4 and 11 to 0x2F have no case and read as
  // unknown.
  switch (typeByte) {
    case 0:
    case 1:
    case 2:
      return 2;
    case 3:
      return 3;
    case 5:
      return 4;
    case 6:
      return 5;
    case 7:
      return driver ? 6 : CONTROLLER_TYPE_UNKNOWN;
    case 8:
      return driver ? 9 : CONTROLLER_TYPE_UNKNOWN;
    case 9:
      return driver ? 10 : CONTROLLER_TYPE_UNKNOWN;
    case 10:
      return 11;
    case 0x30:
      return driver ? 12 : CONTROLLER_TYPE_UNKNOWN;
    case 0x31:
      return 13;
    default:
      return CONTROLLER_TYPE_UNKNOWN;
  }
}

}  // namespace suite

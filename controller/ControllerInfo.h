// Descriptor of one touch controller: where it is and what kind it is.
#pragma once

#include <cstdint>
#include <string>

namespace suite {

constexpr std::int32_t TRANSPORT_SERIAL = 1;
constexpr std::int32_t TRANSPORT_DRIVER = 4;
constexpr std::int32_t CONTROLLER_TYPE_UNKNOWN = 9999;

// The type code that a controller's type byte (byte 7 of its identity
// reply) stands for on a transport; CONTROLLER_TYPE_UNKNOWN for the rest.
std::int32_t ControllerTypeFromByte(std::int32_t transport, std::uint8_t typeByte);

// A plain value: copied freely, holds no handle or connection.
class CControllerInfo {
 public:
  // True when the descriptor names a connection.
  bool IsValid() const { return !m_strName.empty(); }
  void SetName(const std::string& name) { m_strName = name; }
  std::string GetName() const { return m_strName; }
  void SetBaudRate(std::int32_t baudRate) { m_nBaudRate = baudRate; }
  std::int32_t GetBaudRate() const { return m_nBaudRate; }
  void SetTransport(std::int32_t transport) { m_nTransport = transport; }
  std::int32_t GetTransport() const { return m_nTransport; }
  void SetType(std::int32_t type) { m_nType = type; }
  std::int32_t GetType() const { return m_nType; }

 private:
  std::string m_strName;  // "COM1" ... "COM8", or "Driver"
  std::int32_t m_nBaudRate = 0;
  std::int32_t m_nTransport = 0;  // TRANSPORT_SERIAL or TRANSPORT_DRIVER
  std::int32_t m_nType = 0;       // controller type code
};

}  // namespace suite

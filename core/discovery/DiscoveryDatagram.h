// The byte layout of the recorders' UDP protocol: the common 22-byte header, the search probe and
// the fields of a search reply. Parsing never reads past what arrived.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kDiscoveryPort = 62976;
constexpr const char* kBroadcastAddress = "255.255.255.255";
constexpr size_t kHeaderSize = 22;
constexpr size_t kSearchReplySize = 334;

constexpr uint16_t OP_SEARCH = 0x00A1;

// Offsets in a search reply.
constexpr size_t kModelOffset = 150;
constexpr size_t kModelSize = 70;
constexpr size_t kMacOffset = 220;
constexpr size_t kAddressOffset = 290;
constexpr size_t kHttpPortOffset = 294;

// FD FD, sequence 0, opcode 0x00A1, MAC all FF, address 0, marker 0, 01 00, length 0.
std::array<uint8_t, kHeaderSize> BuildSearchProbe();

// Little-endian 16-bit field at `offset`, or nullopt-like `fallback` when the datagram is short.
uint16_t ReadLe16(const uint8_t* data, size_t size, size_t offset, uint16_t fallback = 0);
uint32_t ReadLe32(const uint8_t* data, size_t size, size_t offset, uint32_t fallback = 0);

// Text forms used by the lookups: "%d.%d.%d.%d" and "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x".
std::string FormatAddress(const uint8_t* four);
std::string FormatMac(const uint8_t* six);

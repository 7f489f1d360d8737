list(APPEND SKARVEL_CORE_SOURCES
  discovery/DataQueue.cpp
  discovery/DeviceSearch.cpp
  discovery/DiscoveryDatagram.cpp
  discovery/UdpSocket.cpp
  platform/OneShotTimer.cpp
)

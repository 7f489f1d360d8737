list(APPEND SKARVEL_CORE_SOURCES
  discovery/AccountCommand.cpp
  discovery/CommandChannel.cpp
  discovery/DataQueue.cpp
  discovery/DeviceSearch.cpp
  discovery/DiscoveryDatagram.cpp
  discovery/LoginProbe.cpp
  discovery/UdpSocket.cpp
  platform/OneShotTimer.cpp
)

# Device communication: HTTP client, Digest and its primitives, device controller, commands.
list(APPEND SKARVEL_CORE_SOURCES
  net/Base64.cpp
  net/DigestAuth.cpp
  net/Md5.cpp
  net/QueryEscape.cpp
  net/RandomSource.cpp
  net/ReplyParser.cpp
  net/SecondsClock.cpp
)
list(APPEND SKARVEL_CORE_SOURCES
  net/CommandTargets.cpp
  net/CurlTransfer.cpp
  net/HttpGet.cpp
  net/NvrDevice.cpp
  net/NvrDeviceCommands.cpp
)
# libcurl's TLS backend: its context is adjusted where certificate dates are to be forgiven.
list(APPEND SKARVEL_CORE_LIBRARIES OpenSSL::SSL)

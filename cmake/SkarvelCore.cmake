# skarvel_core: standard C++, POSIX, libcurl, OpenSSL-free protocols of our own. No Qt.
set(SKARVEL_CORE_SOURCES
  app/Languages.cpp
  app/LanguageTables.cpp
  app/Navigation.cpp
  app/PasswordRule.cpp
  app/RecorderListing.cpp
  app/RecorderPasswordJob.cpp
  app/PopupKinds.cpp
  app/ProfileReader.cpp
  app/Shadow.cpp
  platform/IconFile.cpp
  platform/PrivateTempDir.cpp
  platform/TextEncoding.cpp
)
# Later parts of the core (discovery/, net/) add their sources to this list in their own files,
# and any library they need beyond the ones below to SKARVEL_CORE_LIBRARIES.
set(SKARVEL_CORE_LIBRARIES "")
file(GLOB SKARVEL_CORE_PART_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/core-*.cmake)
foreach(part IN LISTS SKARVEL_CORE_PART_FILES)
  include(${part})
endforeach()

# The core must stay free of Qt. It gets no Qt include path, so a Qt header fails to compile;
# this scan says so earlier and more plainly.
foreach(src IN LISTS SKARVEL_CORE_SOURCES)
  string(REGEX REPLACE "\\.cpp$" ".h" hdr ${src})
  foreach(f ${src} ${hdr})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${f})
      file(STRINGS ${CMAKE_SOURCE_DIR}/${f} qt_includes
           REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|qt[0-9]*/|Qt[A-Za-z]+/)")
      if(qt_includes)
        message(FATAL_ERROR "Qt header in skarvel_core: ${f}: ${qt_includes}")
      endif()
    endif()
  endforeach()
endforeach()

# Language tables and the icon, built into the program.
set(SKARVEL_LANG_FILES EN PT RU ES TW CN DE FR IT NL_BE PL CZ HU NO DK FI SE GR HR RO SL JP)
set(SKARVEL_EMBED_ENTRIES "")
set(SKARVEL_EMBED_DEPS "")
set(id 3153)
foreach(name IN LISTS SKARVEL_LANG_FILES)
  set(path ${CMAKE_SOURCE_DIR}/res/lang/${name}.ini)
  if(EXISTS ${path})
    list(APPEND SKARVEL_EMBED_ENTRIES "INI|${id}|${path}")
    list(APPEND SKARVEL_EMBED_DEPS ${path})
  endif()
  math(EXPR id "${id} + 1")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/lang)
list(APPEND SKARVEL_EMBED_ENTRIES "ICO|3180|${CMAKE_SOURCE_DIR}/res/icon/KVR-880X.ico")
list(APPEND SKARVEL_EMBED_DEPS ${CMAKE_SOURCE_DIR}/res/icon/KVR-880X.ico)

set(SKARVEL_EMBED_CPP ${CMAKE_BINARY_DIR}/generated/EmbeddedResources.cpp)
string(REPLACE ";" "," embed_arg "${SKARVEL_EMBED_ENTRIES}")
add_custom_command(
  OUTPUT ${SKARVEL_EMBED_CPP}
  COMMAND ${CMAKE_COMMAND} "-DOUT=${SKARVEL_EMBED_CPP}" "-DENTRIES=${embed_arg}"
          -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${SKARVEL_EMBED_DEPS} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding language tables and icon"
  VERBATIM)

add_library(skarvel_core STATIC ${SKARVEL_CORE_SOURCES} ${SKARVEL_EMBED_CPP})
target_include_directories(skarvel_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skarvel_core PUBLIC Threads::Threads CURL::libcurl)
target_link_libraries(skarvel_core PRIVATE ${SKARVEL_CORE_LIBRARIES})

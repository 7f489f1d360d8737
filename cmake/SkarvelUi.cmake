# skarvel_ui: the windows, pages and controls (Qt 6 Widgets), and the skarvel executable.
set(CMAKE_AUTOMOC ON)

set(SKARVEL_UI_SOURCES
  app/AboutDlg.cpp
  app/InterDialog.cpp
  app/ModalRun.cpp
  app/PopupBroker.cpp
  app/SkarvelApp.cpp
  app/SkarvelDlg.cpp
  app/TransparentPage.cpp
  app/UiText.cpp
  app/WizMessage.cpp
  app/WizardStyle.cpp
  pages/PageFactory.cpp
  pages/PopupFactory.cpp
  pages/PopupPage.cpp
  pages/ScaffoldPage.cpp
  pages/ScaffoldPopup.cpp
  pages/WizardPage.cpp
)
file(GLOB SKARVEL_UI_PART_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/ui-*.cmake)
foreach(part IN LISTS SKARVEL_UI_PART_FILES)
  include(${part})
endforeach()

# AUTOMOC needs the headers listed to find Q_OBJECT classes.
set(SKARVEL_UI_HEADERS "")
foreach(src IN LISTS SKARVEL_UI_SOURCES)
  string(REGEX REPLACE "\\.cpp$" ".h" hdr ${src})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${hdr})
    list(APPEND SKARVEL_UI_HEADERS ${hdr})
  endif()
endforeach()

add_library(skarvel_ui STATIC ${SKARVEL_UI_SOURCES} ${SKARVEL_UI_HEADERS} ${SKARVEL_UI_EXTRA_HEADERS})
target_include_directories(skarvel_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(skarvel_ui PUBLIC skarvel_core Qt6::Widgets Qt6::Svg)
include(${CMAKE_SOURCE_DIR}/cmake/ArtResources.cmake)

add_executable(skarvel app/main.cpp)
target_link_libraries(skarvel PRIVATE skarvel_ui)

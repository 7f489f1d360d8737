# The artwork (res/art: the table resources.csv and the pictures it names) compiled into
# skarvel_ui as the Qt resource prefix ":/art". Included after the skarvel_ui target exists.
set(SKARVEL_ART_DIR ${CMAKE_SOURCE_DIR}/res/art)
file(GLOB_RECURSE SKARVEL_ART_FILES CONFIGURE_DEPENDS RELATIVE ${SKARVEL_ART_DIR}
     ${SKARVEL_ART_DIR}/*.svg ${SKARVEL_ART_DIR}/*.png ${SKARVEL_ART_DIR}/*.csv)
# A new or renamed row must be picked up even when no picture file was added.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SKARVEL_ART_DIR})

if(NOT "resources.csv" IN_LIST SKARVEL_ART_FILES)
  message(WARNING "res/art/resources.csv is missing: the wizard will show no pictures")
endif()

if(SKARVEL_ART_FILES)
  set(art_abs "")
  foreach(f IN LISTS SKARVEL_ART_FILES)
    list(APPEND art_abs ${SKARVEL_ART_DIR}/${f})
  endforeach()
  qt_add_resources(skarvel_ui "skarvel_art"
    PREFIX "/art"
    BASE ${SKARVEL_ART_DIR}
    FILES ${art_abs})
endif()

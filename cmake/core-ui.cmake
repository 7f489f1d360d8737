# Qt-free rules behind the drawn controls and the informational pages.
list(APPEND SKARVEL_CORE_SOURCES
  app/EmphasisRuns.cpp
  app/TermsText.cpp
  platform/ArtCatalogue.cpp
  platform/FontChoice.cpp
)

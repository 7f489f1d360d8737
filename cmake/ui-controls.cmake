# The drawn controls, the waiting panel and the artwork loader.
list(APPEND SKARVEL_UI_SOURCES
  controls/AmbelButton.cpp
  controls/AmbelButton4.cpp
  controls/AmbelComboBox.cpp
  controls/AmbelStatic.cpp
  controls/AmbelStatic2.cpp
  controls/BaseStatic.cpp
  controls/BaseStatic2.cpp
  controls/ComboBoxList.cpp
  controls/ComboBoxList2.cpp
  controls/ControlStyle.cpp
  controls/DrawnStatic.cpp
  controls/ErrorStatic.cpp
  controls/GroupImageBox.cpp
  controls/HyperLink.cpp
  controls/IconButton.cpp
  controls/ImageBox.cpp
  controls/ImageButton.cpp
  controls/LinkStatic.cpp
  controls/LinkStatic2.cpp
  controls/ListCtrlVScrollbar.cpp
  controls/LoadingStatic.cpp
  controls/MemDC.cpp
  controls/MemDC2.cpp
  controls/PageIndicator.cpp
  controls/RectStatic.cpp
  controls/ResourceImages.cpp
  controls/RoundBack.cpp
  controls/TitleStatic.cpp
  controls/WaitingPage.cpp
  controls/WrappedText.cpp
)
# Header-only classes with Q_OBJECT still need moc.
list(APPEND SKARVEL_UI_EXTRA_HEADERS
  controls/AmbelButton2.h
  controls/AmbelButton3.h
)

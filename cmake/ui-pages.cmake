# The informational wizard pages and their pop-ups.
list(APPEND SKARVEL_UI_SOURCES
  pages/HomeDlg.cpp
  pages/InstructionPage.cpp
  pages/Introduction0Dlg.cpp
  pages/Introduction1Dlg.cpp
  pages/Introduction2Dlg.cpp
  pages/Introduction3Dlg.cpp
  pages/RequirementDlg.cpp
)
list(APPEND SKARVEL_UI_SOURCES
  pages/AlarmDisplayPage.cpp
  pages/ErrorPage.cpp
  pages/InstallCamPage.cpp
  pages/LEDRedPage.cpp
  pages/MacDisplayPage.cpp
  pages/NetAlarmPage.cpp
  pages/NoDevicePage.cpp
  pages/ResetPage.cpp
  pages/TermPage.cpp
)

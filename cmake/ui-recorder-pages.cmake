# Finding and securing the recorder: the selection and password pages and their list control.
list(APPEND SKARVEL_UI_SOURCES
  controls/NvrHeaderCtrl.cpp
  controls/NvrListCtrl.cpp
  pages/NvrPwdDlg.cpp
  pages/NvrSearchDlg.cpp
)

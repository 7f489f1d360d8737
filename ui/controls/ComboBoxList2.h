// The item list variant: it looks and scrolls like CComboBoxList but reports to its owner with
// WM_LIST_ITEM_HOT (the highlight moved), WM_LIST_ITEM_CHOSEN (an item was chosen) and
// WM_LIST_CLOSED (the list closed; index -1 when nothing was chosen), each with the item's index
// in wParam and its value in lParam. It posts no WM_COMBO_SELECTED.
#pragma once

#include "ui/controls/ComboBoxList.h"

class CComboBoxList2 : public CComboBoxList {
    Q_OBJECT
public:
    using CComboBoxList::CComboBoxList;

protected:
    void NotifyChosen(int index) override;
    void NotifyHot(int index) override;
    void NotifyClosed(int chosen) override;

private:
    int ValueOf(int index) const;
};

/*
 * Sends each report as a posted message carrying the item's index and its value. ValueOf gives 0
 * for -1 and for any index outside the list.
 */
#include "ui/controls/ComboBoxList2.h"

#include "core/wizard/Messages.h"

int CComboBoxList2::ValueOf(int index) const {
    return index >= 0 && index < Count() ? ItemAt(index).value : 0;
}

void CComboBoxList2::NotifyChosen(int index) {
    Post(WM_LIST_ITEM_CHOSEN, index, ValueOf(index));
}
void CComboBoxList2::NotifyHot(int index) {
    Post(WM_LIST_ITEM_HOT, index, ValueOf(index));
}
void CComboBoxList2::NotifyClosed(int chosen) {
    Post(WM_LIST_CLOSED, chosen, ValueOf(chosen));
}

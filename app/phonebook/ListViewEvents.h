// ListViewEvents.h - the main window's list events: selection bookkeeping, the double-clicks
// (recipient pick, contact edit, SMS-page views), the Delete key, the phonebook pop-up menu
// and the hidden columns of the phonebook list. Rows are 0-based here.
#pragma once

#include <QString>

class QTreeWidget;

namespace corvane {

void ListView1_Click();
void ListView1_ItemClick(int row, bool multiSelect = false);
void ListView2_ItemClick(int row);
void ListView2_ColumnClick();
// A column title of ListView1 clicked; the lists keep their order (no sorting).
void ListView1_ColumnClick();
void ListView1_MouseMove();
void ListView1_KeyDown(int keyCode);
// Answers true when the phonebook pop-up menu PBedit is to be shown (right button, page 1).
bool ListView1_MouseUp(Qt::MouseButton button);
void ListView1_DblClick(int row);  // row: the selected row, -1 for none
void ListView2_DblClick(int row);
// The pop-up's one item, pmnusendSMS ("发送短信" / "Send SMS").
QString pmnusendSmsCaption();

// Connects the events of the main window's two lists.
void installListViewEvents(QTreeWidget* list1, QTreeWidget* list2);

}  // namespace corvane

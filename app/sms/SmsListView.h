// SmsListView.h - shows the SMS page's rows in the main window's lists ListView1 (inbox) and
// ListView2 (outbox). Without a main window every call does nothing.
#pragma once

#include "phonebook/PhonebookListView.h"
#include "sms/SmsRows.h"

#include <vector>

namespace corvane {

void buildInboxColumns();
void buildOutboxColumns();
void showInboxRows(const std::vector<InboxRow>& rows);
void showOutboxRows(const std::vector<OutboxRow>& rows);

}  // namespace corvane

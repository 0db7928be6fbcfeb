// AppState.h - the program-wide state that pages, dialogs and the dispatcher share.
// Everything here lives on the user-interface thread.
#pragma once

#include <QString>

namespace corvane {

// Pages of the main window (CurPage).
enum Page : int {
    PagePhonebook = 1,
    PageSms = 2,
    PagePictures = 3,
    PageRingtones = 4,
    PagePhotos = 5,
    PageJava = 6,
};

struct AppState {
    // Settings fixed at start-up.
    int editionCode = 2;   // 1..7
    int uiLanguage = 0;    // 0 Chinese, 1 English
    bool diskMode = false; // always off
    double xScale = 1.0;
    double yScale = 1.0;
    QString handsetRoot = "/app3/"; // pictures, ringtones, photos, Java games
    QString pbSmsRoot = "/app/";    // phonebook and SMS stores
    QString appTitle;
    QString appFolder;              // private work folder, ends with "/"
    QString chosenFolder;           // default folder for fetched files

    // Page and operation state.
    int curPage = 0;
    bool operationBusy = false;
    int pendingListRequest = 0;     // 1 pictures, 2 ringtones, 3 photos

    // Link state (owned by the dispatcher).
    bool linkConnected = false;     // handset connected ("W_FOUND_MOBILE" .. "W_DISCONNECT")
    bool linkSessionActive = false; // connect attempt, connection or read active
    bool connectPending = false;
    int watchdogTicks = 0;
    int cmdQueueStep = 0;
    long long freeSize = 0;         // handset free bytes from "WT_FREE_SIZE"
    bool modalOpen = false;         // a modal window of the program is up

    // The last new SMS captured after "W_IS_A_NEW_SMS".
    QString newSmsNumber;
    QString newSmsTime;
    QString newSmsBody;
    bool newSmsPending = false;     // the "read new SMS?" question is still to be asked
};

// The one state of the running program.
AppState& appState();

// Picks the Chinese or English text of a pair by the language setting.
inline QString tr2(const QString& chinese, const QString& english) {
    return appState().uiLanguage == 0 ? chinese : english;
}

}  // namespace corvane

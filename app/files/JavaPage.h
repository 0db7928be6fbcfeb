// JavaPage.h - the Java games page: the index fetched from the handset and listed, a game
// sent with its package (procDownPic), a game deleted (procDelItem), and the dispatcher's
// steps that finish them.
//
// The working copy 0jaridx.txt in the program folder is the handset's index as last confirmed;
// an add or a delete writes the new index to newjaridx.txt (and its handset copy
// 0newjaridx.txt) and makes it the working copy only when the handset has taken it.
#pragma once

#include <QString>

namespace corvane {

class StepRegistry;

// procGame: shows the page and fetches the handset's index.
void enterJavaPage();

// GetDownloadFileInfo: asks for a package and builds its index line from its descriptor.
struct DownloadFileInfo {
    QString jarFilePath;
    QString jarName;
    QString jadInfo;
    bool success = false;
};
DownloadFileInfo GetDownloadFileInfo();

// IsTheGameExisting: the first row (from 1) whose game or jar name equals the given one; 0 none.
int IsTheGameExisting(const QString& gameName, const QString& jarFileName);

// Add2JaridxFile: writes the working copy with line appended as newjaridx.txt and
// 0newjaridx.txt, leaving the working copy as it is; answers the path to put, empty on failure.
QString Add2JaridxFile(const QString& line);

// The Send command on the Java page.
void sendJavaGame();
// The Delete command on the Java page (procDelItem's Java branch).
void deleteJavaGame();
// Deletes the game at position (1-based) of the index: the new index is put over the old one,
// then the package is removed.
void DelGameByIndex(int position);

// "W_CMD_UPLOAD_FILE" of the index fetch and "W_CMD_DWLOAD_FILE" of the Java puts.
void registerJavaSteps(StepRegistry& steps);

}  // namespace corvane

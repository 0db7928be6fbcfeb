// FilePages.h - the pictures, ringtones and photos pages: entering a page, the folder request
// and the dispatcher's steps that fill the list and finish a fetch.
#pragma once

namespace corvane {

class StepRegistry;

// Entering a media page (page 2 pictures, 5 ringtones, 4 photos): guards, the list made the
// page's, the folder request left pending behind the progress window; the toolbar buttons
// are placed once the window has closed, whatever closed it.
void enterMediaPage(int page);

// proc_EXEC: queues the folder listing of a list request (1 pictures, 2 ringtones (the melody
// folder, the mp3 folder following), 3 photos); anything else does nothing.
void proc_EXEC(int selectProc);

// Places the page's toolbar buttons with their tips, leftwards of the Connect button.
void placePageButtons(int page);

// "W_CMD_GET_DIR_LIST" and "W_CMD_UPLOAD_FILE" on the file pages (outside backup and restore).
void registerFileSteps(StepRegistry& steps);

}  // namespace corvane

// PictureDownload.h - sending a picture to the handset's picture folder: the edited wallpaper
// (as a JPEG or a BMP), the chosen file unchanged ("full picture"), or a GIF unchanged.
//
// Each road names the picture through the name prompt, picks the list row that will show it,
// checks the name, the size, the free space and the link, and only then changes anything:
// the row and FreeSize change together with the put, and the put is watched to its end. The
// handset confirms a whole put with "W_CountOK"; a put that ends without it (the progress
// window closes on "W_CMD_DWLOAD_FILE" or by its idle time) gives the row and FreeSize back
// and says so. Everything runs on the user-interface thread.
#pragma once

#include "shell/LinkResultRouter.h"

#include "files/PageSeams.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class StepRegistry;

// One row of the pictures list ListView1: name, status (CapUsed or empty), size in bytes.
struct PictureListRow {
    QString name;
    QString status;
    QString size;
    bool operator==(const PictureListRow&) const = default;
};

// The pictures list as the download sees it; rows count from 1.
class PictureList {
public:
    virtual ~PictureList() = default;
    virtual int count() const = 0;
    virtual PictureListRow row(int i) const = 0;
    virtual void setRow(int i, const PictureListRow& row) = 0;
    virtual int appendRow(const PictureListRow& row) = 0;  // answers the new row's number
    virtual void removeRow(int i) = 0;
};
// ListView1 of the main window unless a test has put a stand-in in its place.
PictureList& pictureList();
void setPictureList(PictureList* list);

// The name prompt is files/PageSeams.h's namePrompt().

// The editor's shared flags: CropDone (temp.bmp holds the current crop or fit) and SkipEditor
// (the Send command must not show the editor).
struct PictureEditorFlags {
    bool cropDone = false;
    bool skipEditor = true;
};
PictureEditorFlags& pictureEditorFlags();

// The put in progress, from the request to its end.
struct PicturePut {
    bool active = false;
    bool confirmed = false;         // "W_CountOK" came
    int row = 0;
    bool appended = false;          // the row was added for this put
    PictureListRow before;          // the row as it was
    long long bytes = 0;            // taken from FreeSize
    QString name;                   // the picture's name on the handset
    QueuedRequest request;          // the put the library runs
};
const PicturePut& picturePut();

enum class PictureRoad { Edited, Full, Gif };

struct PictureSendRequest {
    PictureRoad road = PictureRoad::Edited;
    QString sourcePath;     // the chosen file, as chosen
    QString workFolder;     // the program folder: temp.bmp, morv_jpeg.jpg
    bool fileSelected = false;
};

enum class PictureSendResult { Refused, Cancelled, Sent };

// DownloadPicture (edited and full roads) and the GIF road. hideEditor runs once the put is
// made, before the progress window shows.
PictureSendResult sendPicture(const PictureSendRequest& request, const std::function<void()>& hideEditor = {});

// Encodes the picture `bmpPath` (the wallpaper bitmap, or a full picture of a format the
// handset is not sent) as the JPEG `jpgPath` (quality 75, 2 x 2 sampling); false with the
// reason when the picture cannot be read or the file cannot be written.
bool encodeWallpaper(const QString& bmpPath, const QString& jpgPath, QString* error = nullptr);

// The steps that follow a picture put: "W_Count", "W_CountOK", "W_CMD_DWLOAD_FILE".
void registerPictureSteps(StepRegistry& steps);

}  // namespace corvane

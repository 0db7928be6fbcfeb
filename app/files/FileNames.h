// FileNames.h - where a page's files live on the handset and on the PC, and which names may be
// used as a path component at all.
#pragma once

#include <QString>

namespace corvane {

// The one check of a handset file name, whether it comes from the handset's listing or from
// the PC: true when the name converts to GBK and back unchanged and the link library takes it
// into a command (IsSendableHandsetName: one path component, none of ; " ? * \, no control
// character). A name that fails is never joined to a handset path or a PC folder and never
// sent; the command that meets it names it.
bool isPlainFileName(const QString& name);

// The handset folder of a page's file, with a trailing "/": "picture/", "photo/", and for
// ringtones "mp3/" when the name ends in ".mp3" (exact, lower case), else "melody/". Empty for
// other pages.
QString pageFileFolder(int page, const QString& name);

// handsetRoot + the page's folder + name; empty when the page has no files.
QString handsetFilePath(const QString& handsetRoot, int page, const QString& name);

// The folder a list request (1 pictures, 2 ringtones, 3 photos) lists, without a trailing "/";
// the ringtones' second listing is mp3Folder(). Empty for other requests.
QString listFolder(const QString& handsetRoot, int listRequest);
QString mp3Folder(const QString& handsetRoot);

// The PC path of name in folder, joined with the platform's separator; the folder is used as
// given.
QString pcFilePath(const QString& folder, const QString& name);

// The progress bar's maximum for a fetch of a file of sizeText bytes: size \ 5000 above 5000
// bytes, else 1 (3 for the first photo of a photos command). A size that is no number counts
// as 0.
int fetchProgressMax(const QString& sizeText, bool firstPhoto);

}  // namespace corvane

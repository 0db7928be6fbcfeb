// DeleteCommand.h - toolbar button 1 and the Delete key: the selected entry of the page on show
// deleted on the handset and removed from the list.
#pragma once

namespace corvane {

// The pictures, photos and ringtones pages: the selected file, after the question. Refused
// while no handset is connected (the file would stay on the handset while its row went).
void deleteSelectedFile();

}  // namespace corvane

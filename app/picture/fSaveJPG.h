// fSaveJPG.h - the JPEG settings form: sub-sampling, greyscale and quality over one encoder,
// and the OK that samples an image and saves it as a JPEG file.
//
// The program never shows this form: the picture download makes one per picture, hands it
// the image and the target file with SaveImage, loads it (Form_Load applies the defaults:
// "2:2  [Default]", colour, quality 75) and calls cmdFinish_Click(1). The form is plain state
// and handlers, so it runs without a display; a window that shows it would only mirror the
// control state below.
//
// cmdFinish_Click reports its outcome instead of failing silently: on any failure nothing is
// sent by the caller, the reason is in lastError(), and an existing target file is kept
// unless the new one is about to be written.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

class cImage;
class cJpeg;

class fSaveJPG {
public:
    static constexpr const char* kCaption = "JPEG Compression Settings";
    static constexpr const char* kSubSampleLabel = "Sub Sampling:";
    static constexpr const char* kGreyscaleCaption = "Greyscale";
    static constexpr const char* kCommentCaption = "Comment";
    static constexpr const char* kCancelCaption = "Cancel";
    static constexpr const char* kOkCaption = "OK";
    static constexpr int kDefaultSubSample = 3;
    static constexpr int kDefaultQuality = 75;
    // Items of cboSubSample: the luminance H is the first character, V the third.
    static const std::array<const char*, 16> kSubSampleItems;

    enum class FinishResult {
        Cancelled,     // index 0: nothing written
        Saved,         // the file was written
        NotReady,      // no image given or the form not loaded
        SampleFailed,  // the encoder could not sample the image; the old file is kept
        DeleteFailed,  // the old file could not be deleted; nothing written
        SaveFailed,    // the new file could not be written
    };

    fSaveJPG();
    ~fSaveJPG();

    // Keeps the image and the file name (used as given). May be called before Form_Load.
    void SaveImage(std::shared_ptr<const cImage> TheImage, const std::string& Filename);

    void Form_Load();
    FinishResult cmdFinish_Click(int Index);

    // Event handlers, run by the control setters below as the controls would run them.
    void cboSubSample_Click();
    void chkGreyscale_Click();
    void hscQuality_Change();
    void cmdComment_Click() {}  // the form has no comment editor

    // Control state and the user's actions on the controls.
    void selectSubSample(int index);   // cboSubSample.ListIndex, then its Click
    void setGreyscale(bool checked);    // chkGreyscale.Value, Click when it changes
    void setQuality(int value);         // hscQuality.Value (kept in 1..100), Change when it changes
    int subSampleIndex() const { return m_subSampleIndex; }
    bool subSampleEnabled() const { return m_subSampleEnabled; }
    bool greyscale() const { return m_greyscale; }
    int quality() const { return m_quality; }
    const std::string& qualityCaption() const { return m_qualityCaption; }
    bool visible() const { return m_visible; }
    bool holdsImage() const { return m_image != nullptr; }
    const cJpeg* encoder() const { return m_encoder.get(); }
    const std::string& lastError() const { return m_lastError; }

    // Runs when the form finishes, to take the picture editor off the screen.
    std::function<void()> hideEditor;

private:
    void finish();

    std::shared_ptr<const cImage> m_image;
    std::string m_filename;
    std::unique_ptr<cJpeg> m_encoder;
    int m_subSampleIndex = -1;
    bool m_subSampleEnabled = true;
    bool m_greyscale = false;
    int m_quality = 1;  // the scroll bar's minimum until the form loads
    std::string m_qualityCaption = "Quality:";
    bool m_visible = false;
    std::string m_lastError;
};

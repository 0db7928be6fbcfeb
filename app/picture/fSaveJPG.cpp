// fSaveJPG.cpp - handlers of the JPEG settings form.
#include "picture/fSaveJPG.h"

#include <algorithm>

#include "picture/cImage.h"
#include "picture/cJpeg.h"
#include "picture/mCommon.h"

// Both order and spelling count: kDefaultSubSample is position 3, and cboSubSample_Click reads the
// digits at characters 0 and 2, so each item must start with digit, colon, digit.
const std::array<const char*, 16> fSaveJPG::kSubSampleItems = {
    "1:1  [Max Quality]", "1:2", "2:1", "2:2  [Default]", "1:3", "3:1", "2:3", "3:2",
    "3:3", "1:4", "4:1", "2:4", "4:2", "3:4", "4:3", "4:4  [Max Compress]"};

fSaveJPG::fSaveJPG() = default;
// Defined here, where cJpeg is complete, because unique_ptr cannot delete the type that the header
// only declares.
fSaveJPG::~fSaveJPG() = default;

void fSaveJPG::SaveImage(std::shared_ptr<const cImage> TheImage, const std::string& Filename) {
    m_image = std::move(TheImage);
    m_filename = Filename;
}

void fSaveJPG::Form_Load() {
    // The encoder comes first, since the handlers run by the two setters pass nothing on without
    // one.
    m_encoder = std::make_unique<cJpeg>();
    selectSubSample(kDefaultSubSample);
    setQuality(kDefaultQuality);
}

void fSaveJPG::selectSubSample(int index) {
    if (index < 0 || index >= static_cast<int>(kSubSampleItems.size())) return;
    m_subSampleIndex = index;
    cboSubSample_Click();
}

void fSaveJPG::setGreyscale(bool checked) {
    if (checked == m_greyscale) return;
    m_greyscale = checked;
    chkGreyscale_Click();
}

void fSaveJPG::setQuality(int value) {
    value = std::clamp(value, 1, 100);
    if (value == m_quality) return;
    m_quality = value;
    hscQuality_Change();
}

void fSaveJPG::cboSubSample_Click() {
    if (!m_encoder) return;
    if (m_greyscale) {
        m_subSampleEnabled = false;
        // Zero factors for the second and third components leave luminance alone. The chosen index
        // is kept, so unticking greyscale applies it again.
        m_encoder->SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
        return;
    }
    m_subSampleEnabled = true;
    if (m_subSampleIndex < 0) return;
    const char* text = kSubSampleItems[m_subSampleIndex];
    // Index 6, "2:3", gives luminance 2 by 3, with both other components at 1 by 1.
    m_encoder->SetSamplingFrequencies(text[0] - '0', text[2] - '0', 1, 1, 1, 1);
}

void fSaveJPG::chkGreyscale_Click() { cboSubSample_Click(); }

void fSaveJPG::hscQuality_Change() {
    m_qualityCaption = "Quality: " + std::to_string(m_quality);
    if (m_encoder) m_encoder->Quality(m_quality);
}

// Drops image and encoder, so another OK returns NotReady until SaveImage and Form_Load have run
// again.
void fSaveJPG::finish() {
    m_image.reset();
    m_encoder.reset();
    if (hideEditor) hideEditor();
    m_visible = false;
}

// Index 1 saves and any other value cancels. Failures return without finish(), keeping image and
// encoder for another try.
fSaveJPG::FinishResult fSaveJPG::cmdFinish_Click(int Index) {
    if (Index == 1) {
        if (!m_image || !m_encoder) {
            m_lastError = "The JPEG settings have no picture to save.";
            return FinishResult::NotReady;
        }
        // Sampling comes before the delete, so a picture that cannot be sampled never costs the
        // old file.
        if (m_encoder->SampleHDC(m_image->hDC(), m_image->Width(), m_image->Height(), 0, 0) != 0) {
            m_lastError = m_encoder->lastError();
            return FinishResult::SampleFailed;
        }
        std::string reason;
        if (!KillFile(m_filename, &reason)) {
            m_lastError = "Cannot replace " + m_filename + ": " + reason;
            return FinishResult::DeleteFailed;
        }
        const int32_t saved = m_encoder->SaveFile(m_filename);
        if (saved != cJpeg::SaveWritten) {
            m_lastError = saved == cJpeg::SaveNoName ? std::string("No file name was given.")
                          : saved == cJpeg::SaveFileExists
                              ? "The file " + m_filename + " appeared while the picture was saved."
                              : m_encoder->lastError();
            return FinishResult::SaveFailed;
        }
        finish();
        return FinishResult::Saved;
    }
    finish();
    return FinishResult::Cancelled;
}

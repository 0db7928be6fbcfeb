// The progress window as a widget (offscreen): it follows its model, holds the program's input
// while it is up, cannot be closed by the user, and paints the full bar over the filled part
// only.
#include "ShellTestSupport.h"
#include "WindowSystemEvents.h"
#include "connection/Frmprocess.h"
#include "connection/ProgressModel.h"
#include "shell/AppState.h"
#include "shell/ModalToProgram.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using corvane::Frmprocess;
using corvane::ProgressModel;

// Equal but for the smoothing of a scaled bitmap.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

class FrmprocessWidget : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        corvane::appState() = corvane::AppState{};
        corvane::appState().uiLanguage = 1;
    }
    ProgressModel model;
    int ticks = 0;
};

TEST_F(FrmprocessWidget, FollowsItsModel) {
    Frmprocess window(model, [this] { ++ticks; });
    model.setLabel("Reading phonebook, please wait...");
    model.show();
    QPushButton other("other window");
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    window.showModalNonBlocking();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(corvane::windowHoldingProgram(), &window);
    EXPECT_EQ(window.labelText(), "Reading phonebook, please wait...");
    testsupport::windowSystemClick(&other);
    EXPECT_EQ(clicks, 0); // held while the window is up

    QCloseEvent userClose;
    QApplication::sendEvent(&window, &userClose);
    EXPECT_FALSE(userClose.isAccepted()); // only the operation ends the wait

    model.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(corvane::windowHoldingProgram(), nullptr);
    testsupport::windowSystemClick(&other);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FrmprocessWidget, PaintsTheFullBarOverTheFilledPartOnly) {
    const QImage full(corvane::skinFile("connecting-bar100.bmp"));
    const QImage empty(corvane::skinFile("connecting-bar0.bmp"));
    if (full.isNull() || empty.isNull()) GTEST_SKIP() << "skin bitmaps not generated";
    // The full bitmap is squeezed into the filled half: a quarter of the bar shows its middle.
    const QRgb fullColour = full.pixel(full.width() / 2, full.height() / 2);
    const QRgb emptyColour = empty.pixel(empty.width() * 3 / 4, empty.height() / 2);
    ASSERT_FALSE(near(fullColour, emptyColour));

    Frmprocess window(model, nullptr);
    model.setBar(1, 30, 15);
    model.show();
    window.showModalNonBlocking();
    model.repaint();
    const QImage shot = window.grab().toImage();
    // The bar: 240, 600 twips, 4590 x 375 twips; 15 twips to a pixel.
    const int left = 16, top = 40, width = 306, height = 25;
    const int y = top + height / 2;
    EXPECT_TRUE(near(shot.pixel(left + width / 4, y), fullColour));
    EXPECT_TRUE(near(shot.pixel(left + width * 3 / 4, y), emptyColour));
}

}  // namespace

// Scenes painted by Qt: the widths the layouts take for text are those Qt sets the Liberation fonts
// at, and a figure's file is refused by a name it cannot have or for a figure of nothing.

#include "drawing/Painter.h"
#include "figures/Scene.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Every printable ASCII and Latin-1 character, and the Greek and signs the figures write.
const std::string kSamples[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
    "\u00a0¡¢£¤¥¦§¨©ª«¬\u00ad®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüý"
    "þÿ",
    "Δαεηλρφ–—•…₀₁₂→−≤≥",
    "flue after superheater 1520.00 K",
};

TEST(TextWidth, AsQtSetsLiberationSans) {
    for (bool bold : {false, true}) {
        QFont font(QString::fromUtf8(figures::kFontFamily));
        font.setPixelSize(2048); // a pixel per font unit: no rounding of the advances
        font.setBold(bold);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        ASSERT_EQ(QFontInfo(font).family().toStdString(), figures::kFontFamily);
        for (const std::string& text : kSamples) {
            SCOPED_TRACE(text + (bold ? " (bold)" : ""));
            const double qt = QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(text.c_str()));
            EXPECT_NEAR(figures::textWidth(text, 2048, bold), qt, 1e-6 * qt);
        }
    }
    // What the table does not hold: a digit's width.
    EXPECT_EQ(figures::textWidth("\u4e2d", 2048), 1139);
    EXPECT_EQ(figures::textWidth("", 9), 0);
}

struct TRefusal {
    const char* file;
    const char* message;
};

TEST(WriteFigure, RefusesWhatCannotBeWritten) {
    const TRefusal refusals[] = {
        {"figure.bmp", "cannot write 'figure.bmp': a figure is written as .svg, .png or .pdf"},
        {"empty.png", "cannot write 'empty.png': the figure is empty"},
        {"empty.pdf", "cannot write 'empty.pdf': the figure is empty"},
    };
    for (const auto& [file, message] : refusals) {
        try {
            drawing::writeFigure({}, file);
            ADD_FAILURE() << file << " written";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

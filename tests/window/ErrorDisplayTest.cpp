// The application's error display: its title, its text, and the one handler a command runs under.
#include "window/ErrorDisplay.h"
#include "ModalBoxes.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ApplicationTitle, IsTheExecutableNameUpToItsFirstPointWithLaterLettersInLowerCase) {
    const std::pair<QString, QString> cases[] = {
        {"/usr/local/bin/Zandril32", "Zandril32"},
        {"C:/Programas/ZANDRIL32.EXE", "Zandril32"},
        {"zandril32.exe", "zandril32"},
        {"/opt/calc/MyTool.v2.bin", "Mytool"},
        {"/opt/calc/X", "X"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(applicationTitle(path), title) << path.toStdString();
}

TEST(ErrorBoxText, AppendsAPeriodWhenTheLastCharacterSortsAfterIt) {
    const std::pair<QString, QString> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"ends in a slash /", "ends in a slash /."}, // '/' sorts right after '.'
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a point.", "ends in a point."},
        {"ends in a dash -", "ends in a dash -"},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a quote '", "ends in a quote '"},
        {"ends in a letter é", "ends in a letter é."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorBoxText(message), shown) << message.toStdString();
}

TEST(RunCommand, ShowsAnErrorInACriticalBoxAndGoesOn) {
    QWidget window;
    int runs = 0;
    const std::vector<ShownBox> boxes = runClosingBoxes([&] {
        runCommand(&window, [&] {
            ++runs;
            throw std::runtime_error("Floating point division by zero");
        });
    });
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].className, "QMessageBox");
    EXPECT_EQ(boxes[0].title, applicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(boxes[0].text, "Floating point division by zero.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});

    // The next command runs as usual.
    EXPECT_TRUE(runClosingBoxes([&] { runCommand(&window, [&] { ++runs; }); }).empty());
    EXPECT_EQ(runs, 2);
}

TEST(RunCommand, ShowsATextInItsOwnCharacters) {
    QWidget window;
    const std::vector<ShownBox> boxes = runClosingBoxes([&] {
        runCommand(&window,
                   [] { throw std::invalid_argument("'Pressão' is not a valid floating point value"); });
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'Pressão' is not a valid floating point value.");
}

} // namespace

#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

// What one modal box showed before it was closed.
struct ShownBox {
    QString className;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
};

// Starts the test program's one watchdog over modal windows (the program's main() calls it once the
// QApplication exists). Every modal window it finds is closed, a message box through its OK button,
// any other by rejecting it. Inside runClosingBoxes it is recorded for the test to check; anywhere
// else it fails the running test with what it showed: an unexpected dialog fails the test instead of
// hanging the program.
void startModalWatchdog();

// Runs `action`, closing and recording every modal window it opens. A test that expects no box checks
// that the result is empty.
std::vector<ShownBox> runClosingBoxes(const std::function<void()>& action);

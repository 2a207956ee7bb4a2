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

// Runs `action` and closes every modal window it opens (a message box through its OK button, any
// other by rejecting it), recording what each showed. A test that expects no box checks that the
// result is empty: an unexpected dialog fails the test instead of hanging it.
std::vector<ShownBox> runClosingBoxes(const std::function<void()>& action);

#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// The application's handling of an error that ends a command: the stand-in for the toolkit's
// default error display. Commands themselves catch nothing.

// The application title: the executable's file name up to its first '.', every letter after the
// first in lower case ("/opt/bin/ZANDRIL32.EXE" gives "Zandril32").
QString applicationTitle(const QString& executablePath);

// The text the error box shows: the message, with a period appended when its last character sorts
// after '.'.
QString errorBoxText(const QString& message);

// Shows `message` in a modal box over `parent`: the critical icon, one OK button, the application
// title as the box's title. Returns when the user has closed it.
void showErrorBox(QWidget* parent, const QString& message);

// Runs one command of the window. An error it raises (any std::exception) ends it and is shown in
// the error box; the window then takes the next command. No exception leaves this function, so
// none reaches the event loop.
void runCommand(QWidget* window, const std::function<void()>& command);

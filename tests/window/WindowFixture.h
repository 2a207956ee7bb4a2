#pragma once

#include "ModalBoxes.h"
#include "window/Unitzandril32.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

// A freshly created window for each test, reached through the names of its controls as a user's
// tools reach them.
class WindowTest : public ::testing::Test {
protected:
    template <class Control = QLineEdit> Control* control(const QString& name) const {
        auto* found = window.findChild<Control*>(name);
        if (!found)
            throw std::logic_error("the window has no control " + name.toStdString() + " of that kind");
        return found;
    }
    QString text(const QString& name) const { return control(name)->text(); }
    void setText(const QString& name, const QString& text) { control(name)->setText(text); }

    // Expects each named field to hold its text exactly.
    void expectTexts(const std::vector<std::pair<QString, QString>>& expected) const {
        for (const auto& [name, shown] : expected)
            EXPECT_EQ(text(name), shown) << name.toStdString();
    }

    // Every edit field's text by name.
    QMap<QString, QString> fieldTexts() const {
        QMap<QString, QString> texts;
        for (const QLineEdit* field : window.findChildren<QLineEdit*>())
            texts.insert(field->objectName(), field->text());
        return texts;
    }

    // Clicks PROP with the mouse; returns the boxes the command showed (closed through OK).
    std::vector<ShownBox> pressPROP() {
        return runClosingBoxes([this] { QTest::mouseClick(control<QPushButton>("PROP"), Qt::LeftButton); });
    }

    // Shows the window as the program does and waits until it is the active window.
    void showActive() {
        window.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TFZANDRIL window;
};

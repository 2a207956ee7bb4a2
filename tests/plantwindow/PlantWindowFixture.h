#pragma once

#include "plantwindow/PlantWindow.h"
#include "plantwindow/ReportModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// A fresh window per test, and a folder of its own for the files it opens.
class PlantWindowTest : public ::testing::Test {
protected:
    // How long a solve of the examples may take on a busy machine [ms]: a bound, not a measure.
    static constexpr int kSolveBound = 120000;

    // Runs `action` and waits until the solve it starts has ended; false if it did not end in time.
    template <class F> bool solving(F&& action) {
        QSignalSpy ended(&window, &plantwindow::TPlantWindow::solveEnded);
        action();
        return QTest::qWaitFor([&] { return !ended.isEmpty(); }, kSolveBound);
    }

    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Writes `text` as an editor saves: a new file put in the old one's place.
    static void replaceFile(const QString& path, const std::string& text) {
        const QString fresh = path + QStringLiteral(".new");
        std::ofstream(fresh.toStdString(), std::ios::binary) << text;
        QFile::remove(path);
        QFile::rename(fresh, path);
    }

    QString file(const QString& name) const { return folder.filePath(name); }
    QString copyOfCgam() const {
        const QString path = file(QStringLiteral("cgam.toml"));
        QFile::copy(QStringLiteral(ZANDRIL_EXAMPLES_DIR "/cgam.toml"), path);
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    QTemporaryDir folder;
    plantwindow::TPlantWindow window;
};

// The window's languages: every text of the Portuguese translation finished, and every text the
// window shows in Portuguese one of its translations.
#include "plantwindow/ParameterPanel.h"
#include "plantwindow/PlantWindow.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct TTranslations {
    QSet<QString> translated;
    QStringList unfinished; // the sources of the messages not translated
    int messages = 0;
};

TTranslations readTranslations(const QString& path) {
    TTranslations found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message"))
            ++found.messages;
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural's forms are <numerusform>s inside the translation.
            QString text;
            while (xml.readNext() != QXmlStreamReader::EndElement ||
                   xml.name() != QLatin1String("translation"))
                if (xml.isCharacters())
                    text += xml.text();
            if (!type.isEmpty() || text.trimmed().isEmpty())
                found.unfinished << source;
            found.translated.insert(text.trimmed());
        }
    }
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString() + " at line " +
                                 std::to_string(xml.lineNumber()));
    return found;
}

const QString kPortuguese = QStringLiteral(ZANDRIL_TRANSLATIONS_DIR "/zandril32-plant_pt.ts");

TEST(PlantWindowLanguages, ThePortugueseTranslationIsFinished) {
    const TTranslations pt = readTranslations(kPortuguese);
    EXPECT_GT(pt.messages, 50);
    EXPECT_TRUE(pt.unfinished.isEmpty()) << pt.unfinished.join(QStringLiteral(" | ")).toStdString();
}

// The texts a user reads before opening a file: menus, actions, tabs, the side panel, the status.
QStringList windowTexts(const plantwindow::TPlantWindow& window) {
    QStringList texts;
    for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        texts << menu->title();
        if (menu->objectName() == QLatin1String("recentMenu"))
            continue; // file names
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                texts << action->text();
    }
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>())
        texts << dock->windowTitle();
    for (const QAbstractButton* button : window.parameterPanel()->findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

TEST(PlantWindowLanguages, EveryTextOfTheWindowIsTranslatedInPortuguese) {
    const TTranslations pt = readTranslations(kPortuguese);
    ASSERT_TRUE(plantwindow::useLanguage(QLocale(QLocale::Portuguese, QLocale::Brazil)));
    QStringList texts;
    QString title;
    {
        const plantwindow::TPlantWindow window;
        texts = windowTexts(window);
        title = window.windowTitle();
    }
    ASSERT_TRUE(plantwindow::useLanguage(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_GT(texts.size(), 20);
    for (const QString& text : texts)
        EXPECT_TRUE(pt.translated.contains(text)) << text.toStdString();
    // In English the window speaks the sources.
    const plantwindow::TPlantWindow english;
    EXPECT_TRUE(windowTexts(english).contains(QStringLiteral("&File")));
    EXPECT_NE(title, english.windowTitle());
}

} // namespace

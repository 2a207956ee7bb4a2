// The window as the user meets it: every panel and control with its place, text, colour, read-only
// flag and tab order; the start; the keyboard; the hidden labels; scrolling in a small window.
#include "WindowFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

// The window's colours by the names the form uses: fixed RGB values, or the system colour's
// palette role.
QColor colourNamed(const QString& name) {
    const QPalette system = QApplication::palette();
    if (name == "clWhite")
        return QColor(255, 255, 255);
    if (name == "clYellow")
        return QColor(255, 255, 0);
    if (name == "cl3DLight")
        return system.color(QPalette::Midlight);
    if (name == "clInfoBk")
        return system.color(QPalette::ToolTipBase);
    return system.color(QPalette::Base); // the window colour of an edit field
}

struct Panel {
    QString name;
    QRect geometry;
    int tabOrder;
};
const std::vector<Panel> kPanels = {
    {"Panel5", {8, 8, 169, 529}, 0},
    {"Panel1", {184, 8, 321, 401}, 1},
    {"Panel3", {184, 416, 577, 65}, 2},
    {"Panel2", {512, 8, 249, 401}, 3},
};

// Every edit field: its panel, place, initial text, read-only flag, colour and tab order within
// its panel.
struct Field {
    QString name;
    QString panel;
    QRect geometry;
    QString text;
    bool readOnly;
    QString colour; // empty: the window colour
    int tabOrder;
};

std::vector<Field> composition() {
    struct Row {
        int top;
        QString nameCell, nameText, valueCell, value;
        int nameTab, valueTab;
    };
    const std::vector<Row> rows = {
        {37, "Edit6", " N2 atm.", "EditN2atm", " 0.7901", 17, 0},
        {61, "Edit7", " O2", "EditO2", " 0.2099", 18, 1},
        {85, "Edit8", " CO2", "EditCO2", " 0", 19, 2},
        {109, "Edit9", " H2O", "EditH2O", " 0", 20, 3},
        {133, "Edit10", " CO", "EditCO", " 0", 21, 4},
        {157, "Edit11", " CH4", "EditCH4", " 0", 22, 5},
        {181, "Edit12", " C2H4", "EditC2H4", " 0", 23, 6},
        {205, "Edit13", " C2H6", "EditC2H6", " 0", 24, 7},
        {229, "Edit14", " C3H8", "EditC3H8", " 0", 25, 8},
        {253, "Edit15", " C4H10", "EditC4H10", " 0", 26, 9},
        {277, "Edit17", " C2H2", "EditC2H2", " 0", 28, 10},
        {301, "Edit18", " H2", "EditH2", " 0", 29, 11},
        {325, "Edit19", " H2S", "EditH2S", " 0", 30, 12},
        {349, "Edit16", " NO2", "EditNO2", " 0", 27, 13},
        {373, "Edit35", " NO", "EditNO", " 0", 31, 14},
        {397, "Edit38", " N2", "EditN2", " 0", 32, 15},
        {421, "Edit39", " SO2", "EditSO2", " 0", 33, 16},
    };
    std::vector<Field> fields;
    for (const Row& row : rows) {
        fields.push_back(
            {row.nameCell, "Panel5", {16, row.top, 71, 24}, row.nameText, true, "cl3DLight", row.nameTab});
        fields.push_back(
            {row.valueCell, "Panel5", {88, row.top, 61, 24}, row.value, false, "clWhite", row.valueTab});
    }
    fields.push_back({"Edit20", "Panel5", {16, 448, 71, 24}, " Soma", true, "cl3DLight", 35});
    fields.push_back({"Edit21", "Panel5", {88, 448, 61, 24}, " 1.000", true, "clYellow", 36});
    fields.push_back({"Edit41", "Panel5", {16, 488, 71, 24}, " M apar.", true, "cl3DLight", 34});
    fields.push_back({"Emol", "Panel5", {88, 488, 61, 24}, " 28.961", true, "clInfoBk", 37});
    return fields;
}

std::vector<Field> properties() {
    struct Row {
        int top;
        QString description, descriptionText, value, unit, unitText;
        int descriptionTab, valueTab, unitTab;
    };
    const std::vector<Row> rows = {
        {40, "Edit57", " Temperatura", "Edit43", "Edit29", " K", 14, 0, 28},
        {64, "Edit58", " Pressão", "Edit44", "Edit73", " kPa", 15, 1, 29},
        {96, "Edit59", " Vol. específico", "Edit45", "Edit71", " m3/kmol", 16, 2, 30},
        {120, "Edit60", " Energia Interna", "Edit46", "Edit74", " kJ/kmol", 17, 3, 31},
        {144, "Edit61", " Entalpia Sensível", "Edit47", "Edit75", " kJ/kmol", 18, 4, 32},
        {168, "Edit63", " Ent. de Formação", "Edit48", "Edit77", " kJ/kmol", 20, 5, 33},
        {192, "Edit62", " Entalpia Total", "Edit49", "Edit1", " kJ/kmol", 19, 6, 34},
        {216, "Edit64", " Entropia", "Edit50", "Edit78", " kJ/kmolK", 21, 7, 35},
        {240, "Edit65", " Exergia de fluxo", "Edit51", "Edit80", " kJ/kmol", 22, 8, 38},
        {264, "Edit66", " Exergia Química", "Edit52", "Edit4", " kJ/kmol", 23, 9, 39},
        {288, "Edit67", " Exergia Total", "Edit53", "Edit5", " kJ/kmol", 24, 10, 40},
        {312, "Edit68", " Calor Esp. p=cte.", "Edit54", "Edit2", " kJ/kmolK", 25, 11, 36},
        {336, "Edit69", " Calor Esp. v=cte", "Edit55", "Edit3", " kJ/kmolK", 26, 12, 37},
        {360, "Edit70", " k=cp/cv", "Edit56", "Edit84", "", 27, 13, 41},
    };
    std::vector<Field> fields;
    for (const Row& row : rows) {
        const bool state = row.value == "Edit43" || row.value == "Edit44";
        const QString initial = row.value == "Edit43" ? " 298.15" : row.value == "Edit44" ? " 101.325" : "";
        fields.push_back({row.description,
                          "Panel1",
                          {16, row.top, 121, 24},
                          row.descriptionText,
                          true,
                          "cl3DLight",
                          row.descriptionTab});
        fields.push_back({row.value,
                          "Panel1",
                          {136, row.top, 88, 24},
                          initial,
                          !state,
                          state ? "" : "clInfoBk",
                          row.valueTab});
        fields.push_back(
            {row.unit, "Panel1", {224, row.top, 81, 24}, row.unitText, true, "cl3DLight", row.unitTab});
    }
    return fields;
}

std::vector<Field> allFields() {
    std::vector<Field> fields = composition();
    const std::vector<Field> state = properties();
    fields.insert(fields.end(), state.begin(), state.end());
    return fields;
}

// The tab sequence: panels in their tab order, within each its controls by their numbers.
QStringList expectedTabSequence() {
    std::vector<Field> fields = allFields();
    auto panelOrder = [](const QString& panel) {
        return std::find_if(kPanels.begin(), kPanels.end(), [&](const Panel& p) { return p.name == panel; })
            ->tabOrder;
    };
    std::sort(fields.begin(), fields.end(), [&](const Field& a, const Field& b) {
        return std::pair(panelOrder(a.panel), a.tabOrder) < std::pair(panelOrder(b.panel), b.tabOrder);
    });
    QStringList sequence;
    for (const Field& field : fields)
        sequence << field.name;
    return sequence << "PROP"
                    << "Memo1"; // Panel3 and Panel2 hold one tab stop each
}

const QStringList kHelpLines = {
    "ZANDRIL - V03.02 - TESTE",
    "",
    "Este programa determina ",
    "propriedades termodinâmicas ",
    "de gases ideais e suas ",
    "misturas até temperaturas de ",
    "1500°C.",
    "",
    "Depois de digitar a fração ",
    "molar de cada gás e a ",
    "temperatura e pressão acione ",
    "a tecla  <PROP>.",
    "",
    "A entalpia sensível de ",
    "referência corresponde à ",
    "temperatura de 298.15 K. ",
    "A entropia e a exergia física ",
    "são calculadas com referência ",
    "ao estado definido por ",
    "po=1.01325 bar e To=298.15 K.",
};

// The room an edit field gives its text, as the field lays it out for painting.
QRect textRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    constexpr int kHorizontalMargin = 2; // QLineEdit's own inner margin on each side
    return contents.marginsRemoved(field->textMargins())
        .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

class FormTest : public WindowTest {
protected:
    void expectEveryTextFits() {
        for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
            const QRect room = textRoom(field);
            const QFontMetrics metrics = field->fontMetrics();
            EXPECT_LE(metrics.horizontalAdvance(field->text()), room.width())
                << field->objectName().toStdString() << " '" << field->text().toStdString() << "'";
            EXPECT_LE(metrics.height(), room.height()) << field->objectName().toStdString();
        }
    }
};

TEST_F(FormTest, PanelsSitAtTheirPlacesOnTheTealClientArea) {
    const auto* client = control<QWidget>("clientArea");
    EXPECT_EQ(client->minimumSize(), QSize(761, 537));
    EXPECT_TRUE(client->autoFillBackground());
    EXPECT_EQ(client->palette().color(QPalette::Window), QColor(0, 128, 128));
    for (const Panel& expected : kPanels) {
        SCOPED_TRACE(expected.name.toStdString());
        const auto* panel = control<QFrame>(expected.name);
        EXPECT_EQ(panel->parentWidget(), client);
        EXPECT_EQ(panel->geometry(), expected.geometry);
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
        EXPECT_EQ(panel->lineWidth(), 1);
        EXPECT_TRUE(panel->autoFillBackground());
        EXPECT_EQ(panel->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
        EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(FormTest, EveryFieldHasItsPlaceTextColourAndReadOnlyFlag) {
    for (const Field& expected : allFields()) {
        SCOPED_TRACE(expected.name.toStdString());
        const auto* field = control(expected.name);
        EXPECT_EQ(field->parentWidget()->objectName(), expected.panel);
        EXPECT_EQ(field->geometry(), expected.geometry);
        EXPECT_EQ(field->text(), expected.text);
        EXPECT_EQ(field->isReadOnly(), expected.readOnly);
        EXPECT_EQ(field->palette().color(QPalette::Base), colourNamed(expected.colour));
        // Read-only fields take the focus too.
        EXPECT_EQ(field->focusPolicy(), Qt::StrongFocus);
    }
    EXPECT_EQ(window.findChildren<QLineEdit*>().size(), qsizetype(allFields().size()));
}

TEST_F(FormTest, HeaderLabelsCarryTheirCaptionsAndFitThem) {
    struct Label {
        QString name, panel;
        QPoint place;
        QString text;
    };
    const std::vector<Label> labels = {
        {"Label10", "Panel5", {40, 13}, "Gás"},        {"Label11", "Panel5", {96, 13}, "Fração"},
        {"Label1", "Panel1", {32, 16}, "Propriedade"}, {"Label3", "Panel1", {160, 16}, "Valor"},
        {"Label2", "Panel1", {240, 16}, "Unidade"},
    };
    for (const Label& expected : labels) {
        SCOPED_TRACE(expected.name.toStdString());
        const auto* label = control<QLabel>(expected.name);
        EXPECT_EQ(label->parentWidget()->objectName(), expected.panel);
        EXPECT_EQ(label->pos(), expected.place);
        EXPECT_EQ(label->text(), expected.text);
        EXPECT_EQ(label->height(), 16); // one line of text
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_FALSE(label->autoFillBackground()); // on the panel's colour
    }
}

TEST_F(FormTest, TextsUseASansOfThirteenPixelsThatFitsEveryCell) {
    const QFontInfo characters(control("EditN2atm")->font());
    EXPECT_EQ(characters.family(), "Liberation Sans");
    EXPECT_EQ(characters.pixelSize(), 13);
    EXPECT_LE(QFontMetrics(control("EditN2atm")->font()).height(), 16); // a line of text
    expectEveryTextFits();

    // The widest texts the command writes for an everyday state.
    setText("Edit43", "1773.15");
    setText("Edit44", "10000");
    setText("EditCH4", "0.5");
    ASSERT_TRUE(pressPROP().empty());
    expectEveryTextFits();
}

TEST_F(FormTest, HelpTextHoldsItsTwentyLinesReadOnlyWithoutScrollBars) {
    const auto* memo = control<QPlainTextEdit>("Memo1");
    EXPECT_EQ(memo->parentWidget()->objectName(), "Panel2");
    EXPECT_EQ(memo->geometry(), QRect(16, 40, 216, 337));
    EXPECT_EQ(memo->toPlainText(), kHelpLines.join('\n'));
    EXPECT_EQ(memo->document()->blockCount(), 20);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(memo->tabChangesFocus());
    EXPECT_EQ(memo->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(memo->palette().color(QPalette::Base), colourNamed("cl3DLight"));

    // Laid out at its size, no line wraps and the last line ends inside the box.
    showActive();
    EXPECT_EQ(memo->document()->lineCount(), 20);
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    EXPECT_LE(memo->cursorRect(end).bottom(), memo->viewport()->height());
}

TEST_F(FormTest, CommandPanelHoldsPROPAndARightJustifiedCreditLine) {
    const auto* prop = control<QPushButton>("PROP");
    EXPECT_EQ(prop->parentWidget()->objectName(), "Panel3");
    EXPECT_EQ(prop->geometry(), QRect(16, 16, 121, 33));
    EXPECT_EQ(prop->text(), "PROP"); // no access key
    EXPECT_FALSE(prop->isDefault());
    EXPECT_TRUE(prop->autoDefault()); // Enter works while it has the focus

    const auto* credit = control<QLabel>("panel3Caption");
    EXPECT_EQ(credit->parentWidget()->objectName(), "Panel3");
    EXPECT_TRUE(credit->text().contains("21.05.2002"));
    EXPECT_FALSE(credit->text().contains('\n'));
    EXPECT_EQ(credit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_GE(credit->width(), credit->sizeHint().width());
    EXPECT_FALSE(credit->geometry().intersects(prop->geometry()));
    EXPECT_TRUE(control<QFrame>("Panel3")->rect().contains(credit->geometry()));
}

TEST_F(FormTest, HintOfPROPShowsNoTooltip) {
    auto* prop = control<QPushButton>("PROP");
    EXPECT_EQ(prop->statusTip(), "Determina as propriedades");
    EXPECT_TRUE(prop->toolTip().isEmpty());
    EXPECT_EQ(window.findChild<QStatusBar*>(), nullptr); // nowhere to show a status tip

    showActive();
    QHelpEvent hover(QEvent::ToolTip, prop->rect().center(), prop->mapToGlobal(prop->rect().center()));
    QApplication::sendEvent(prop, &hover);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(FormTest, HiddenLabelsLieBelowTheirPanelAndNeverShow) {
    const auto* panel = control<QFrame>("Panel1");
    showActive();
    for (const QString name : {"Label4", "Label5"}) {
        SCOPED_TRACE(name.toStdString());
        const auto* label = control<QLabel>(name);
        EXPECT_EQ(label->parentWidget(), panel);
        EXPECT_EQ(label->pos(), QPoint(16, 405));
        EXPECT_TRUE(label->text().isEmpty());
        EXPECT_TRUE(label->font().bold());
        EXPECT_FALSE(panel->rect().intersects(label->geometry()));
        EXPECT_TRUE(label->visibleRegion().isEmpty());
    }
    EXPECT_TRUE(control<QLabel>("Label4")->autoFillBackground());
    EXPECT_EQ(control<QLabel>("Label4")->palette().color(QPalette::Window),
              QApplication::palette("QMenu").color(QPalette::Window));
    EXPECT_EQ(control<QLabel>("Label5")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(FormTest, StartsMaximizedWithTheFocusInTheFirstFraction) {
    EXPECT_EQ(FZANDRIL, &window);
    EXPECT_EQ(window.windowTitle(), "Propriedades Termodinâmicas de Gases Ideais");
    showActive();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(QApplication::focusWidget(), control("EditN2atm"));
    EXPECT_EQ(control("EditN2atm")->selectedText(), " 0.7901");
}

TEST_F(FormTest, IconIsThirtyTwoPixelsInSixteenColours) {
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
}

TEST_F(FormTest, TabVisitsThePanelsInOrderAndWrapsToTheStart) {
    showActive();
    const QStringList expected = expectedTabSequence();
    QStringList visited;
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited << focus->objectName();
        // A field that takes the focus from the keyboard selects its whole text.
        if (auto* field = qobject_cast<QLineEdit*>(focus)) {
            EXPECT_EQ(field->selectedText(), field->text()) << field->objectName().toStdString();
        }
    }
    EXPECT_EQ(visited, expected.mid(1) << expected.first());
}

TEST_F(FormTest, EnterInAFieldDoesNothingWhileSpaceAndEnterOnPROPRunTheCommand) {
    showActive();
    for (const QString name : {"EditN2atm", "Edit43", "Edit44", "Edit21"}) {
        SCOPED_TRACE(name.toStdString());
        QLineEdit* field = control(name);
        field->setFocus(Qt::TabFocusReason);
        const std::vector<ShownBox> boxes = runClosingBoxes([&] {
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        });
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(text("Edit45"), "");
        EXPECT_EQ(text("Edit21"), " 1.000");
    }

    auto* prop = control<QPushButton>("PROP");
    prop->setFocus(Qt::TabFocusReason);
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifier>> keys = {{Qt::Key_Space, Qt::NoModifier},
                                                                        {Qt::Key_Return, Qt::NoModifier},
                                                                        {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& press : keys) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << press.first);
        setText("Edit45", "");
        EXPECT_TRUE(runClosingBoxes([&] { QTest::keyClick(prop, press.first, press.second); }).empty());
        EXPECT_EQ(text("Edit45"), "      24.465");
    }
}

TEST_F(FormTest, SmallWindowScrollsToEveryPanelAndALargeOneLeavesTealAround) {
    auto* scroll = control<QScrollArea>("scrollArea");
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* viewport = scroll->viewport();
    ASSERT_LT(viewport->width(), 761);
    ASSERT_LT(viewport->height(), 537);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 761 - viewport->width());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 537 - viewport->height());

    // Scrolled to the end, the bottom-right corner of the panels is in view.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QWidget* client = control<QWidget>("clientArea");
    EXPECT_EQ(client->mapTo(viewport, QPoint(760, 536)),
              QPoint(viewport->width() - 1, viewport->height() - 1));

    window.resize(1000, 800);
    QApplication::processEvents();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(client->size(), viewport->size()); // the teal client area fills the window
}

} // namespace

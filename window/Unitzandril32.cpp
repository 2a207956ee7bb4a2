#include "window/Unitzandril32.h"

#include "mixture/TgmistE.h"
#include "presentation/ShownQuantities.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "window/ErrorDisplay.h"
#include "window/FieldPanelCache.h"
#include "window/resources/zandril32.xpm"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPalette>
#include <QPixmap>

#include <array>
#include <utility>

TFZANDRIL* FZANDRIL = nullptr;

namespace {

using FieldMember = QLineEdit* Ui::TFZANDRIL::*;

// The fraction fields in read order (top to bottom, the tab order) with their composition index.
// After C2H6 the read order leaves the composition order: C3H8, C4H10 and C2H2 come before H2.
struct FractionField {
    FieldMember field;
    species::Index index;
};
constexpr auto kFractionFields = std::to_array<FractionField>({
    {&Ui::TFZANDRIL::EditN2atm, species::N2atm},
    {&Ui::TFZANDRIL::EditO2, species::O2},
    {&Ui::TFZANDRIL::EditCO2, species::CO2},
    {&Ui::TFZANDRIL::EditH2O, species::H2O},
    {&Ui::TFZANDRIL::EditCO, species::CO},
    {&Ui::TFZANDRIL::EditCH4, species::CH4},
    {&Ui::TFZANDRIL::EditC2H4, species::C2H4},
    {&Ui::TFZANDRIL::EditC2H6, species::C2H6},
    {&Ui::TFZANDRIL::EditC3H8, species::C3H8},
    {&Ui::TFZANDRIL::EditC4H10, species::C4H10},
    {&Ui::TFZANDRIL::EditC2H2, species::C2H2},
    {&Ui::TFZANDRIL::EditH2, species::H2},
    {&Ui::TFZANDRIL::EditH2S, species::H2S},
    {&Ui::TFZANDRIL::EditNO2, species::NO2},
    {&Ui::TFZANDRIL::EditNO, species::NO},
    {&Ui::TFZANDRIL::EditN2, species::N2},
    {&Ui::TFZANDRIL::EditSO2, species::SO2},
});
static_assert(kFractionFields.size() == kSpeciesCount, "a field per species");

// Every composition index is read from exactly one field.
constexpr bool everyIndexReadOnce() {
    std::array<int, kSpeciesCount> reads{};
    for (const FractionField& f : kFractionFields)
        ++reads[f.index];
    for (int count : reads)
        if (count != 1)
            return false;
    return true;
}
static_assert(everyIndexReadOnce(), "each composition index has one field");

// The state and property fields of Panel1, top to bottom, in the order of kShownQuantities.
constexpr auto kPropertyFields = std::to_array<FieldMember>({
    &Ui::TFZANDRIL::Edit43, // T
    &Ui::TFZANDRIL::Edit44, // p
    &Ui::TFZANDRIL::Edit45, // v
    &Ui::TFZANDRIL::Edit46, // u
    &Ui::TFZANDRIL::Edit47, // h
    &Ui::TFZANDRIL::Edit48, // hf
    &Ui::TFZANDRIL::Edit49, // h + hf
    &Ui::TFZANDRIL::Edit50, // s
    &Ui::TFZANDRIL::Edit51, // flow exergy
    &Ui::TFZANDRIL::Edit52, // chemical exergy
    &Ui::TFZANDRIL::Edit53, // total exergy
    &Ui::TFZANDRIL::Edit54, // cp
    &Ui::TFZANDRIL::Edit55, // cv
    &Ui::TFZANDRIL::Edit56, // k
});
static_assert(kPropertyFields.size() == kShownQuantities.size(), "a field per shown quantity");

// The form names colours as the toolkit does; fixed colours by their RGB value, system colours by
// the palette role that plays their part.
QColor namedColour(const QString& name) {
    const QPalette system = QApplication::palette();
    if (name == u"clTeal")
        return QColor(0, 128, 128);
    if (name == u"clWhite")
        return QColor(255, 255, 255);
    if (name == u"clYellow")
        return QColor(255, 255, 0);
    if (name == u"clRed")
        return QColor(255, 0, 0);
    if (name == u"clBtnFace")
        return system.color(QPalette::Button);
    if (name == u"cl3DLight")
        return system.color(QPalette::Midlight);
    if (name == u"clInfoBk")
        return system.color(QPalette::ToolTipBase);
    if (name == u"clMenu")
        return QApplication::palette("QMenu").color(QPalette::Window);
    qFatal("Unitzandril32.ui names an unknown colour: %s", qPrintable(name));
}

// The window is not scaled with the screen's resolution: its characters are 13 pixels high, in
// Liberation Sans, whose metrics match the original MS Sans Serif (it matches Arial's).
QFont characterFont() {
    QFont characters(QStringLiteral("Liberation Sans"));
    characters.setPixelSize(13);
    return characters;
}

} // namespace

TFZANDRIL::TFZANDRIL(QWidget* parent)
    : QMainWindow(parent), separator_(QLocale::system().decimalPoint().toStdString()) {
    // The fields' panels are drawn once per kind (see FieldPanelCache).
    if (!dynamic_cast<const FieldPanelCache*>(QApplication::style()))
        QApplication::setStyle(new FieldPanelCache(QApplication::style()->name()));
    // The characters are the application's font and the window's, set before the form is built:
    // the form makes its controls in a client area that gets its parent only at the end, so with
    // any other font each control would lay out its text once in that font and again in its own.
    const QFont characters = characterFont();
    if (QApplication::font() != characters)
        QApplication::setFont(characters);
    setFont(characters);
    // The icon is drawn from its pixels compiled into the program: no file or resource to read and
    // no image format to look for.
    setWindowIcon(QIcon(QPixmap(zandril32_xpm)));
    setupUi(this);
    applyNamedColours();
    localiseInitialTexts();

    // A click (or Space or Enter while PROP has the focus) runs the command under the application's
    // error display.
    connect(PROP, &QPushButton::clicked, this, [this] { runCommand(this, [this] { PROPClick(PROP); }); });

    // The focus starts in the first fraction, its text selected as in a field entered by Tab.
    EditN2atm->selectAll();
    EditN2atm->setFocus();
    FZANDRIL = this;
}

TFZANDRIL::~TFZANDRIL() {
    if (FZANDRIL == this)
        FZANDRIL = nullptr;
}

void TFZANDRIL::PROPClick(QObject* /*Sender*/) {
    runtime::clearFloatFaults();
    TComposition c;
    c.fill(0.0);
    for (const FractionField& f : kFractionFields)
        c[f.index] = readNumber(this->*f.field);
    writeNumber(Edit21, FractionSum(c), kSummaryWidth, kSummaryDecimals);
    writeNumber(Emol, MixMolarMass(c), kSummaryWidth, kSummaryDecimals);

    const double T = readNumber(Edit43);
    const double p = readNumber(Edit44);
    const TPropertySet properties = MixProperties(c, T, p);
    for (std::size_t i = 0; i < kShownQuantities.size(); ++i) {
        const TShownQuantity& shown = kShownQuantities[i];
        writeNumber(this->*kPropertyFields[i], properties.*shown.value, shown.width, shown.decimals);
    }
}

double TFZANDRIL::readNumber(const QLineEdit* field) const {
    return runtime::parseNumber(field->text().toStdString(), separator_);
}

void TFZANDRIL::writeNumber(QLineEdit* field, double value, int width, int decimals) {
    field->setText(QString::fromStdString(runtime::formatFixed(value, width, decimals, separator_)));
}

// Each control that names a colour in the form ("color" for its background, "fontColor" for its
// text) gets it in its palette: the text background of an edit field or text box, the background
// of any other control.
void TFZANDRIL::applyNamedColours() {
    for (QWidget* control : findChildren<QWidget*>()) {
        const QVariant background = control->property("color");
        const QVariant text = control->property("fontColor");
        if (!background.isValid() && !text.isValid())
            continue;
        QPalette palette = control->palette();
        if (background.isValid()) {
            const QColor colour = namedColour(background.toString());
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractScrollArea*>(control)) {
                palette.setColor(QPalette::Base, colour);
            } else {
                palette.setColor(QPalette::Window, colour);
                control->setAutoFillBackground(true);
            }
        }
        if (text.isValid()) {
            const QColor colour = namedColour(text.toString());
            palette.setColor(QPalette::WindowText, colour);
            palette.setColor(QPalette::Text, colour);
        }
        control->setPalette(palette);
    }
}

// The form stores its initial numbers with a point; they are shown with the regional separator,
// so the first press of PROP reads them in every locale.
void TFZANDRIL::localiseInitialTexts() {
    const QString separator = QString::fromStdString(separator_);
    auto localise = [&](QLineEdit* field) { field->setText(field->text().replace(u'.', separator)); };
    for (const FractionField& f : kFractionFields)
        localise(this->*f.field);
    for (QLineEdit* field : {Edit21, Emol, Edit43, Edit44})
        localise(field);
}

#pragma once

#include "ui_Unitzandril32.h"

#include <QMainWindow>

#include <string>

// The calculator's one window. Its controls come from the form Unitzandril32.ui, each a member under
// its name (EditN2atm, Edit43, PROP, Memo1, ...). The window only holds texts: every number it shows
// is computed by PROPClick from the texts standing in the fields at the press of PROP.
class TFZANDRIL : public QMainWindow, private Ui::TFZANDRIL {
    Q_OBJECT

public:
    // Creates the window with every control of the form and sets FZANDRIL to it. The decimal
    // separator of the user's regional settings is taken once, here. The window's characters
    // (13 px Liberation Sans) and style (FieldPanelCache) become the application's.
    explicit TFZANDRIL(QWidget* parent = nullptr);
    ~TFZANDRIL() override;

    // The calculation command behind PROP. Reads the 17 mole fractions, shows their sum (Edit21) and
    // the apparent molar mass (Emol), reads the temperature (Edit43) and the pressure (Edit44),
    // computes the twelve properties and writes the state and the properties into Edit43 to Edit56.
    // Catches nothing: an error ends it where it arises, and the fields written until then keep their
    // new texts. Sender is not used.
    void PROPClick(QObject* Sender);

private:
    double readNumber(const QLineEdit* field) const;
    void writeNumber(QLineEdit* field, double value, int width, int decimals);
    void applyNamedColours();
    void localiseInitialTexts();

    std::string separator_; // regional decimal separator, UTF-8
};

// The application's single window, set when it is created.
extern TFZANDRIL* FZANDRIL;

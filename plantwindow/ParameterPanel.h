#pragma once

#include "process/PlantDescription.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A component's parameter changed by hand: the component, the parameter (the ones its type takes,
// process/PlantDescription.h), its value in the file (or the type's default), its unit and the
// values it may take. Apply asks for the plant to be solved with the new value, which must lie in
// the parameter's range.
namespace plantwindow {

class TParameterPanel : public QWidget {
    Q_OBJECT
public:
    explicit TParameterPanel(QWidget* parent = nullptr);

    // The plant whose components are offered; the component chosen stays chosen when it is there.
    void setPlant(const process::TPlantDescription& plant);
    void chooseComponent(const QString& name);
    void setValueText(const QString& text);
    QString valueText() const;
    QString rangeText() const;
    QString unitText() const;
    void chooseParameter(const QString& key);
    void apply();

signals:
    void applied(const QString& component, const QString& key, double value);

private:
    void showParameters();
    void showParameter();
    const process::TComponentDescription* component() const;
    const process::TParameterInfo* parameter() const;

    process::TPlantDescription plant_;
    QComboBox* components_;
    QComboBox* parameters_;
    QLineEdit* value_;
    QLabel* unit_;
    QLabel* range_;
    QLabel* means_;
    QLabel* fault_;
    QPushButton* apply_;
};

} // namespace plantwindow

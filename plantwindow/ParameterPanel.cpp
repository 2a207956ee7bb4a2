#include "plantwindow/ParameterPanel.h"

#include "io/Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace plantwindow {

namespace {

// The ranges' words, translated.
QString rangeWords(process::TParameterRange range) {
    switch (range) {
    case process::TParameterRange::positive:
        return TParameterPanel::tr("above 0");
    case process::TParameterRange::efficiency:
        return TParameterPanel::tr("above 0, at most 1");
    case process::TParameterRange::share:
        return TParameterPanel::tr("from 0 to 1");
    case process::TParameterRange::nonNegative:
        return TParameterPanel::tr("0 or above");
    }
    return {};
}

} // namespace

TParameterPanel::TParameterPanel(QWidget* parent)
    : QWidget(parent), components_(new QComboBox), parameters_(new QComboBox), value_(new QLineEdit),
      unit_(new QLabel), range_(new QLabel), means_(new QLabel), fault_(new QLabel),
      apply_(new QPushButton(tr("&Apply and solve"))) {
    components_->setObjectName("parameterComponent");
    parameters_->setObjectName("parameterName");
    value_->setObjectName("parameterValue");
    unit_->setObjectName("parameterUnit");
    range_->setObjectName("parameterRange");
    fault_->setObjectName("parameterFault");
    apply_->setObjectName("parameterApply");
    means_->setWordWrap(true);
    fault_->setWordWrap(true);
    fault_->setStyleSheet("color: #b00020");

    auto* form = new QFormLayout;
    form->addRow(tr("&Component"), components_);
    form->addRow(tr("&Parameter"), parameters_);
    form->addRow(tr("&Value"), value_);
    form->addRow(tr("Unit"), unit_);
    form->addRow(tr("Values"), range_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(means_);
    layout->addWidget(apply_);
    layout->addWidget(fault_);
    layout->addStretch();

    connect(components_, &QComboBox::currentIndexChanged, this, [this] { showParameters(); });
    connect(parameters_, &QComboBox::currentIndexChanged, this, [this] { showParameter(); });
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
    connect(value_, &QLineEdit::returnPressed, this, [this] { apply(); });
    setEnabled(false);
}

void TParameterPanel::setPlant(const process::TPlantDescription& plant) {
    const QString chosen = components_->currentText();
    const QString key = parameters_->currentText();
    plant_ = plant;
    {
        const QSignalBlocker quiet(components_);
        components_->clear();
        for (const process::TComponentDescription& c : plant_.components)
            components_->addItem(QString::fromStdString(c.name));
        components_->setCurrentIndex(std::max(0, components_->findText(chosen)));
    }
    showParameters();
    chooseParameter(key);
    setEnabled(!plant_.components.empty());
}

void TParameterPanel::chooseComponent(const QString& name) {
    const int index = components_->findText(name);
    if (index >= 0)
        components_->setCurrentIndex(index);
}

void TParameterPanel::chooseParameter(const QString& key) {
    const int index = parameters_->findText(key);
    if (index >= 0)
        parameters_->setCurrentIndex(index);
}

void TParameterPanel::setValueText(const QString& text) { value_->setText(text); }
QString TParameterPanel::valueText() const { return value_->text(); }
QString TParameterPanel::rangeText() const { return range_->text(); }
QString TParameterPanel::unitText() const { return unit_->text(); }

const process::TComponentDescription* TParameterPanel::component() const {
    const int index = components_->currentIndex();
    return index >= 0 && index < static_cast<int>(plant_.components.size())
               ? &plant_.components[static_cast<std::size_t>(index)]
               : nullptr;
}

const process::TParameterInfo* TParameterPanel::parameter() const {
    const process::TComponentDescription* c = component();
    return c ? process::findParameter(c->type, parameters_->currentText().toStdString()) : nullptr;
}

void TParameterPanel::showParameters() {
    {
        const QSignalBlocker quiet(parameters_);
        parameters_->clear();
        if (const process::TComponentDescription* c = component())
            for (const process::TParameterInfo& info : process::componentParameters(c->type))
                parameters_->addItem(QString::fromStdString(std::string(info.name)));
    }
    showParameter();
}

void TParameterPanel::showParameter() {
    fault_->clear();
    const process::TComponentDescription* c = component();
    const process::TParameterInfo* info = parameter();
    if (!c || !info) {
        value_->clear();
        unit_->clear();
        range_->clear();
        means_->clear();
        return;
    }
    const auto given = c->parameters.find(info->name);
    const std::optional<double> value =
        given != c->parameters.end() ? std::optional(given->second) : info->fallback;
    value_->setText(
        value ? QString::fromStdString(io::shortestText(*value)).replace('.', QLocale().decimalPoint())
              : QString());
    value_->setPlaceholderText(value ? QString() : tr("found by the solver"));
    unit_->setText(info->unit.empty() ? tr("(ratio)") : QString::fromStdString(std::string(info->unit)));
    range_->setText(rangeWords(info->range));
    means_->setText(QString::fromStdString(std::string(info->means)));
}

void TParameterPanel::apply() {
    const process::TComponentDescription* c = component();
    const process::TParameterInfo* info = parameter();
    if (!c || !info)
        return;
    bool read = false;
    double value = QLocale().toDouble(value_->text().trimmed(), &read);
    if (!read)
        value = QLocale::c().toDouble(value_->text().trimmed(), &read);
    if (!read || !std::isfinite(value)) {
        fault_->setText(tr("%1 must be a number").arg(parameters_->currentText()));
        return;
    }
    if (!process::inRange(info->range, value)) {
        fault_->setText(tr("%1 must be %2").arg(parameters_->currentText(), rangeWords(info->range)));
        return;
    }
    fault_->clear();
    emit applied(components_->currentText(), parameters_->currentText(), value);
}

} // namespace plantwindow

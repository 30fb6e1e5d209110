/*
 * Keeps a hidden combo box with one automatic and one manual entry, and lets text be typed only
 * while the chosen entry does not begin with "auto".
 */
#include "IconsDropDown.h"

#include <QComboBox>
#include <QIcon>

namespace Hv::Widget
{

IconsDropDown::IconsDropDown(QWidget* parent) : QWidget(parent)
{
    _comboBox = new QComboBox(this);
    _comboBox->hide();
    _comboBox->addItem(QIcon(QStringLiteral(":/Trakkel/Resources/Corvisk.ico")), tr("auto 10"));
    _comboBox->addItem(tr("manual"), QStringLiteral("50"));
    // Connecting after the entries are added keeps the slot from running during construction, when
    // the first entry becomes the current one.
    connect(_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IconsDropDown::ComboBoxItemChaged);
}

IconsDropDown::~IconsDropDown() = default;

void IconsDropDown::Initialize(Hv::Entity::Bucket parameters)
{
    _parameters = parameters;
}

void IconsDropDown::SetParameters(Hv::Entity::Bucket) {}

void IconsDropDown::ComboBoxItemChaged(int index)
{
    // An automatic setting is chosen as it is; a manual one takes a typed value.
    const bool automatic = _comboBox->itemText(index).startsWith(QLatin1String("auto"));
    _comboBox->setEditable(!automatic);
}

} // namespace Hv::Widget

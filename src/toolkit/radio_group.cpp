/*
 * Builds a titled column of radio buttons whose ids in an exclusive QButtonGroup equal their
 * positions in the item list. Reading, setting and fetching an item all go through those ids, so
 * no separate index is stored.
 */
#include "toolkit/radio_group.h"

#include "toolkit/keyboard_focus.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velbrook {

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int n = 0; n < items.size(); ++n) {
        auto *button = new QRadioButton(items[n], this);
        button->setObjectName(QStringLiteral("Item%1").arg(n));
        m_buttons->addButton(button, n);
        layout->addWidget(button);
    }
    layout->addStretch();
    // This follows the loop because the helper works on the list of buttons as it is now.
    tabToCheckedButton(m_buttons->buttons());
    // buttonClicked is not emitted by setChecked(), so setItemIndex() does not raise itemClicked.
    connect(m_buttons, &QButtonGroup::buttonClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index with no button, such as -1 or one past the end, falls through and clears the
    // choice.
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group will not uncheck its last chosen button.
    m_buttons->setExclusive(false);
    if (QAbstractButton *checked = m_buttons->checkedButton())
        checked->setChecked(false);
    // Exclusivity must return, or later clicks could leave several buttons checked.
    m_buttons->setExclusive(true);
}

QRadioButton *RadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton *>(m_buttons->button(index));
}

int RadioGroup::count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

} // namespace velbrook

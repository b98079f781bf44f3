/*
 * Puts the keyboard focus on a window's first usable input control, and keeps one button of a
 * radio group as the group's Tab stop. The first job is a single walk along Qt's focus chain at
 * the moment of the call. The second is done by an object that stays attached to the buttons and
 * resets their focus policies as the choice or the focus changes. Both ask the same helper for the
 * checked button, so opening a window and tabbing into a group lead to the same place.
 */
#include "toolkit/keyboard_focus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace velbrook {

bool takesInput(const QWidget *widget)
{
    // The text classes come first because each must answer for its read-only state. A null widget
    // fails every cast and gives false.
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return !edit->isReadOnly();
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QAbstractItemView *>(widget);
}

namespace {

// The radio buttons that move together with this one under the arrow keys.
QList<QAbstractButton *> groupOf(QRadioButton *button)
{
    if (QButtonGroup *group = button->group())
        return group->buttons();
    QList<QAbstractButton *> result;
    // Without a QButtonGroup, Qt links auto-exclusive buttons that share a parent, so those
    // siblings stand for the group. A button that is not auto-exclusive gives an empty list, and
    // the caller then keeps that button.
    if (button->autoExclusive() && button->parentWidget()) {
        for (QRadioButton *sibling : button->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (sibling->autoExclusive())
                result << sibling;
        }
    }
    return result;
}

QAbstractButton *checkedOf(const QList<QAbstractButton *> &group)
{
    for (QAbstractButton *button : group) {
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

} // namespace

void focusFirstInput(QWidget *window)
{
    QWidget *widget = window;
    // The focus chain is a ring, so the walk ends when it is back at the window. If nothing
    // qualifies, the focus stays where it was.
    while ((widget = widget->nextInFocusChain()) != window) {
        // isVisibleTo() also holds for children of a window not yet shown, so this works before
        // the window appears.
        if (!widget->isVisibleTo(window) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // A combo box's or spin box's own line edit counts as the box.
        QWidget *control = widget->focusProxy() ? widget->focusProxy() : widget;
        if (qobject_cast<QLineEdit *>(widget) && (qobject_cast<QComboBox *>(widget->parentWidget())
                                                 || qobject_cast<QAbstractSpinBox *>(widget->parentWidget())))
            control = widget->parentWidget();
        if (!takesInput(control))
            continue;
        // The walk may reach an unchecked button first, so the focus is redirected to the checked
        // one.
        if (auto *radio = qobject_cast<QRadioButton *>(control)) {
            if (QAbstractButton *checked = checkedOf(groupOf(radio)))
                control = checked;
        }
        // The Tab reason makes a line edit select its text, just as if the user had tabbed into
        // it.
        control->setFocus(Qt::TabFocusReason);
        return;
    }
}

namespace {

// Moves the group's Tab stop to its chosen button whenever the choice changes and whenever the
// focus leaves a button (Qt leaves the stop on the last button that had the focus).
class CheckedTabStop : public QObject {
public:
    // The first button is the parent and so owns this object, which is why the list must not be
    // empty.
    CheckedTabStop(const QList<QAbstractButton *> &group) : QObject(group.first()), m_group(group)
    {
        for (QAbstractButton *button : m_group) {
            button->installEventFilter(this);
            connect(button, &QAbstractButton::toggled, this, &CheckedTabStop::apply);
        }
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is only observed and then passed on, so the button still handles its own loss
        // of focus.
        if (event->type() == QEvent::FocusOut)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        QAbstractButton *stop = checkedOf(m_group);
        if (!stop)
            stop = m_group.first();
        // ClickFocus keeps the other buttons open to the mouse but takes them out of the Tab
        // order. With the third of three checked, only the third has StrongFocus.
        for (QAbstractButton *button : m_group)
            button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QAbstractButton *> m_group;
};

} // namespace

void tabToCheckedButton(const QList<QAbstractButton *> &group)
{
    if (!group.isEmpty())
        new CheckedTabStop(group);
}

} // namespace velbrook

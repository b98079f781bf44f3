// Keyboard focus in the dialogs: where the focus starts at each opening, and where Tab enters a
// group of radio buttons.
#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace velbrook {

// True for a control that takes a value from the user (a field, list, check box, radio button,
// scroll bar or grid); false for push buttons, read-only fields and everything else.
bool takesInput(const QWidget *widget);

// Gives the focus to the first control in the window's Tab order that takes input, or, when that
// is a radio button, to the chosen button of its group. Called at each opening, so a user can
// type at once instead of starting on a push button.
void focusFirstInput(QWidget *window);

// Keeps the Tab stop of a group of radio buttons on its chosen button (on the first while none
// is chosen), so that Tab into the group lands where the arrow keys would start.
void tabToCheckedButton(const QList<QAbstractButton *> &group);

} // namespace velbrook

// Puts text into the shared widgets of the toolkit as a user's typing would leave it.
#pragma once

#include "toolkit/spin_edit.h"

#include <QLineEdit>

namespace velbrook {

inline void setSpinText(SpinEdit *spin, const QString &text)
{
    spin->findChild<QLineEdit *>()->setText(text);
}

} // namespace velbrook

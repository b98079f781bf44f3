// Puts text into widgets as a user's choosing or typing would leave it, and reads back what a
// list offers.
#pragma once

#include "toolkit/spin_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace velbrook {

// A window's control by its object name, the name tests and accessibility tools know it by.
template <class Control> Control *named(const QObject *window, const char *name)
{
    auto *control = window->findChild<Control *>(QLatin1String(name));
    if (!control)
        qFatal("No %s named %s", Control::staticMetaObject.className(), name);
    return control;
}

inline void setSpinText(SpinEdit *spin, const QString &text)
{
    spin->findChild<QLineEdit *>()->setText(text);
}

// Chooses the text from the list when it is there, else types it.
inline void setComboText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(text);
}

inline QStringList items(const QComboBox *box)
{
    QStringList result;
    for (int n = 0; n < box->count(); ++n)
        result << box->itemText(n);
    return result;
}

} // namespace velbrook

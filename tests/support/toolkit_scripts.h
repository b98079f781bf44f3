// For the scripts that answer shown dialogs, on the toolkit alone: the shown dialog as its form,
// and the input box.
#pragma once

#include "toolkit/input_box.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace velbrook {

// The dialog a script was handed, as the form the script expects.
template <class Form>
Form *dialogAs(QDialog *d)
{
    auto *form = qobject_cast<Form *>(d);
    Q_ASSERT(form);
    return form;
}

// Types the answer into the input box and leaves it by "ok", "cancel" or else its close box.
inline void answerInputBox(InputBoxDialog *box, const QString &answer, const QString &button)
{
    box->Edit->setText(answer);
    if (button == QLatin1String("ok"))
        box->OKButton->click();
    else if (button == QLatin1String("cancel"))
        box->CancelButton->click();
    else
        box->close();
}

} // namespace velbrook

// Small makers for the controls of the dialogs: each control gets its object name, and
// each input control its label as buddy, so that the label names it for screen readers and its
// accelerator reaches it.
#pragma once

#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace velbrook::controls {

inline QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    // As high as its text, so that in a taller row it stays level with its field.
    result->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return result;
}

inline QLineEdit *lineEdit(const char *name, QLabel *buddy, QWidget *parent)
{
    auto *result = new QLineEdit(parent);
    result->setObjectName(QLatin1String(name));
    if (buddy)
        buddy->setBuddy(result);
    return result;
}

inline SpinEdit *spinEdit(const char *name, QLabel *buddy, QWidget *parent)
{
    auto *result = new SpinEdit(parent);
    result->setObjectName(QLatin1String(name));
    buddy->setBuddy(result);
    return result;
}

// An editable drop-down list whose text is whatever its edit part shows; typing adds no item.
// It starts on its first item.
inline QComboBox *comboBoxOnFirstItem(const char *name, const QStringList &items, QLabel *buddy, QWidget *parent)
{
    auto *result = new QComboBox(parent);
    result->setObjectName(QLatin1String(name));
    result->setEditable(true);
    result->setInsertPolicy(QComboBox::NoInsert);
    result->addItems(items);
    if (buddy)
        buddy->setBuddy(result);
    return result;
}

// The same list starting with no item chosen and an empty text.
inline QComboBox *comboBox(const char *name, const QStringList &items, QLabel *buddy, QWidget *parent)
{
    auto *result = comboBoxOnFirstItem(name, items, buddy, parent);
    result->setCurrentIndex(-1);
    return result;
}

// A check box names itself: its own text is its label.
inline QCheckBox *checkBox(const QString &text, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

inline QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

// A button that does not become the default when it takes the focus, so that Enter always
// reaches the dialog's own default button.
inline QPushButton *nonAutoDefaultButton(const QString &text, const char *name, QWidget *parent)
{
    auto *result = button(text, name, parent);
    result->setAutoDefault(false);
    return result;
}

// A thin horizontal rule between groups of rows.
inline QFrame *rule(const char *name, QWidget *parent)
{
    auto *result = new QFrame(parent);
    result->setObjectName(QLatin1String(name));
    result->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return result;
}

// The layout of a one-field prompt: the prompt, the field under it, and OK and Cancel at the
// right below; the dialog keeps the size it needs.
inline void layOutPrompt(QDialog *dialog, QLabel *prompt, QLineEdit *field, QPushButton *ok, QPushButton *cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(prompt);
    layout->addWidget(field);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Empties the text of an editable drop-down list, with no item chosen.
inline void clearText(QComboBox *box)
{
    box->setCurrentIndex(-1);
    box->clearEditText();
}

} // namespace velbrook::controls

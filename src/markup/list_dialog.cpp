/*
 * Turns the chosen list type and its options into a pair of list tags. Clicking a type runs
 * followListType, which enables the options that type uses; OK gathers the controls into a
 * ListChoice for buildListTags, which filters the options again by itself. The result travels
 * through m_tags: ask clears it, shows the dialog modally and returns what acceptList or reject
 * left there. A radio button's position in its group is the key shared by the controls, the option
 * table and the tag arrays, so their orders must agree.
 */
#include "markup/list_dialog.h"

#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/radio_group.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <array>

namespace velbrook {

namespace {

// Indexed by button position in orderedStyleGroup, so 2 is uppercase Roman and gives I. Reordering
// the buttons or these entries alone would write the wrong style.
constexpr std::array kOrderedStyles = {"A", "a", "I", "i", "1"};
constexpr std::array kBulletStyles = {"circle", "square", "disc"};

// " type=X" for a chosen style, nothing for none.
template <size_t N>
QString typeAttribute(const std::array<const char *, N> &styles, int index)
{
    // Catches -1 for no choice and also an index past the array, so the lookup below stays in
    // bounds.
    if (index < 0 || index >= static_cast<int>(N))
        return QString();
    return QStringLiteral(" type=") + QLatin1String(styles[index]);
}

} // namespace

std::optional<ListTags> buildListTags(const ListChoice &choice)
{
    static const char *const elements[] = {"ol", "ul", "menu", "dir", "dl"};
    // Must come before the lookup, as the type is used directly as an array index; -1 ends here.
    if (choice.type < 0 || choice.type > 4)
        return std::nullopt;
    const QString element = QLatin1String(elements[choice.type]);
    QString open = QLatin1Char('<') + element;
    // The style is picked by type because disabled controls keep their values: a leftover bullet
    // style must not reach an ordered list. Directory lists share the bullet styles with unordered
    // ones.
    if (choice.type == 0)
        open += typeAttribute(kOrderedStyles, choice.orderedStyle);
    else if (choice.type == 1 || choice.type == 3)
        open += typeAttribute(kBulletStyles, choice.bulletStyle);
    if (choice.compact)
        open += QStringLiteral(" compact");
    if (choice.type == 0 && choice.start != 1)
        open += QStringLiteral(" start=") + QString::number(choice.start);
    open += QLatin1Char('>');
    return ListTags{open, QStringLiteral("</") + element + QLatin1Char('>')};
}

ListDialog::ListDialog(Platform &platform, QWidget *parent) : QDialog(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("listDialog"));
    setWindowTitle(tr("Add list"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The order of these captions sets the indexes that followListType and buildListTags rely on:
    // Ordered is 0, Definition is 4.
    listTypeGroup = new RadioGroup(
        tr("&Type of list"), {tr("Ordered"), tr("Unordered"), tr("Menu"), tr("Directory"), tr("Definition")}, this);
    listTypeGroup->setObjectName(QStringLiteral("listTypeGroup"));
    orderedStyleGroup = new RadioGroup(tr("&Style"),
                                       {tr("Uppercase (A)"), tr("Lowercase (a)"), tr("Uppercase Roman (I)"),
                                        tr("Lowercase Roman (i)"), tr("Arabic numbers (1)")},
                                       this);
    orderedStyleGroup->setObjectName(QStringLiteral("orderedStyleGroup"));
    bulletStyleGroup = new RadioGroup(tr("Style (&N)"), {tr("Circle"), tr("Square"), tr("Disc")}, this);
    bulletStyleGroup->setObjectName(QStringLiteral("bulletStyleGroup"));
    compactBox = new QCheckBox(tr("C&ompact"), this);
    compactBox->setObjectName(QStringLiteral("compactBox"));
    startLabel = new QLabel(tr("St&art"), this);
    startLabel->setObjectName(QStringLiteral("startLabel"));
    startEdit = new SpinEdit(this);
    startEdit->setObjectName(QStringLiteral("startEdit"));
    startEdit->setValue(1);
    startLabel->setBuddy(startEdit);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    connect(listTypeGroup, &RadioGroup::itemClicked, this, &ListDialog::followListType);
    connect(okButton, &QPushButton::clicked, this, &ListDialog::acceptList);
    connect(cancelButton, &QPushButton::clicked, this, &ListDialog::cancel);

    auto *start = new QHBoxLayout;
    start->addWidget(startLabel);
    start->addWidget(startEdit);
    start->addStretch();
    auto *options = new QVBoxLayout;
    options->addWidget(bulletStyleGroup);
    options->addWidget(compactBox);
    options->addLayout(start);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QGridLayout(this);
    layout->addWidget(listTypeGroup, 0, 0);
    layout->addWidget(orderedStyleGroup, 0, 1);
    layout->addLayout(options, 0, 2);
    layout->addLayout(buttons, 1, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ListDialog::followListType()
{
    // Which options each type of list has: style, style (N), start.
    struct Options {
        bool style;
        bool bulletStyle;
        bool start;
    };
    static const Options options[] = {
        {true, false, true},   // ordered
        {false, true, false},  // unordered
        {false, false, false}, // menu
        {false, true, false},  // directory
        {false, false, false}, // definition
    };
    const int type = listTypeGroup->itemIndex();
    // With no type chosen there is no table row to apply, so the controls stay as they are.
    if (type < 0)
        return;
    orderedStyleGroup->setEnabled(options[type].style);
    bulletStyleGroup->setEnabled(options[type].bulletStyle);
    startEdit->setEnabled(options[type].start);
    startLabel->setEnabled(options[type].start);
}

void ListDialog::acceptList()
{
    const ListChoice choice{listTypeGroup->itemIndex(), orderedStyleGroup->itemIndex(), bulletStyleGroup->itemIndex(),
                            compactBox->isChecked(), startEdit->value()};
    // Stored before the dialog closes, because ask returns m_tags once the modal showing ends.
    // With no type chosen this stores nothing, and the dialog still closes.
    m_tags = buildListTags(choice);
    accept();
}

void ListDialog::cancel()
{
    reject();
}

void ListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The choices stay between showings; the focus starts again at the first of them.
    focusFirstInput(this);
}

void ListDialog::reject()
{
    // Cancel, Escape and the close box.
    m_tags.reset();
    QDialog::reject();
}

std::optional<ListTags> ListDialog::ask()
{
    // Drops the result of the previous showing, so old tags cannot be returned again.
    m_tags.reset();
    m_platform.showModal(this);
    return m_tags;
}

} // namespace velbrook

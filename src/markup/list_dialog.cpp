#include "markup/list_dialog.h"

#include "toolkit/keyboard_focus.h"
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

constexpr std::array kOrderedStyles = {"A", "a", "I", "i", "1"};
constexpr std::array kBulletStyles = {"circle", "square", "disc"};

// " type=X" for a chosen style, nothing for none.
template <size_t N>
QString typeAttribute(const std::array<const char *, N> &styles, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return QString();
    return QStringLiteral(" type=") + QLatin1String(styles[index]);
}

} // namespace

std::optional<ListTags> buildListTags(const ListChoice &choice)
{
    static const char *const elements[] = {"ol", "ul", "menu", "dir", "dl"};
    if (choice.type < 0 || choice.type > 4)
        return std::nullopt;
    const QString element = QLatin1String(elements[choice.type]);
    QString open = QLatin1Char('<') + element;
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

TForm5::TForm5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("Add list"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    RadioGroup1 = new RadioGroup(tr("&Type of list"),
                                 {tr("Ordered"), tr("Unordered"), tr("Menu"),
                                  tr("Directory"), tr("Definition")},
                                 this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup2 = new RadioGroup(tr("&Style"),
                                 {tr("Uppercase (A)"), tr("Lowercase (a)"),
                                  tr("Uppercase Roman (I)"), tr("Lowercase Roman (i)"),
                                  tr("Arabic numbers (1)")},
                                 this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup3 = new RadioGroup(tr("Style (&N)"),
                                 {tr("Circle"), tr("Square"), tr("Disc")}, this);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    CheckBox1 = new QCheckBox(tr("C&ompact"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = new QLabel(tr("St&art"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEdit1 = new SpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setValue(1);
    Label1->setBuddy(SpinEdit1);
    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    connect(RadioGroup1, &RadioGroup::itemClicked, this, &TForm5::RadioGroup1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);

    auto *start = new QHBoxLayout;
    start->addWidget(Label1);
    start->addWidget(SpinEdit1);
    start->addStretch();
    auto *options = new QVBoxLayout;
    options->addWidget(RadioGroup3);
    options->addWidget(CheckBox1);
    options->addLayout(start);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QGridLayout(this);
    layout->addWidget(RadioGroup1, 0, 0);
    layout->addWidget(RadioGroup2, 0, 1);
    layout->addLayout(options, 0, 2);
    layout->addLayout(buttons, 1, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm5::RadioGroup1Click()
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
    const int type = RadioGroup1->itemIndex();
    if (type < 0)
        return;
    RadioGroup2->setEnabled(options[type].style);
    RadioGroup3->setEnabled(options[type].bulletStyle);
    SpinEdit1->setEnabled(options[type].start);
    Label1->setEnabled(options[type].start);
}

void TForm5::Button1Click()
{
    const ListChoice choice{RadioGroup1->itemIndex(), RadioGroup2->itemIndex(), RadioGroup3->itemIndex(),
                            CheckBox1->isChecked(), SpinEdit1->value()};
    if (const std::optional<ListTags> tags = buildListTags(choice)) {
        ListOpenTag = tags->open;
        ListCloseTag = tags->close;
    }
    accept();
}

void TForm5::Button2Click()
{
    reject();
}

void TForm5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The choices stay between showings; the focus starts again at the first of them.
    focusFirstInput(this);
}

void TForm5::reject()
{
    // Cancel, Escape and the close box.
    ListOpenTag.clear();
    ListCloseTag.clear();
    QDialog::reject();
}

} // namespace velbrook

#include "styles/style_properties_dialog.h"

#include "pickers/colour_picker.h"
#include "pickers/image_picker.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace velbrook {

using namespace controls;

namespace {

// One row of a page: the label names the control; a button may stand beside the control.
void addRow(QFormLayout *form, const QString &text, QWidget *control, QPushButton *beside = nullptr)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Label"));
    label->setBuddy(control);
    if (!beside) {
        form->addRow(label, control);
        return;
    }
    auto *field = new QHBoxLayout;
    field->addWidget(control, 1);
    field->addWidget(beside);
    form->addRow(label, field);
}

QFormLayout *formLayout()
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// A page: its rows above, its "Add" button at the bottom right.
void layOutPage(QWidget *page, QLayout *rows, QPushButton *add)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(buttons);
}

QWidget *page(const char *name, QWidget *parent)
{
    auto *result = new QWidget(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

const QStringList kBorderWidths{QStringLiteral("thin"), QStringLiteral("medium"), QStringLiteral("thick")};

} // namespace

TForm17::TForm17(Platform &platform, TForm6 *colourPicker, TForm4 *imageDialog, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_colourPicker(colourPicker), m_imageDialog(imageDialog)
{
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(tr("Style properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // Made in the order of the window, which is also the tab order.
    LabelTag = label(tr("&TAG:"), "LabelTag", this);
    EditTag = lineEdit("EditTag", LabelTag, this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    createFontPage();
    createColorsPage();
    createBoxPage();
    createClassificationPage();
    createTextPage();
    // The first showing opens on the colours; later ones on the page last chosen.
    PageControl1->setCurrentWidget(TabSheet2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(tr("Declarations"));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    BtnCancel = button(tr("Cancel"), "BtnCancel", this);
    BtnOK = button(tr("OK"), "BtnOK", this);
    BtnOK->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm17::Button1Click);
    connect(BtnAddColors, &QPushButton::clicked, this, &TForm17::BtnAddColorsClick);
    connect(BtnAddBox, &QPushButton::clicked, this, &TForm17::BtnAddBoxClick);
    connect(BtnAddClass, &QPushButton::clicked, this, &TForm17::BtnAddClassClick);
    connect(BtnAddText, &QPushButton::clicked, this, &TForm17::BtnAddTextClick);
    connect(BtnPickColor, &QPushButton::clicked, this, &TForm17::BtnPickColorClick);
    connect(BtnPickBackGrColor, &QPushButton::clicked, this, &TForm17::BtnPickBackGrColorClick);
    connect(Button2, &QPushButton::clicked, this, &TForm17::Button2Click);
    connect(BtnPickImage, &QPushButton::clicked, this, &TForm17::BtnPickImageClick);
    connect(BtnLocalImage, &QPushButton::clicked, this, &TForm17::BtnLocalImageClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TForm17::BtnCancelClick);
    connect(BtnOK, &QPushButton::clicked, this, &TForm17::BtnOKClick);

    // The pages and the list share what the window gains in size.
    auto *selector = new QHBoxLayout;
    selector->addWidget(LabelTag);
    selector->addWidget(EditTag, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnOK);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Memo1, 1);
    bottom->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(PageControl1, 3);
    layout->addLayout(bottom, 1);
    resize(696, 546);
}

void TForm17::createFontPage()
{
    TabSheet1 = page("TabSheet1", PageControl1);
    Edit1 = lineEdit("Edit1", nullptr, TabSheet1);
    ComboBox1 = comboBox("ComboBox1", {QStringLiteral("normal"), QStringLiteral("italic"), QStringLiteral("oblique")},
                         nullptr, TabSheet1);
    ComboBox2 = comboBox("ComboBox2", {QStringLiteral("normal"), QStringLiteral("small-caps")}, nullptr, TabSheet1);
    ComboBox3 = comboBox("ComboBox3",
                         {QStringLiteral("normal"), QStringLiteral("bold"), QStringLiteral("bolder"),
                          QStringLiteral("lighter"), QStringLiteral("100"), QStringLiteral("200"),
                          QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"),
                          QStringLiteral("600"), QStringLiteral("700"), QStringLiteral("800"),
                          QStringLiteral("900")},
                         nullptr, TabSheet1);
    ComboBox4 = comboBox("ComboBox4",
                         {QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                          QStringLiteral("medium"), QStringLiteral("large"), QStringLiteral("x-large"),
                          QStringLiteral("xx-large")},
                         nullptr, TabSheet1);
    Button1 = button(tr("&Add"), "Button1", TabSheet1);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("Font &family:"), Edit1);
    addRow(rows, tr("Font st&yle:"), ComboBox1);
    addRow(rows, tr("Font &variant:"), ComboBox2);
    addRow(rows, tr("Font &weight:"), ComboBox3);
    addRow(rows, tr("Font si&ze:"), ComboBox4);
    layOutPage(TabSheet1, rows, Button1);
    PageControl1->addTab(TabSheet1, tr("Font"));

    m_fields[FontPage] = {{Edit1, "font-family"},
                          {ComboBox1->lineEdit(), "font-style"},
                          {ComboBox2->lineEdit(), "font-variant"},
                          {ComboBox3->lineEdit(), "font-weight"},
                          {ComboBox4->lineEdit(), "font-size"}};
}

void TForm17::createColorsPage()
{
    TabSheet2 = page("TabSheet2", PageControl1);
    Edit2 = lineEdit("Edit2", nullptr, TabSheet2);
    BtnPickColor = button(tr("&Pick color"), "BtnPickColor", TabSheet2);
    Edit3 = lineEdit("Edit3", nullptr, TabSheet2);
    BtnPickBackGrColor = button(tr("Pick c&olor"), "BtnPickBackGrColor", TabSheet2);
    Edit4 = lineEdit("Edit4", nullptr, TabSheet2);
    BtnPickImage = button(tr("&Local image"), "BtnPickImage", TabSheet2);
    ComboBox5 = comboBox("ComboBox5",
                         {QStringLiteral("repeat"), QStringLiteral("repeat-x"), QStringLiteral("repeat-y"),
                          QStringLiteral("no-repeat")},
                         nullptr, TabSheet2);
    ComboBox6 = comboBox("ComboBox6", {QStringLiteral("scroll"), QStringLiteral("fixed")}, nullptr, TabSheet2);
    ComboBox7 = comboBox("ComboBox7",
                         {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom"),
                          QStringLiteral("left "), QStringLiteral("right")},
                         nullptr, TabSheet2);
    BtnAddColors = button(tr("&Add"), "BtnAddColors", TabSheet2);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Color:"), Edit2, BtnPickColor);
    addRow(rows, tr("&Background color:"), Edit3, BtnPickBackGrColor);
    addRow(rows, tr("Background i&mage:"), Edit4, BtnPickImage);
    addRow(rows, tr("Background &repeat:"), ComboBox5);
    addRow(rows, tr("Background attac&hment:"), ComboBox6);
    addRow(rows, tr("Background po&sition:"), ComboBox7);
    layOutPage(TabSheet2, rows, BtnAddColors);
    PageControl1->addTab(TabSheet2, tr("Colors and backgrounds"));

    m_fields[ColorsPage] = {{Edit2, "color"},
                            {Edit3, "background-color"},
                            {Edit4, "background-image", ValueForm::Url},
                            {ComboBox5->lineEdit(), "background-repeat"},
                            {ComboBox6->lineEdit(), "background-attachment"},
                            {ComboBox7->lineEdit(), "background-position"}};
}

void TForm17::createBoxPage()
{
    TabSheet3 = page("TabSheet3", PageControl1);
    const QString sides[4] = {tr("Top:"), tr("Bottom:"), tr("Left:"), tr("Right:")};
    GroupBox1 = new QGroupBox(tr("&Margins"), TabSheet3);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit9 = lineEdit("Edit9", nullptr, GroupBox1);
    Edit10 = lineEdit("Edit10", nullptr, GroupBox1);
    Edit11 = lineEdit("Edit11", nullptr, GroupBox1);
    Edit12 = lineEdit("Edit12", nullptr, GroupBox1);
    GroupBox2 = new QGroupBox(tr("&Padding"), TabSheet3);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit13 = lineEdit("Edit13", nullptr, GroupBox2);
    Edit14 = lineEdit("Edit14", nullptr, GroupBox2);
    Edit15 = lineEdit("Edit15", nullptr, GroupBox2);
    Edit16 = lineEdit("Edit16", nullptr, GroupBox2);
    GroupBox3 = new QGroupBox(tr("Border &width"), TabSheet3);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    ComboBox12 = comboBox("ComboBox12", kBorderWidths, nullptr, GroupBox3);
    ComboBox13 = comboBox("ComboBox13", kBorderWidths, nullptr, GroupBox3);
    ComboBox14 = comboBox("ComboBox14", kBorderWidths, nullptr, GroupBox3);
    ComboBox15 = comboBox("ComboBox15", kBorderWidths, nullptr, GroupBox3);
    Edit17 = lineEdit("Edit17", nullptr, TabSheet3);
    Button2 = button(tr("P&ick color"), "Button2", TabSheet3);
    ComboBox16 = comboBox("ComboBox16",
                          {QStringLiteral("none "), QStringLiteral("dotted "), QStringLiteral("dashed "),
                           QStringLiteral("solid "), QStringLiteral("double "), QStringLiteral("groove "),
                           QStringLiteral("ridge "), QStringLiteral("inset "), QStringLiteral("outset ")},
                          nullptr, TabSheet3);
    Edit18 = lineEdit("Edit18", nullptr, TabSheet3);
    Edit19 = lineEdit("Edit19", nullptr, TabSheet3);
    ComboBox17 = comboBox("ComboBox17", {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("none")},
                          nullptr, TabSheet3);
    ComboBox18 = comboBox("ComboBox18", {}, nullptr, TabSheet3);
    BtnAddBox = button(tr("&Add"), "BtnAddBox", TabSheet3);

    auto *groups = new QHBoxLayout;
    // Three groups of the four sides; a group's accelerator leads to its first field.
    struct SideGroup {
        QGroupBox *box;
        QWidget *fields[4];
    };
    const SideGroup sideGroups[3] = {
        {GroupBox1, {Edit9, Edit10, Edit11, Edit12}},
        {GroupBox2, {Edit13, Edit14, Edit15, Edit16}},
        {GroupBox3, {ComboBox12, ComboBox13, ComboBox14, ComboBox15}},
    };
    for (const auto &[box, fields] : sideGroups) {
        QFormLayout *rows = formLayout();
        for (int n = 0; n < 4; ++n)
            addRow(rows, sides[n], fields[n]);
        box->setLayout(rows);
        groups->addWidget(box);
    }
    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Color:"), Edit17, Button2);
    addRow(rows, tr("&Style:"), ComboBox16);
    addRow(rows, tr("Widt&h:"), Edit18);
    addRow(rows, tr("H&eight:"), Edit19);
    addRow(rows, tr("&Float:"), ComboBox17);
    addRow(rows, tr("C&lear:"), ComboBox18);
    auto *all = new QVBoxLayout;
    all->addLayout(groups);
    all->addLayout(rows);
    layOutPage(TabSheet3, all, BtnAddBox);
    PageControl1->addTab(TabSheet3, tr("Box"));

    m_fields[BoxPage] = {{Edit9, "margin-top"},
                         {Edit10, "margin-bottom"},
                         {Edit11, "margin-left"},
                         {Edit12, "margin-right"},
                         {Edit13, "padding-top"},
                         {Edit14, "padding-bottom"},
                         {Edit15, "padding-left"},
                         {Edit16, "padding-right"},
                         {ComboBox12->lineEdit(), "border-top-width"},
                         {ComboBox13->lineEdit(), "border-bottom-width"},
                         {ComboBox14->lineEdit(), "border-left-width"},
                         {ComboBox15->lineEdit(), "border-right-width"},
                         {Edit17, "border-color"},
                         {ComboBox16->lineEdit(), "border-style"},
                         {Edit18, "width"},
                         {Edit19, "height"},
                         {ComboBox17->lineEdit(), "float"},
                         {ComboBox18->lineEdit(), "clear"}};
}

void TForm17::createClassificationPage()
{
    TabSheet4 = page("TabSheet4", PageControl1);
    ComboBox19 = comboBox("ComboBox19",
                          {QStringLiteral("block"), QStringLiteral("inline"), QStringLiteral("list-item "),
                           QStringLiteral("none")},
                          nullptr, TabSheet4);
    ComboBox20 = comboBox("ComboBox20", {QStringLiteral("normal"), QStringLiteral("pre"), QStringLiteral("nowrap")},
                          nullptr, TabSheet4);
    ComboBox21 = comboBox("ComboBox21",
                          {QStringLiteral("disc"), QStringLiteral("circle"), QStringLiteral("square"),
                           QStringLiteral("decimal"), QStringLiteral("lower-roman"), QStringLiteral("upper-roman "),
                           QStringLiteral("lower-alpha "), QStringLiteral("upper-alpha "), QStringLiteral("none")},
                          nullptr, TabSheet4);
    Edit20 = lineEdit("Edit20", nullptr, TabSheet4);
    BtnLocalImage = button(tr("L&ocal image"), "BtnLocalImage", TabSheet4);
    ComboBox22 = comboBox("ComboBox22", {QStringLiteral("inside"), QStringLiteral("outside")}, nullptr, TabSheet4);
    BtnAddClass = button(tr("&Add"), "BtnAddClass", TabSheet4);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Display:"), ComboBox19);
    addRow(rows, tr("&White-space:"), ComboBox20);
    addRow(rows, tr("&List style:"), ComboBox21);
    addRow(rows, tr("List style &image:"), Edit20, BtnLocalImage);
    addRow(rows, tr("List style &positon:"), ComboBox22);
    layOutPage(TabSheet4, rows, BtnAddClass);
    PageControl1->addTab(TabSheet4, tr("Classification"));

    m_fields[ClassificationPage] = {{ComboBox19->lineEdit(), "display"},
                                    {ComboBox20->lineEdit(), "white-space"},
                                    {ComboBox21->lineEdit(), "list-style-type"},
                                    {Edit20, "list-style-image", ValueForm::Url},
                                    {ComboBox22->lineEdit(), "list-style-position"}};
}

void TForm17::createTextPage()
{
    TabSheet5 = page("TabSheet5", PageControl1);
    Edit5 = lineEdit("Edit5", nullptr, TabSheet5);
    Edit6 = lineEdit("Edit6", nullptr, TabSheet5);
    ComboBox8 = comboBox("ComboBox8",
                         {QStringLiteral("none"), QStringLiteral("underline"), QStringLiteral("overline"),
                          QStringLiteral("line-through"), QStringLiteral("blink")},
                         nullptr, TabSheet5);
    ComboBox9 = comboBox("ComboBox9",
                         {QStringLiteral("baseline"), QStringLiteral("sub"), QStringLiteral("super"),
                          QStringLiteral("top"), QStringLiteral("text-top"), QStringLiteral("middle"),
                          QStringLiteral("bottom"), QStringLiteral("text-bottom")},
                         nullptr, TabSheet5);
    ComboBox10 = comboBox("ComboBox10",
                          {QStringLiteral("none"), QStringLiteral("capitalize"), QStringLiteral("uppercase"),
                           QStringLiteral("lowercase")},
                          nullptr, TabSheet5);
    ComboBox11 = comboBox("ComboBox11",
                          {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
                           QStringLiteral("justify")},
                          nullptr, TabSheet5);
    Edit7 = lineEdit("Edit7", nullptr, TabSheet5);
    Edit8 = lineEdit("Edit8", nullptr, TabSheet5);
    BtnAddText = button(tr("&Add"), "BtnAddText", TabSheet5);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Word spacing: "), Edit5);
    addRow(rows, tr("&Letter spacing:"), Edit6);
    addRow(rows, tr("Text &decoration:"), ComboBox8);
    addRow(rows, tr("&Vertical alignment:"), ComboBox9);
    addRow(rows, tr("Text t&ransformation:"), ComboBox10);
    addRow(rows, tr("Text alig&nment:"), ComboBox11);
    addRow(rows, tr("Text &indentation:"), Edit7);
    addRow(rows, tr("Line &height:"), Edit8);
    layOutPage(TabSheet5, rows, BtnAddText);
    PageControl1->addTab(TabSheet5, tr("Text"));

    m_fields[TextPage] = {{Edit5, "word-spacing"},
                          {Edit6, "letter-spacing"},
                          {ComboBox8->lineEdit(), "text-decoration"},
                          {ComboBox9->lineEdit(), "vertical-align"},
                          {ComboBox10->lineEdit(), "text-transform"},
                          {ComboBox11->lineEdit(), "text-align"},
                          {Edit7, "text-indent"},
                          {Edit8, "line-height"}};
}

void TForm17::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps its list.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

void TForm17::FormActivate()
{
    // The pages keep their fields and the page last chosen stays in front.
    Memo1->clear();
    EditTag->clear();
}

QString TForm17::Declarations() const
{
    return Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TForm17::AddDeclarations(Page page)
{
    QTextCursor end(Memo1->document());
    end.movePosition(QTextCursor::End);
    for (const StyleField &field : m_fields[page]) {
        const QString value = field.text->text();
        if (!value.isEmpty())
            end.insertText(styleDeclaration(QLatin1String(field.property), value, field.form) + QLatin1Char('\n'));
    }
}

void TForm17::Button1Click()
{
    AddDeclarations(FontPage);
}

void TForm17::BtnAddColorsClick()
{
    AddDeclarations(ColorsPage);
}

void TForm17::BtnAddBoxClick()
{
    AddDeclarations(BoxPage);
}

void TForm17::BtnAddClassClick()
{
    AddDeclarations(ClassificationPage);
}

void TForm17::BtnAddTextClick()
{
    AddDeclarations(TextPage);
}

void TForm17::PickColorText(QLineEdit *box)
{
    // The picker keeps the caption it was last shown with.
    m_platform.showModal(m_colourPicker);
    // The box takes the colour without its quotes: "#FF8000".
    if (!m_colourPicker->PickedColor.isEmpty())
        box->setText(m_colourPicker->PickedColor.mid(1, 7));
}

void TForm17::BtnPickColorClick()
{
    PickColorText(Edit2);
}

void TForm17::BtnPickBackGrColorClick()
{
    PickColorText(Edit3);
}

void TForm17::Button2Click()
{
    PickColorText(Edit17);
}

void TForm17::BtnPickImageClick()
{
    PickImageInto(m_platform, m_imageDialog, Edit4);
}

void TForm17::BtnLocalImageClick()
{
    PickImageInto(m_platform, m_imageDialog, Edit20);
}

void TForm17::BtnOKClick()
{
    if (EditTag->text().isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kNoTagMessage),
                           MessageButtons::Ok);
        EditTag->setFocus();
        return;
    }
    StyleRule = buildStyleRule(EditTag->text(), Declarations());
    accept();
}

void TForm17::BtnCancelClick()
{
    reject();
}

void TForm17::reject()
{
    // Cancel, Escape and the close box: no rule.
    StyleRule.clear();
    QDialog::reject();
}

} // namespace velbrook

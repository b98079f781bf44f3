/*
 * Gathers CSS declarations from five tabbed pages in a read-only list and wraps them with a
 * selector into one rule. Each page's builder makes its controls, then fills its table in
 * m_fields, which pairs edit boxes with property names; an Add button runs through that table and
 * appends to the list. The list is the only store of the declarations and is read back at OK.
 * acceptRule() leaves the rule in m_rule, reject() empties it, and ask() reads it after the modal
 * run. Page fields outlive a showing; list and selector do not.
 */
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
    // The label gets the control's own parent, so in the box page's groups it belongs to the group
    // box and not to the page. Its object name follows from the control's: fontFamilyEdit gives
    // fontFamilyEditLabel, so the control must be named before this call.
    auto *label = new QLabel(text, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Label"));
    // The buddy is what makes the "&" letter of the text work: Alt and that letter move the focus
    // to the control.
    label->setBuddy(control);
    if (!beside) {
        form->addRow(label, control);
        return;
    }
    // Control and button share the form's field column. The stretch of 1 gives the control all
    // spare width while the button keeps its own size.
    auto *field = new QHBoxLayout;
    field->addWidget(control, 1);
    field->addWidget(beside);
    form->addRow(label, field);
}

// Makes a form layout without a parent; it gets one when the caller nests it in another layout or
// sets it on a group box. The growth policy is set because the default depends on the platform's
// style, and the edit boxes should widen with the window everywhere.
QFormLayout *formLayout()
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// A page: its rows above, its "Add" button at the bottom right.
void layOutPage(QWidget *page, QLayout *rows, QPushButton *add)
{
    // The stretch stands before the button and so pushes it to the right edge.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    // Constructing the layout with the page installs it there, so a page can go through here only
    // once. The nested layouts then belong to it, and the widgets in them end up as children of
    // the page.
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(rows);
    // Takes up the spare height, so the rows stay together at the top and the button at the
    // bottom.
    layout->addStretch();
    layout->addLayout(buttons);
}

// Makes the bare widget of a page. It becomes a tab only with the addTab() call at the end of its
// builder's layout work.
QWidget *page(const char *name, QWidget *parent)
{
    auto *result = new QWidget(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

// Shared by the four border width boxes, so a change here reaches all sides.
const QStringList kBorderWidths{QStringLiteral("thin"), QStringLiteral("medium"), QStringLiteral("thick")};

} // namespace

// The platform, the colour picker and the image dialog are only referred to, not owned, and must
// live as long as this dialog. The colour picker is used without a null check when one of the
// colour buttons is pressed.
StylePropertiesDialog::StylePropertiesDialog(Platform &platform, ColourPicker *colourPicker, ImageDialog *imageDialog,
                                             QWidget *parent)
    : QDialog(parent), m_platform(platform), m_colourPicker(colourPicker), m_imageDialog(imageDialog)
{
    setObjectName(QStringLiteral("stylePropertiesDialog"));
    setWindowTitle(tr("Style properties"));
    // This replaces the whole set of flags, so a title bar button not listed here is not asked
    // for. The minimise button is the reason showEvent() has to tell a restored window from a new
    // showing.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // Made in the order of the window, which is also the tab order.
    tagLabel = label(tr("&TAG:"), "tagLabel", this);
    tagEdit = lineEdit("tagEdit", tagLabel, this);
    pageTabs = new QTabWidget(this);
    pageTabs->setObjectName(QStringLiteral("pageTabs"));
    // The order of these calls is the order of the tabs, since each builder ends by adding its own
    // page.
    createFontPage();
    createColorsPage();
    createBoxPage();
    createClassificationPage();
    createTextPage();
    // The first showing opens on the colours; later ones on the page last chosen.
    pageTabs->setCurrentWidget(colourTab);

    declarationsList = new QPlainTextEdit(this);
    declarationsList->setObjectName(QStringLiteral("declarationsList"));
    declarationsList->setAccessibleName(tr("Declarations"));
    // Read-only stops the user's typing, not the program's: AddDeclarations() still writes through
    // a text cursor.
    declarationsList->setReadOnly(true);
    // setReadOnly() sets interaction flags of its own, so these come after it. They let the user
    // select and copy lines with the keyboard as well as the mouse.
    declarationsList->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves on to the next control instead of being handled as text input, so the list does
    // not trap the keyboard.
    declarationsList->setTabChangesFocus(true);
    declarationsList->setLineWrapMode(QPlainTextEdit::NoWrap);
    cancelButton = button(tr("Cancel"), "cancelButton", this);
    okButton = button(tr("OK"), "okButton", this);
    // Return pressed in an edit box works as a click on OK and so runs acceptRule().
    okButton->setDefault(true);

    // The buttons of the pages exist only after the five builders have run, so the connections
    // cannot move above them.
    connect(addFontButton, &QPushButton::clicked, this, &StylePropertiesDialog::addFont);
    connect(addColoursButton, &QPushButton::clicked, this, &StylePropertiesDialog::addColours);
    connect(addBoxButton, &QPushButton::clicked, this, &StylePropertiesDialog::addBox);
    connect(addClassificationButton, &QPushButton::clicked, this, &StylePropertiesDialog::addClassification);
    connect(addTextButton, &QPushButton::clicked, this, &StylePropertiesDialog::addText);
    connect(pickColourButton, &QPushButton::clicked, this, &StylePropertiesDialog::pickColour);
    connect(pickBackgroundColourButton, &QPushButton::clicked, this, &StylePropertiesDialog::pickBackgroundColour);
    connect(pickBorderColourButton, &QPushButton::clicked, this, &StylePropertiesDialog::pickBorderColour);
    connect(pickBackgroundImageButton, &QPushButton::clicked, this, &StylePropertiesDialog::pickBackgroundImage);
    connect(pickListStyleImageButton, &QPushButton::clicked, this, &StylePropertiesDialog::pickListStyleImage);
    connect(cancelButton, &QPushButton::clicked, this, &StylePropertiesDialog::cancel);
    connect(okButton, &QPushButton::clicked, this, &StylePropertiesDialog::acceptRule);

    // The pages and the list share what the window gains in size.
    auto *selector = new QHBoxLayout;
    selector->addWidget(tagLabel);
    selector->addWidget(tagEdit, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    // Keeps Cancel and OK together at the top of their column when the list grows taller.
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(declarationsList, 1);
    bottom->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    // The stretch factors 3 and 1 share the height between the pages and the list as far as their
    // minimum sizes allow; the selector row has no stretch and keeps its height.
    layout->addWidget(pageTabs, 3);
    layout->addLayout(bottom, 1);
    resize(696, 546);
}

// Builds a page in the pattern the other builders follow too: make the controls in tab order, lay
// them out in rows, add the tab, and last fill the page's table. Null stands where the constructor
// passes tagLabel, because addRow() makes the labels of these rows.
void StylePropertiesDialog::createFontPage()
{
    fontTab = page("fontTab", pageTabs);
    fontFamilyEdit = lineEdit("fontFamilyEdit", nullptr, fontTab);
    fontStyleBox
        = comboBox("fontStyleBox", {QStringLiteral("normal"), QStringLiteral("italic"), QStringLiteral("oblique")},
                   nullptr, fontTab);
    fontVariantBox
        = comboBox("fontVariantBox", {QStringLiteral("normal"), QStringLiteral("small-caps")}, nullptr, fontTab);
    fontWeightBox
        = comboBox("fontWeightBox",
                   {QStringLiteral("normal"), QStringLiteral("bold"), QStringLiteral("bolder"),
                    QStringLiteral("lighter"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                    QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("700"),
                    QStringLiteral("800"), QStringLiteral("900")},
                   nullptr, fontTab);
    fontSizeBox = comboBox("fontSizeBox",
                           {QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                            QStringLiteral("medium"), QStringLiteral("large"), QStringLiteral("x-large"),
                            QStringLiteral("xx-large")},
                           nullptr, fontTab);
    // The other pages use Alt+A for their Add button too. That works because Qt ignores shortcuts
    // of hidden widgets, and only one page shows at a time. Within a page the letters must differ,
    // and T is taken by the selector's label; a letter used twice would no longer press its button
    // directly.
    addFontButton = button(tr("&Add"), "addFontButton", fontTab);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("Font &family:"), fontFamilyEdit);
    addRow(rows, tr("Font st&yle:"), fontStyleBox);
    addRow(rows, tr("Font &variant:"), fontVariantBox);
    addRow(rows, tr("Font &weight:"), fontWeightBox);
    addRow(rows, tr("Font si&ze:"), fontSizeBox);
    layOutPage(fontTab, rows, addFontButton);
    pageTabs->addTab(fontTab, tr("Font"));

    // The order of the table is the order of the lines in the list: Arial as family and bold as
    // weight give "font-family: Arial;" and then "font-weight: bold;". A combo box has a
    // lineEdit() only while it is editable, and AddDeclarations() relies on that pointer, so these
    // boxes must stay editable. Entries without a form are plain values.
    m_fields[FontPage] = {{fontFamilyEdit, "font-family"},
                          {fontStyleBox->lineEdit(), "font-style"},
                          {fontVariantBox->lineEdit(), "font-variant"},
                          {fontWeightBox->lineEdit(), "font-weight"},
                          {fontSizeBox->lineEdit(), "font-size"}};
}

// Each pick button is made right after the edit box it fills, so Tab goes from the box to its
// button before the next row.
void StylePropertiesDialog::createColorsPage()
{
    colourTab = page("colourTab", pageTabs);
    colourEdit = lineEdit("colourEdit", nullptr, colourTab);
    pickColourButton = button(tr("&Pick color"), "pickColourButton", colourTab);
    backgroundColourEdit = lineEdit("backgroundColourEdit", nullptr, colourTab);
    pickBackgroundColourButton = button(tr("Pick c&olor"), "pickBackgroundColourButton", colourTab);
    backgroundImageEdit = lineEdit("backgroundImageEdit", nullptr, colourTab);
    pickBackgroundImageButton = button(tr("&Local image"), "pickBackgroundImageButton", colourTab);
    backgroundRepeatBox = comboBox(
        "backgroundRepeatBox",
        {QStringLiteral("repeat"), QStringLiteral("repeat-x"), QStringLiteral("repeat-y"), QStringLiteral("no-repeat")},
        nullptr, colourTab);
    backgroundAttachmentBox
        = comboBox("backgroundAttachmentBox", {QStringLiteral("scroll"), QStringLiteral("fixed")}, nullptr, colourTab);
    backgroundPositionBox = comboBox("backgroundPositionBox",
                                     {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom"),
                                      QStringLiteral("left "), QStringLiteral("right")},
                                     nullptr, colourTab);
    addColoursButton = button(tr("&Add"), "addColoursButton", colourTab);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Color:"), colourEdit, pickColourButton);
    addRow(rows, tr("&Background color:"), backgroundColourEdit, pickBackgroundColourButton);
    addRow(rows, tr("Background i&mage:"), backgroundImageEdit, pickBackgroundImageButton);
    addRow(rows, tr("Background &repeat:"), backgroundRepeatBox);
    addRow(rows, tr("Background attac&hment:"), backgroundAttachmentBox);
    addRow(rows, tr("Background po&sition:"), backgroundPositionBox);
    layOutPage(colourTab, rows, addColoursButton);
    pageTabs->addTab(colourTab, tr("Colors and backgrounds"));

    // Only the image takes the URL form. Its box holds the bare address, and styleDeclaration()
    // puts "url(" and ")" around it.
    m_fields[ColorsPage] = {{colourEdit, "color"},
                            {backgroundColourEdit, "background-color"},
                            {backgroundImageEdit, "background-image", ValueForm::Url},
                            {backgroundRepeatBox->lineEdit(), "background-repeat"},
                            {backgroundAttachmentBox->lineEdit(), "background-attachment"},
                            {backgroundPositionBox->lineEdit(), "background-position"}};
}

void StylePropertiesDialog::createBoxPage()
{
    boxTab = page("boxTab", pageTabs);
    // The order top, bottom, left, right is fixed here, and the field arrays of the side groups
    // below must keep to it, since labels and fields are matched by index.
    const QString sides[4] = {tr("Top:"), tr("Bottom:"), tr("Left:"), tr("Right:")};
    marginsGroup = new QGroupBox(tr("&Margins"), boxTab);
    marginsGroup->setObjectName(QStringLiteral("marginsGroup"));
    marginTopEdit = lineEdit("marginTopEdit", nullptr, marginsGroup);
    marginBottomEdit = lineEdit("marginBottomEdit", nullptr, marginsGroup);
    marginLeftEdit = lineEdit("marginLeftEdit", nullptr, marginsGroup);
    marginRightEdit = lineEdit("marginRightEdit", nullptr, marginsGroup);
    paddingGroup = new QGroupBox(tr("&Padding"), boxTab);
    paddingGroup->setObjectName(QStringLiteral("paddingGroup"));
    paddingTopEdit = lineEdit("paddingTopEdit", nullptr, paddingGroup);
    paddingBottomEdit = lineEdit("paddingBottomEdit", nullptr, paddingGroup);
    paddingLeftEdit = lineEdit("paddingLeftEdit", nullptr, paddingGroup);
    paddingRightEdit = lineEdit("paddingRightEdit", nullptr, paddingGroup);
    borderWidthGroup = new QGroupBox(tr("Border &width"), boxTab);
    borderWidthGroup->setObjectName(QStringLiteral("borderWidthGroup"));
    borderTopWidthBox = comboBox("borderTopWidthBox", kBorderWidths, nullptr, borderWidthGroup);
    borderBottomWidthBox = comboBox("borderBottomWidthBox", kBorderWidths, nullptr, borderWidthGroup);
    borderLeftWidthBox = comboBox("borderLeftWidthBox", kBorderWidths, nullptr, borderWidthGroup);
    borderRightWidthBox = comboBox("borderRightWidthBox", kBorderWidths, nullptr, borderWidthGroup);
    borderColourEdit = lineEdit("borderColourEdit", nullptr, boxTab);
    pickBorderColourButton = button(tr("P&ick color"), "pickBorderColourButton", boxTab);
    borderStyleBox = comboBox("borderStyleBox",
                              {QStringLiteral("none "), QStringLiteral("dotted "), QStringLiteral("dashed "),
                               QStringLiteral("solid "), QStringLiteral("double "), QStringLiteral("groove "),
                               QStringLiteral("ridge "), QStringLiteral("inset "), QStringLiteral("outset ")},
                              nullptr, boxTab);
    widthEdit = lineEdit("widthEdit", nullptr, boxTab);
    heightEdit = lineEdit("heightEdit", nullptr, boxTab);
    floatBox = comboBox("floatBox", {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("none")}, nullptr,
                        boxTab);
    clearBox = comboBox("clearBox", {}, nullptr, boxTab);
    addBoxButton = button(tr("&Add"), "addBoxButton", boxTab);

    auto *groups = new QHBoxLayout;
    // Three groups of the four sides; a group's accelerator leads to its first field.
    struct SideGroup {
        QGroupBox *box;
        // Plain widgets, because two groups hold edit boxes and the third holds combo boxes.
        QWidget *fields[4];
    };
    const SideGroup sideGroups[3] = {
        {marginsGroup, {marginTopEdit, marginBottomEdit, marginLeftEdit, marginRightEdit}},
        {paddingGroup, {paddingTopEdit, paddingBottomEdit, paddingLeftEdit, paddingRightEdit}},
        {borderWidthGroup, {borderTopWidthBox, borderBottomWidthBox, borderLeftWidthBox, borderRightWidthBox}},
    };
    for (const auto &[box, fields] : sideGroups) {
        QFormLayout *rows = formLayout();
        // In the padding group, n = 1 pairs "Bottom:" with paddingBottomEdit. The side labels have
        // no accelerator, as the same four texts occur in all three groups.
        for (int n = 0; n < 4; ++n)
            addRow(rows, sides[n], fields[n]);
        box->setLayout(rows);
        groups->addWidget(box);
    }
    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Color:"), borderColourEdit, pickBorderColourButton);
    addRow(rows, tr("&Style:"), borderStyleBox);
    addRow(rows, tr("Widt&h:"), widthEdit);
    addRow(rows, tr("H&eight:"), heightEdit);
    addRow(rows, tr("&Float:"), floatBox);
    addRow(rows, tr("C&lear:"), clearBox);
    // Groups and rows go into one layout because layOutPage() takes a single one; this is why its
    // parameter is a QLayout and not a form.
    auto *all = new QVBoxLayout;
    all->addLayout(groups);
    all->addLayout(rows);
    layOutPage(boxTab, all, addBoxButton);
    pageTabs->addTab(boxTab, tr("Box"));

    // Each side is a property of its own, so filling only the top and left margins gives two
    // lines, margin-top and margin-left, and never the shorthand "margin". The entries name their
    // boxes one by one and do not depend on the side arrays above.
    m_fields[BoxPage] = {{marginTopEdit, "margin-top"},
                         {marginBottomEdit, "margin-bottom"},
                         {marginLeftEdit, "margin-left"},
                         {marginRightEdit, "margin-right"},
                         {paddingTopEdit, "padding-top"},
                         {paddingBottomEdit, "padding-bottom"},
                         {paddingLeftEdit, "padding-left"},
                         {paddingRightEdit, "padding-right"},
                         {borderTopWidthBox->lineEdit(), "border-top-width"},
                         {borderBottomWidthBox->lineEdit(), "border-bottom-width"},
                         {borderLeftWidthBox->lineEdit(), "border-left-width"},
                         {borderRightWidthBox->lineEdit(), "border-right-width"},
                         {borderColourEdit, "border-color"},
                         {borderStyleBox->lineEdit(), "border-style"},
                         {widthEdit, "width"},
                         {heightEdit, "height"},
                         {floatBox->lineEdit(), "float"},
                         {clearBox->lineEdit(), "clear"}};
}

// Builds the page for display, white space and lists, with the image button made after its edit
// box to keep the tab order.
void StylePropertiesDialog::createClassificationPage()
{
    classificationTab = page("classificationTab", pageTabs);
    displayBox = comboBox(
        "displayBox",
        {QStringLiteral("block"), QStringLiteral("inline"), QStringLiteral("list-item "), QStringLiteral("none")},
        nullptr, classificationTab);
    whiteSpaceBox
        = comboBox("whiteSpaceBox", {QStringLiteral("normal"), QStringLiteral("pre"), QStringLiteral("nowrap")},
                   nullptr, classificationTab);
    listStyleBox = comboBox("listStyleBox",
                            {QStringLiteral("disc"), QStringLiteral("circle"), QStringLiteral("square"),
                             QStringLiteral("decimal"), QStringLiteral("lower-roman"), QStringLiteral("upper-roman "),
                             QStringLiteral("lower-alpha "), QStringLiteral("upper-alpha "), QStringLiteral("none")},
                            nullptr, classificationTab);
    listStyleImageEdit = lineEdit("listStyleImageEdit", nullptr, classificationTab);
    pickListStyleImageButton = button(tr("L&ocal image"), "pickListStyleImageButton", classificationTab);
    listStylePositionBox = comboBox("listStylePositionBox", {QStringLiteral("inside"), QStringLiteral("outside")},
                                    nullptr, classificationTab);
    addClassificationButton = button(tr("&Add"), "addClassificationButton", classificationTab);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Display:"), displayBox);
    addRow(rows, tr("&White-space:"), whiteSpaceBox);
    addRow(rows, tr("&List style:"), listStyleBox);
    addRow(rows, tr("List style &image:"), listStyleImageEdit, pickListStyleImageButton);
    addRow(rows, tr("List style &positon:"), listStylePositionBox);
    layOutPage(classificationTab, rows, addClassificationButton);
    pageTabs->addTab(classificationTab, tr("Classification"));

    // The "List style" box writes list-style-type, not the shorthand list-style, so it can stand
    // beside the image and position lines without resetting them. The image goes in the URL form,
    // like the background image.
    m_fields[ClassificationPage] = {{displayBox->lineEdit(), "display"},
                                    {whiteSpaceBox->lineEdit(), "white-space"},
                                    {listStyleBox->lineEdit(), "list-style-type"},
                                    {listStyleImageEdit, "list-style-image", ValueForm::Url},
                                    {listStylePositionBox->lineEdit(), "list-style-position"}};
}

// Builds the last page. It has no pick buttons, so each of its rows is just a label and a control.
void StylePropertiesDialog::createTextPage()
{
    textTab = page("textTab", pageTabs);
    wordSpacingEdit = lineEdit("wordSpacingEdit", nullptr, textTab);
    letterSpacingEdit = lineEdit("letterSpacingEdit", nullptr, textTab);
    textDecorationBox = comboBox("textDecorationBox",
                                 {QStringLiteral("none"), QStringLiteral("underline"), QStringLiteral("overline"),
                                  QStringLiteral("line-through"), QStringLiteral("blink")},
                                 nullptr, textTab);
    verticalAlignmentBox = comboBox("verticalAlignmentBox",
                                    {QStringLiteral("baseline"), QStringLiteral("sub"), QStringLiteral("super"),
                                     QStringLiteral("top"), QStringLiteral("text-top"), QStringLiteral("middle"),
                                     QStringLiteral("bottom"), QStringLiteral("text-bottom")},
                                    nullptr, textTab);
    textTransformationBox = comboBox("textTransformationBox",
                                     {QStringLiteral("none"), QStringLiteral("capitalize"), QStringLiteral("uppercase"),
                                      QStringLiteral("lowercase")},
                                     nullptr, textTab);
    textAlignmentBox = comboBox(
        "textAlignmentBox",
        {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"), QStringLiteral("justify")}, nullptr,
        textTab);
    textIndentationEdit = lineEdit("textIndentationEdit", nullptr, textTab);
    lineHeightEdit = lineEdit("lineHeightEdit", nullptr, textTab);
    addTextButton = button(tr("&Add"), "addTextButton", textTab);

    QFormLayout *rows = formLayout();
    addRow(rows, tr("&Word spacing: "), wordSpacingEdit);
    addRow(rows, tr("&Letter spacing:"), letterSpacingEdit);
    addRow(rows, tr("Text &decoration:"), textDecorationBox);
    addRow(rows, tr("&Vertical alignment:"), verticalAlignmentBox);
    addRow(rows, tr("Text t&ransformation:"), textTransformationBox);
    addRow(rows, tr("Text alig&nment:"), textAlignmentBox);
    addRow(rows, tr("Text &indentation:"), textIndentationEdit);
    addRow(rows, tr("Line &height:"), lineHeightEdit);
    layOutPage(textTab, rows, addTextButton);
    pageTabs->addTab(textTab, tr("Text"));

    // The captions are longer than the property names: "Text transformation" writes
    // text-transform, and "Text alignment" writes text-align. The names here go into the style
    // sheet literally and must be valid CSS, whatever the captions say.
    m_fields[TextPage] = {{wordSpacingEdit, "word-spacing"},
                          {letterSpacingEdit, "letter-spacing"},
                          {textDecorationBox->lineEdit(), "text-decoration"},
                          {verticalAlignmentBox->lineEdit(), "vertical-align"},
                          {textTransformationBox->lineEdit(), "text-transform"},
                          {textAlignmentBox->lineEdit(), "text-align"},
                          {textIndentationEdit, "text-indent"},
                          {lineHeightEdit, "line-height"}};
}

// Starts each new showing with an empty selector and list, then puts the focus in place. The base
// class handles the event first, as QDialog does work of its own when shown.
void StylePropertiesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from its icon is not a new showing and keeps its list.
    if (!event->spontaneous()) {
        FormActivate();
        focusFirstInput(this);
    }
}

// Resets only what makes up the rule. m_rule is not touched here; acceptRule() overwrites it and
// reject() clears it.
void StylePropertiesDialog::FormActivate()
{
    // The pages keep their fields and the page last chosen stays in front.
    declarationsList->clear();
    tagEdit->clear();
}

// The text widget reports its line breaks as a bare \n, and each becomes \r\n: "color:
// red;\nwidth: 5px;\n" turns into "color: red;\r\nwidth: 5px;\r\n". The closing line end is there
// because AddDeclarations() writes one after every declaration. An empty list gives an empty
// string.
QString StylePropertiesDialog::Declarations() const
{
    return declarationsList->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Appends a line for each filled field of the page. Nothing is replaced or removed: pressing Add
// twice lists the same declarations twice, and the fields keep their values afterwards.
void StylePropertiesDialog::AddDeclarations(Page page)
{
    // A separate cursor on the document writes at the end wherever the user has clicked or
    // selected in the list. It moves along behind each insertion, so the lines come out in table
    // order.
    QTextCursor end(declarationsList->document());
    end.movePosition(QTextCursor::End);
    for (const StyleField &field : m_fields[page]) {
        const QString value = field.text->text();
        // Only a truly empty field is skipped; the text is not trimmed, so a single blank counts
        // as a value.
        if (!value.isEmpty())
            end.insertText(styleDeclaration(QLatin1String(field.property), value, field.form) + QLatin1Char('\n'));
    }
}

// The Add slots differ only in the page they name, so each lists the fields of its own page and
// ignores what is filled in on the others.
void StylePropertiesDialog::addFont()
{
    AddDeclarations(FontPage);
}

void StylePropertiesDialog::addColours()
{
    AddDeclarations(ColorsPage);
}

void StylePropertiesDialog::addBox()
{
    AddDeclarations(BoxPage);
}

void StylePropertiesDialog::addClassification()
{
    AddDeclarations(ClassificationPage);
}

void StylePropertiesDialog::addText()
{
    AddDeclarations(TextPage);
}

// Fills the given box from the colour picker. When the picker gives no colour, the box keeps its
// text. Otherwise mid(1, 7) skips the opening quote and takes the "#" and six digits: red 255,
// green 128, blue 0 come out as #FF8000. The colour reaches the list only with the page's Add
// button.
void StylePropertiesDialog::PickColorText(QLineEdit *box)
{
    // The picker keeps the caption it was last shown with.
    // The box takes the colour without its quotes: "#FF8000".
    if (const std::optional<QColor> colour = m_colourPicker->ask())
        box->setText(quotedColor(colour->red(), colour->green(), colour->blue()).mid(1, 7));
}

void StylePropertiesDialog::pickColour()
{
    PickColorText(colourEdit);
}

void StylePropertiesDialog::pickBackgroundColour()
{
    PickColorText(backgroundColourEdit);
}

// Uses the same picker as the two colour buttons of the colours page; only the target box differs.
void StylePropertiesDialog::pickBorderColour()
{
    PickColorText(borderColourEdit);
}

// The target is a URL field of its page's table, so url() is added around its text when Add is
// pressed, not here.
void StylePropertiesDialog::pickBackgroundImage()
{
    PickImageInto(m_imageDialog, backgroundImageEdit);
}

void StylePropertiesDialog::pickListStyleImage()
{
    PickImageInto(m_imageDialog, listStyleImageEdit);
}

// Builds the rule and closes the dialog, provided there is a selector. The declarations are not
// checked: with an empty list, h1 still gives "h1\r{\r\r}".
void StylePropertiesDialog::acceptRule()
{
    if (tagEdit->text().isEmpty()) {
        m_platform.message(this, MessageKind::Information, windowTitle(), tr(kNoTagMessage),
                           MessageButtons::Ok);
        // The dialog stays open with its list intact, and the user can type the missing selector
        // at once.
        tagEdit->setFocus();
        return;
    }
    // The rule is stored before accept() ends the modal run, because ask() reads m_rule as soon as
    // that run returns.
    m_rule = buildStyleRule(tagEdit->text(), Declarations());
    accept();
}

// Goes through the virtual reject(), so the button and the Escape key share one way out.
void StylePropertiesDialog::cancel()
{
    reject();
}

// QDialog calls this for Escape and for closing the window too, which is why the clearing sits
// here and not in cancel().
void StylePropertiesDialog::reject()
{
    // Cancel, Escape and the close box: no rule.
    m_rule.clear();
    QDialog::reject();
}

// Runs the dialog modally and returns a copy of the rule. An accepted run has a non-empty rule,
// since acceptRule() insists on a selector; the second test turns an empty one into no result all
// the same.
std::optional<QString> StylePropertiesDialog::ask()
{
    if (m_platform.showModal(this) != QDialog::Accepted || m_rule.isEmpty())
        return std::nullopt;
    return m_rule;
}

} // namespace velbrook
